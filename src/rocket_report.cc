#include <iomanip>
#include <ostream>
#include <string>

#include "rocket.h"
#include "two_decimals.h"

void Rocket::showSizes(std::ostream& out) const {
  // The stream keeps the two-decimal format for the rest of the run, as the
  // report promises, though the numbers below are written by our own routine
  // (two_decimals.cc says why) and the lines go out in one write.
  out << std::fixed << std::showpoint << std::setprecision(2);
  out << '\n' << std::flush << '\n' << std::flush;
  std::string lines;
  lines.reserve(160);
  lines += "Your ";
  appendTwoDecimals(lines, pounds);
  lines += " pound rocket needs a ";
  appendTwoDecimals(lines, chuteDiameter);
  lines +=
      chuteForm == Circular ? " inch circular parachute.\n" : " inch x-form parachute.\n";
  if (drogueDiameter != 0) {
    lines += "You also need a ";
    appendTwoDecimals(lines, drogueDiameter);
    lines += " inch drogue parachute.\n";
  }
  out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
}

void Rocket::showNote(std::ostream& out) {
  out << '\n'
      << std::flush
      << "Note:\n"
         "All parachute sizes are approximate.\n"
         "To make a rocket come down quicker, cut the 'chute's  diameter by 1 or 2 "
         "inches.\n"
         "To make a rocket come down slower, increase the 'chute diameter by 1 or 2 "
         "inches.\n\n";
}
