// Whole sessions: exact input bytes and every byte of the output they bring,
// run against every platform's program (platform_session_test.cc): this
// machine's own, and the others' under qemu-user, Wine and node.

#ifndef QUILLORA_TESTS_SESSION_TABLE_H_
#define QUILLORA_TESTS_SESSION_TABLE_H_

#include <ostream>
#include <string>
#include <vector>

struct Session {
  const char* name;
  std::string input;
  std::string output;  // everything after the banner
};

/// Keeps test listings readable: names the case instead of dumping its bytes.
inline void PrintTo(const Session& session, std::ostream* os) { *os << session.name; }

/// The table of sessions; every one ends with exit status 0 and no error.
const std::vector<Session>& sessionTable();

/// Sessions with weights whose printed diameters depend on each step of the
/// sizing being rounded to a double, as on every machine with IEEE doubles.
const std::vector<Session>& nearTieTable();

#endif  // QUILLORA_TESTS_SESSION_TABLE_H_
