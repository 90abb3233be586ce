// Numbers as the report writes them: two decimals, from the exact value.

#ifndef QUILLORA_TWO_DECIMALS_H_
#define QUILLORA_TWO_DECIMALS_H_

#include <string>

/// Appends `value` to `text` as printf's "%.2f" writes it under the usual
/// rounding mode: every integer digit, a '.', two decimals, rounded from the
/// double's exact value to the nearest, a tie to the even last digit.
void appendTwoDecimals(std::string& text, double value);

#endif  // QUILLORA_TWO_DECIMALS_H_
