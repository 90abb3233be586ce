#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>

#include "plain_io.h"
#include "rocket.h"

namespace {

// Drops the rest of the line that held an unreadable weight, so its leftovers
// are not read as the next answer. Returns false if input ends first.
bool discardLine(std::istream& in) {
  in.clear();
  in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  return in.good();
}

}  // namespace

bool Rocket::getWeight(std::istream& in, std::ostream& out) {
  ounces = -1;
  while (ounces <= 0) {
    plain_io::flushLine(out);
    if (!plain_io::flush(plain_io::write(out, "Your rocket's weight in ounces? -> "))) {
      return false;
    }
    // Read into a temporary: a failed read may never pass for a weight.
    std::int32_t value = 0;
    if (plain_io::readWholeNumber(in, value)) {
      ounces = value;
    } else if (in.eof() || in.bad() || !discardLine(in)) {
      return false;
    }
  }
  ouncesToPounds();
  return true;
}
