#include <iomanip>
#include <ostream>

#include "rocket.h"

void Rocket::showSizes(std::ostream& out) const {
  out << std::fixed << std::showpoint << std::setprecision(2);
  out << '\n' << std::flush << '\n' << std::flush;
  out << "Your " << pounds << " pound rocket needs a " << chuteDiameter
      << (chuteForm == Circular ? " inch circular parachute.\n"
                                : " inch x-form parachute.\n");
  if (drogueDiameter != 0) {
    out << "You also need a " << drogueDiameter << " inch drogue parachute.\n";
  }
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
