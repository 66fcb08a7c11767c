// The double nearest a decimal, found from its digits by exact or integer
// arithmetic where that decides it.
#pragma once

#include <cstdint>

namespace twobody {

// The double nearest w 10^q, rounded to even between two as near, by the
// 128-bit truncation of a power of five.
//
// Inputs: w, the decimal's digits as a whole number (w > 0); q, its decimal
// exponent.
// Outputs: value, set only when true is returned.
// Returns true when value is the nearest double; false when this routine
// cannot tell.
// Failure: none.
// Notes:
// 1. For q in [-342, 308], w times a 128-bit truncation of 5^q
//    (tools/number_powers.py) gives the significand and its rounding unless
//    the truncation could change them (the method of M. Eisel and D.
//    Lemire: D. Lemire, "Number parsing at a gigabyte per second",
//    Software: Practice and Experience 51(8), 2021).
// 2. False where it could, for results that are subnormal or beyond the
//    largest double, and for the rest.
bool nearest_double_by_power(std::uint64_t w, int q, double& value);

constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The double nearest w 10^q, rounded to even between two as near, found
// from its digits by exact arithmetic where that decides it.
//
// Inputs: w, the decimal's digits as a whole number (w > 0); q, its decimal
// exponent.
// Outputs: value, set only when true is returned.
// Returns true when value is the nearest double; false when this routine
// cannot tell, which leaves the conversion to one of the decimal's text
// (convert_real, common/real_syntax.h).
// Failure: none.
// Notes:
// 1. Where w <= 2^53 and |q| <= 22, the value is one division or
//    multiplication of exact doubles, rounded once (W. D. Clinger, "How to
//    read floating point numbers accurately", PLDI 1990); elsewhere it is
//    nearest_double_by_power's.
// 2. Doubles are taken to round to nearest, as they do by default.
inline bool nearest_double(std::uint64_t w, int q, double& value) {
    if (nearest_double_by_power(w, q, value)) {
        return true;
    }
    if (w <= std::uint64_t{1} << 53 && q >= -22 && q <= 22) {
        const double x = static_cast<double>(w);
        value = q < 0 ? x / exact_powers_of_ten[-q] : x * exact_powers_of_ten[q];
        return true;
    }
    return false;
}

}  // namespace twobody
