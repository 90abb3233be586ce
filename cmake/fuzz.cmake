# The libFuzzer build (clang): every object of the program is instrumented for
# coverage and sanitized, so the fuzz target (tests/fuzz) links the same
# library as the program rather than compiling its sources a second time.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
  #include <cstddef>
  #include <cstdint>
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
]] QUILLORA_HAS_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
unset(CMAKE_REQUIRED_QUIET)
if(QUILLORA_HAS_LIBFUZZER)
  add_compile_options(-fsanitize=fuzzer-no-link)
  set(QUILLORA_SANITIZE ON)
else()
  quillora_leave_out("No libFuzzer in this compiler (it needs clang): fuzz_dialogue is not built")
endif()
