#include <istream>
#include <limits>
#include <ostream>

#include "rocket.h"

static_assert(sizeof(int) == sizeof(std::int32_t), "ounces is read as an int");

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
    out << '\n' << std::flush << "Your rocket's weight in ounces? -> " << std::flush;
    if (!out) return false;
    // Read into a temporary: a failed read stores 0 or the type's limit, and
    // neither may ever pass for a weight the user typed.
    int value = 0;
    if (in >> value) {
      ounces = value;
    } else if (in.eof() || in.bad() || !discardLine(in)) {
      return false;
    }
  }
  ouncesToPounds();
  return true;
}
