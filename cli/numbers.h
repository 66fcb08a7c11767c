// The numbers of the command: read in the syntax of a deck's reals, written
// as the shortest text that reads back to the same double.
#pragma once

#include <cstddef>
#include <string_view>

#include "cli/shortest.h"

namespace twobody {

enum class NumberRead {
    ok,
    not_a_number,  // the text is not a real of the deck syntax as a whole
    out_of_range,  // a real beyond the range of doubles, such as 1e400
};

// Reads a text, all of it, as one real of the syntax every number is read
// in (common/real_syntax.h): the deck syntax, with nothing of its own.
//
// Inputs: text.
// Outputs: value, the nearest double, when ok; a real too small for a
// double reads as the nearest double (a zero or a subnormal).
// Returns ok.
// Failure: not_a_number for a text that is not one real as a whole (an
// empty one too), out_of_range for a real beyond the doubles; value is left
// as it was.
NumberRead read_number(std::string_view text, double& value);

// Reads the real at the start of a text, as far as the syntax of
// read_number lets it run: "1.5e3" of "1.5e3,2", "1" of "1e,".
//
// Inputs: [first, end), the text.
// Outputs: value, the nearest double.
// Returns the end of the real's text.
// Failure: null when no real begins at first or the real is beyond the
// range of doubles; value is left as it was.
const char* read_leading_number(const char* first, const char* end, double& value);

// An angle brought into [0, 360).
//
// Inputs: degrees, a finite angle in degrees.
// Returns the angle in [0, 360), degrees: a whole turn is 0, and so is a
// negative angle so small that a turn added to it rounds to 360.
// Failure: none for a finite angle; an infinite one gives a NaN.
double angle_in_turn(double degrees);

}  // namespace twobody
