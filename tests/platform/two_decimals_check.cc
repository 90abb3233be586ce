// The report's numbers against this platform's own C library: built in every
// build, this machine's and every other platform's, and run through the
// platform's launcher by its -tests twin (platform_numbers). It needs no
// test framework, so that it builds wherever the program does. Prints the
// first values written otherwise than "%.2f" writes them; exits 1 if any.
// Usage: two_decimals_check [SHARE]   (0 to 1: that part of each run of cases)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "two_decimals.h"
#include "two_decimals_cases.h"

int main(int argc, char** argv) {
  const double share = argc > 1 ? std::atof(argv[1]) : 1.0;
  long checked = 0;
  long differ = 0;
  auto check = [&](double value) {
    ++checked;
    const std::string ours(TwoDecimals(value).text());
    char library[400];
    std::snprintf(library, sizeof library, "%.2f", value);
    if (ours == library) return;
    if (++differ <= 10) {
      std::printf("%a: ours %s, the C library's %s\n", value, ours.c_str(), library);
    }
  };
  cases::weights(check, share);
  cases::nearTies(check, share);
  cases::randomDoubles(check, share);
  std::printf("%ld of %ld numbers written otherwise than the C library's %%.2f\n", differ,
              checked);
  return differ == 0 ? 0 : 1;
}
