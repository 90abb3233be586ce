// The console of the WebAssembly build. The JavaScript around the module
// provides it: in node, the process's own descriptors; in a web page, a
// terminal on the page. Either way the module sees bytes, as everywhere else.

#include <emscripten.h>

#include <cerrno>
#include <string_view>

#include "console.h"

namespace {

// The page's reads wait for the user to type, so they suspend the module
// (Asyncify) until a line or the end of input arrives. A negative answer is
// an error, which the JavaScript side names in `lastError` as node does
// ("EBADF"); the table below turns the name into our errno.
// The bodies are JavaScript, which clang-format would mangle.
// clang-format off
EM_ASYNC_JS(int, jsRead, (int fd, char* data, unsigned size), {
  const bytes = await Module.quillora.read(fd, size);
  if (typeof bytes === 'number') return bytes;
  HEAPU8.set(bytes, data);
  return bytes.length;
});

EM_JS(int, jsWrite, (int fd, const char* data, unsigned size), {
  // A view, not a copy: both consoles are done with it before they return.
  return Module.quillora.write(fd, HEAPU8.subarray(data, data + size));
});

EM_JS(int, jsOutputIsInteractive, (), {
  return Module.quillora.isConsole() ? 1 : 0;
});

EM_JS(void, jsDiscardTypeAhead, (), {
  Module.quillora.discardTypeAhead();
});

EM_JS(void, jsEndRun, (int status), {
  Module.quillora.endRun(status);
});

// The name is plain ASCII; longer ones are cut, and then match nothing.
EM_JS(void, jsLastError, (char* name, unsigned size), {
  const text = String(Module.quillora.lastError || "EIO").slice(0, size - 1);
  for (let i = 0; i < text.length; ++i) HEAPU8[name + i] = text.charCodeAt(i) & 0x7f;
  HEAPU8[name + text.length] = 0;
});
// clang-format on

struct NamedError {
  std::string_view name;
  int number;
};

// The errors whose names the program reports as themselves; any other is EIO.
constexpr NamedError kErrors[] = {{"EIO", EIO},       {"EBADF", EBADF},
                                  {"EISDIR", EISDIR}, {"ENOSPC", ENOSPC},
                                  {"EPIPE", EPIPE},   {"EINVAL", EINVAL}};

long result(int n) {
  if (n >= 0) return n;
  char name[16];
  jsLastError(name, sizeof name);
  errno = EIO;
  for (const NamedError& error : kErrors) {
    if (error.name == name) errno = error.number;
  }
  return -1;
}

}  // namespace

namespace console {

long readSome(int fd, char* data, unsigned size) {
  return result(jsRead(fd, data, size));
}

long writeSome(int fd, const char* data, unsigned size) {
  return result(jsWrite(fd, data, size));
}

bool outputIsInteractive() { return jsOutputIsInteractive() != 0; }

void discardTypeAhead() { jsDiscardTypeAhead(); }

// The first read that waited suspended main, and the runtime took that for
// main's end; the status main returns now reaches no one. So the JavaScript
// side is told: node sets the process's exit status, the page ends the run.
int endRun(int status) {
  jsEndRun(status);
  return status;
}

}  // namespace console
