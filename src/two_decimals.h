// Numbers as the report writes them: two decimals, from the exact value.

#ifndef QUILLORA_TWO_DECIMALS_H_
#define QUILLORA_TWO_DECIMALS_H_

#include <cstddef>
#include <string_view>

/// `value` as printf's "%.2f" writes it under the usual rounding mode: every
/// integer digit, a '.', two decimals, rounded from the double's exact value
/// to the nearest, a tie to the even last digit. The text lives in the
/// object, so it is written where it is needed, with nothing allocated.
class TwoDecimals {
 public:
  explicit TwoDecimals(double value);
  TwoDecimals(const TwoDecimals&) = delete;
  TwoDecimals& operator=(const TwoDecimals&) = delete;

  std::string_view text() const { return {digits_ + first_, sizeof digits_ - first_}; }

 private:
  char digits_[400];  // "%.2f" of -DBL_MAX: 309 digits, a sign and ".00"
  std::size_t first_ = sizeof digits_;
};

#endif  // QUILLORA_TWO_DECIMALS_H_
