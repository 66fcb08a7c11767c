// The math functions of the suite, with its fault convention: an argument
// outside a function's domain writes one line on standard error, the
// function's name, ": " and the fault word (or records it, within a call
// given a Messages record: common/message_sink.h), and the function returns
// the value given below; the computation goes on with it. Inside their domains
// they are the standard functions. None of them leaves floating-point
// exception flags of its own behind at a fault.
#pragma once

namespace twobody {

// Square root; below zero: "sqrt: DOMAIN error", 0.
double checked_sqrt(double x);

// base to the power exponent. A negative base with an exponent that is not a
// whole number, or that is 2^64 or more in magnitude, and a zero base with an
// exponent of zero or below: "pow: DOMAIN error", 0. A result beyond the
// largest double: that largest double, with no line.
double checked_pow(double base, double exponent);

// Arc cosine in [0, pi]; an argument below -1 or above 1 by any amount:
// "acos: DOMAIN error", 0.
double checked_acos(double x);

// The largest cosine, in magnitude, whose angle the suite takes from the arc
// cosine. Beyond it acos magnifies the rounding of its argument by 1 / sin of
// the angle, and the angle is taken from atan2 of a sine and a cosine
// component instead, which keeps its rounding error relative to the whole
// vector.
inline constexpr double acos_cosine_limit = 0.99;

// Angle of (x, y) from the x axis, in [-pi, pi]; both arguments zero (below
// the smallest normal double in magnitude): "atan2: DOMAIN error", 0.
double checked_atan2(double y, double x);

// Sine and cosine; an argument above 2^31 in magnitude: "sin: TLOSS error"
// or "cos: TLOSS error", 0.
double checked_sin(double x);
double checked_cos(double x);

// Floating-point remainder of x by y, with the sign of x; a zero divisor
// gives 0 with no line.
double checked_fmod(double x, double y);

}  // namespace twobody
