// The console of the WebAssembly build. The JavaScript around the module
// provides it: in node, the process's own descriptors; in a web page, a
// terminal on the page. Either way the module sees bytes, as everywhere else.

#include <emscripten.h>

#include <cerrno>

#include "console.h"

namespace {

// The page's reads wait for the user to type, so they suspend the module
// (Asyncify) until a line or the end of input arrives. A negative answer is
// an error: the errno below, by position.
// The bodies are JavaScript, which clang-format would mangle.
// clang-format off
EM_ASYNC_JS(int, jsRead, (int fd, char* data, unsigned size), {
  const bytes = await Module.quillora.read(fd, size);
  if (typeof bytes === 'number') return bytes;
  HEAPU8.set(bytes, data);
  return bytes.length;
});

EM_JS(int, jsWrite, (int fd, const char* data, unsigned size), {
  return Module.quillora.write(fd, HEAPU8.slice(data, data + size));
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
// clang-format on

// The errors the JavaScript side can name, in the order of its codes -1, -2, ...
constexpr int kErrors[] = {EIO, EBADF, EISDIR, ENOSPC, EPIPE, EINVAL};

long result(int n) {
  if (n >= 0) return n;
  const unsigned index = static_cast<unsigned>(-n - 1);
  errno = index < sizeof kErrors / sizeof kErrors[0] ? kErrors[index] : EIO;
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
