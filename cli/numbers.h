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

// Reads text, all of it, as one real of the syntax every number is read in
// (common/real_syntax.h): the deck syntax, with nothing of its own. The value
// is the nearest double; a real too small for a double reads as the nearest
// double (a zero or a subnormal). value is left as it was unless ok.
NumberRead read_number(std::string_view text, double& value);

// Reads the real at the start of [first, end), as long as the syntax of
// read_number lets it run: "1.5e3" of "1.5e3,2", "1" of "1e,". Returns the
// end of its text, or null when no real begins at first or the real is
// beyond the range of doubles; value is left as it was then.
const char* read_leading_number(const char* first, const char* end, double& value);

// The angle of degrees brought into [0, 360): a whole turn is 0, and so is
// a negative angle so small that a turn added to it rounds to 360. degrees
// must be finite.
double angle_in_turn(double degrees);

}  // namespace twobody
