// The math functions of the suite, with its fault convention: an argument
// outside a function's domain writes one line on standard error, the
// function's name, ": " and the fault word (or records it, within a call
// given a Messages record: common/message_sink.h), and the function returns
// the value given below; the computation goes on with it. Inside their domains
// they are the standard functions. None of them leaves floating-point
// exception flags of its own behind at a fault.
#pragma once

namespace twobody {

// Square root.
//
// Inputs: x. Returns sqrt(x).
// Failure: below zero, "sqrt: DOMAIN error" and 0.
double checked_sqrt(double x);

// base to the power exponent.
//
// Inputs: base, exponent. Returns pow(base, exponent).
// Failure: a negative base with an exponent that is not a whole number, or
// that is 2^64 or more in magnitude, and a zero base with an exponent of
// zero or below: "pow: DOMAIN error" and 0.
// Notes:
// 1. A result beyond the largest double, from finite arguments, gives that
//    largest double of the result's sign, with no line and no overflow flag.
double checked_pow(double base, double exponent);

// Arc cosine.
//
// Inputs: x. Returns acos(x), in [0, pi].
// Failure: an argument below -1 or above 1 by any amount, "acos: DOMAIN
// error" and 0.
double checked_acos(double x);

// The largest cosine, in magnitude, whose angle the suite takes from the arc
// cosine. Beyond it acos magnifies the rounding of its argument by 1 / sin of
// the angle, and the angle is taken from atan2 of a sine and a cosine
// component instead, which keeps its rounding error relative to the whole
// vector.
inline constexpr double acos_cosine_limit = 0.99;

// Angle of (x, y) from the x axis.
//
// Inputs: y, x. Returns atan2(y, x), in radians in [-pi, pi].
// Failure: both arguments zero (below the smallest normal double in
// magnitude), "atan2: DOMAIN error" and 0.
double checked_atan2(double y, double x);

// Sine and cosine.
//
// Inputs: x, radians. Returns sin(x) or cos(x).
// Failure: an argument above 2^31 in magnitude, a total loss of its
// significance: "sin: TLOSS error" or "cos: TLOSS error" and 0.
double checked_sin(double x);
double checked_cos(double x);

// Floating-point remainder of x by y.
//
// Inputs: x, y. Returns fmod(x, y), exact, with the sign of x.
// Failure: a zero divisor gives 0, with no line.
double checked_fmod(double x, double y);

}  // namespace twobody
