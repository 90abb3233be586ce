// The yardstick for start-up: a minimal C++ program that prints one line and
// reads one character, built the same way as quillora.
#include <iostream>

int main() {
  std::cout << "Hello from a minimal C++ program\n" << std::flush;
  std::cin.get();
}
