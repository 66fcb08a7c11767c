// The numbers of the command: read in the syntax of a deck's reals, written
// as the shortest text that reads back to the same double.
#pragma once

#include <cstddef>
#include <string_view>

namespace twobody {

enum class NumberRead {
    ok,
    not_a_number,  // the text is not a real of the deck syntax as a whole
    out_of_range,  // a real beyond the range of doubles, such as 1e400
};

// Reads text, all of it, as one real: an optional sign, decimal digits with
// an optional point (at least one digit), an optional exponent (e or E, an
// optional sign, digits). Hexadecimal, inf and nan are not numbers. The value
// is the nearest double; a real too small for a double reads as the nearest
// double (a zero or a subnormal). value is left as it was unless ok.
NumberRead read_number(std::string_view text, double& value);

// Room enough for any text write_shortest gives ("-2.2250738585072014e-308").
inline constexpr std::size_t shortest_text_capacity = 32;

// Writes the shortest decimal text that reads back to exactly value (as
// std::to_chars gives it: "7000", "0.1", "1e+25", "-0" for a negative
// zero) at out, which has shortest_text_capacity bytes, and returns the end
// of the text. value must be finite.
char* write_shortest(char* out, double value);

}  // namespace twobody
