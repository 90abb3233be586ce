// The doubles the report's number formatting is held to the C library's
// "%.2f" on: every number the report writes for a run of weights, doubles
// near ties and on ties, and random doubles of every exponent. `share` (0 to
// 1] takes that part of each run, for platforms under a slow launcher.

#ifndef QUILLORA_TESTS_TWO_DECIMALS_CASES_H_
#define QUILLORA_TESTS_TWO_DECIMALS_CASES_H_

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "rocket.h"

namespace cases {

/// Every number the report writes for the lightest weights, the heaviest,
/// and weights spread over the rest.
template <class Check>
void weights(Check check, double share = 1.0) {
  auto numbers = [&check](std::int32_t ounces) {
    Rocket rocket;
    rocket.ounces = ounces;
    rocket.ouncesToPounds();
    rocket.sizeDrogue('y');
    check(rocket.pounds);
    check(rocket.drogueDiameter);
    rocket.sizeCircular();
    check(rocket.chuteDiameter);
    rocket.sizeXForm();
    check(rocket.chuteDiameter);
  };
  const auto lightest = static_cast<std::int32_t>(200000 * share);
  const auto heaviestRun = static_cast<std::int32_t>(100000 * share);
  const std::int32_t heaviest = std::numeric_limits<std::int32_t>::max();
  for (std::int32_t ounces = 1; ounces <= lightest; ++ounces) numbers(ounces);
  for (std::int32_t ounces = heaviest - heaviestRun; ounces < heaviest; ++ounces) {
    numbers(ounces);
  }
  numbers(heaviest);
  const auto stride = static_cast<std::int32_t>(10007 / share);
  for (std::int32_t ounces = lightest + 1; ounces < heaviest - heaviestRun - stride;
       ounces += stride) {
    numbers(ounces);
  }
}

/// The doubles on each side of a value halfway between two hundredths, a few
/// units in the last place away, and the halfway values a double holds.
template <class Check>
void nearTies(Check check, double share = 1.0) {
  const auto count = static_cast<std::int64_t>(200000 * share);
  for (std::int64_t k = 0; k < count; ++k) {
    const double tie = (2.0 * static_cast<double>(k) + 1.0) / 200.0;
    double below = tie;
    double above = tie;
    for (int step = 0; step < 4; ++step) {
      check(below);
      check(above);
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e300);
    }
    check(static_cast<double>(k) + 0.125);
    check(static_cast<double>(k) + 0.375);
    check(static_cast<double>(k) * 1e9 + 0.625);
  }
}

/// Doubles of every exponent in the exact range (below 2^53), from their bits.
template <class Check>
void randomDoubles(Check check, double share = 1.0) {
  std::mt19937_64 bits(20261219);
  std::uniform_int_distribution<std::uint64_t> exponent(0, 1023 + 52);
  const auto count = static_cast<int>(1000000 * share);
  for (int i = 0; i < count; ++i) {
    const std::uint64_t pattern = (exponent(bits) << 52) | (bits() >> 12);
    double value = 0;
    static_assert(sizeof value == sizeof pattern);
    std::memcpy(&value, &pattern, sizeof value);
    check(value);
  }
}

}  // namespace cases

#endif  // QUILLORA_TESTS_TWO_DECIMALS_CASES_H_
