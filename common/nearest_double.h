// The double nearest a decimal, found from its digits by integer arithmetic
// where that decides it.
#pragma once

#include <cstdint>

namespace twobody {

// The double nearest w 10^q, rounded to even between two as near.
//
// Inputs: w, the decimal's digits as a whole number (w > 0); q, its decimal
// exponent.
// Outputs: value, set only when true is returned.
// Returns true when value is the nearest double; false when this routine
// cannot tell, which leaves the conversion to one of the decimal's text
// (convert_real, common/real_syntax.h).
// Failure: none.
// Notes:
// 1. For q in [-342, 308], w times a 128-bit truncation of 5^q
//    (tools/number_powers.py) gives the significand and its rounding unless
//    the truncation could change them (the method of M. Eisel and D.
//    Lemire: D. Lemire, "Number parsing at a gigabyte per second",
//    Software: Practice and Experience 51(8), 2021).
// 2. Where it could, and w <= 2^53 and |q| <= 22, the value is one division
//    or multiplication of exact doubles, rounded once (W. D. Clinger, "How
//    to read floating point numbers accurately", PLDI 1990).
// 3. False for results that are subnormal or beyond the largest double, and
//    for the rest.
// 4. Doubles are taken to round to nearest, as they do by default.
bool nearest_double(std::uint64_t w, int q, double& value);

}  // namespace twobody
