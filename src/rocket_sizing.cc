#include <cmath>

#include "rocket.h"

namespace {

// All three rules share the square root of the weight in kilograms
// (0.454 kg to the pound); only the factor differs.
double diameterFor(double pounds, double factor) {
  const double kilograms = pounds * 0.454;
  return std::sqrt(kilograms) * factor;
}

}  // namespace

void Rocket::ouncesToPounds() { pounds = ounces / 16.0; }

void Rocket::sizeDrogue(char answer) {
  drogueDiameter = answer == 'y' ? diameterFor(pounds, 24.0) : 0.0;
}

void Rocket::sizeCircular() {
  chuteDiameter = diameterFor(pounds, 39.6);
  chuteForm = Circular;
}

void Rocket::sizeXForm() {
  chuteDiameter = diameterFor(pounds, 51.5);
  chuteForm = XForm;
}
