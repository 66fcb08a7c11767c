// The shortest text of a double: the command's csv and jsonl numbers.
#pragma once

#include <cstddef>

namespace twobody {

// The room write_shortest writes in: the longest text it gives is 24
// characters ("-2.2250738585072014e-308"), and it writes its pieces at full
// length.
inline constexpr std::size_t shortest_text_capacity = 40;

// The decimal exponents written in plain decimal by write_shortest.
inline constexpr int plain_exponent_min = -4;
inline constexpr int plain_exponent_max = 15;

// The shortest decimal text that reads back to value, as common languages
// print their doubles.
//
// Inputs: value, a finite double.
// Outputs: out, which has room for shortest_text_capacity characters.
// Returns the end of the text (no terminating nul is written); the bytes
// after it, up to out + shortest_text_capacity, may have been written too.
// Failure: none.
// Notes:
// 1. The digits are the fewest significant digits of a decimal that reads
//    back to value; of several such decimals the nearest to value, and of
//    two as near the one whose last digit is even. They are found by the
//    Dragonbox method (J. Jeon, "Dragonbox: a new floating-point
//    binary-to-decimal conversion algorithm", 2020), with its 128-bit
//    powers of ten written by tools/number_powers.py; the text is that of
//    std::to_chars(value) in its shortest form.
// 2. A decimal exponent (of the first digit) in [plain_exponent_min,
//    plain_exponent_max] is written in plain decimal ("500000", "0.0001",
//    "1576.780105"), any other in scientific form with a sign and at least
//    two exponent digits ("1e-07", "1.5e+22").
// 3. A zero is "0", a negative zero too; "-" leads every other negative.
// 4. Nothing is allocated.
char* write_shortest(char* out, double value);

}  // namespace twobody
