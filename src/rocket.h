// The record of one rocket: its weight, the parachute sizes worked out from
// it, and the report of both.

#ifndef QUILLORA_ROCKET_H_
#define QUILLORA_ROCKET_H_

#include <cstdint>
#include <iosfwd>

/// Canopy forms of the main parachute: the values Rocket::chuteForm takes.
enum ChuteForm : std::int32_t { Circular = 0, XForm = 1 };

/// Everything one pass of the dialogue learns and computes about one rocket.
/// Every pass overwrites all of it, so nothing carries over between rockets.
struct Rocket {
  double pounds = 0;          ///< weight in pounds, derived from ounces
  double chuteDiameter = 0;   ///< main parachute, in inches
  double drogueDiameter = 0;  ///< drogue parachute, in inches; 0 means no drogue
  std::int32_t chuteForm = Circular;
  std::int32_t ounces = 0;  ///< the weight as entered, in whole ounces

  /// Asks for the weight on `out` and reads it from `in` until it is greater
  /// than 0, then derives pounds. Returns false when the dialogue cannot go on
  /// (input ended or failed, or output failed); ounces is then not above 0:
  /// -1, or the last weight read that was too small.
  bool getWeight(std::istream& in, std::ostream& out);
  void ouncesToPounds();

  /// Sets drogueDiameter from the drogue answer ('y' asks for a drogue).
  void sizeDrogue(char answer);
  void sizeCircular();
  void sizeXForm();

  /// Writes the weight and the diameters; leaves `out` in the two-decimal
  /// fixed format for good.
  void showSizes(std::ostream& out) const;
  /// Writes the fixed advice on adjusting the sizes.
  static void showNote(std::ostream& out);
};

#endif  // QUILLORA_ROCKET_H_
