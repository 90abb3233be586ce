#include <iomanip>
#include <ostream>

#include "plain_io.h"
#include "rocket.h"
#include "two_decimals.h"

void Rocket::showSizes(std::ostream& out) const {
  // The stream keeps the two-decimal format for the rest of the run, as the
  // report promises, though the numbers below are written by our own routine
  // (two_decimals.cc says why).
  out << std::fixed << std::showpoint << std::setprecision(2);
  plain_io::flushLine(out);
  plain_io::flushLine(out);
  plain_io::write(out, "Your ");
  plain_io::write(out, TwoDecimals(pounds).text());
  plain_io::write(out, " pound rocket needs a ");
  plain_io::write(out, TwoDecimals(chuteDiameter).text());
  plain_io::write(out, chuteForm == Circular ? " inch circular parachute.\n"
                                             : " inch x-form parachute.\n");
  if (drogueDiameter != 0) {
    plain_io::write(out, "You also need a ");
    plain_io::write(out, TwoDecimals(drogueDiameter).text());
    plain_io::write(out, " inch drogue parachute.\n");
  }
}

void Rocket::showNote(std::ostream& out) {
  plain_io::flushLine(out);
  plain_io::write(
      out,
      "Note:\n"
      "All parachute sizes are approximate.\n"
      "To make a rocket come down quicker, cut the 'chute's  diameter by 1 or 2 "
      "inches.\n"
      "To make a rocket come down slower, increase the 'chute diameter by 1 or 2 "
      "inches.\n\n");
}
