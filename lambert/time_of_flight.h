// The non-dimensional time of flight T(x) of a Lambert problem and its
// first three derivatives: the stage that every iteration repeats.
#pragma once

namespace twobody {

// The constants T(x) depends on.
struct TimeCurve {
    double lambda;       // signed, in [-1, 1]
    double chord_ratio;  // 1 - lambda^2
    int revolutions;     // N
};

// T and its derivatives at one x, with the size of the terms T is summed
// from, which bounds its rounding.
struct TimeAtX {
    double x;
    double y;          // sqrt(1 - lambda^2 (1 - x^2))
    double t;          // T(x)
    double dt;         // T'(x)
    double d2t;        // T''(x)
    double d3t;        // T'''(x)
    double magnitude;  // the sum of the magnitudes of T's terms
};

// The non-dimensional time of flight T(x) and its first three derivatives.
//
// Inputs: curve; x, above -1 (and below 1 when N >= 1), a pure number.
// Outputs: at, T and its derivatives at x, with the size of T's terms.
// Failure: none of its own; an x outside its range gives NaNs or
// infinities.
void evaluate_time(const TimeCurve& curve, double x, TimeAtX& at);

// The time of the transfer on the ellipse of least energy, T(0) =
// acos(lambda) + lambda sqrt(1 - lambda^2) + N pi.
//
// Inputs: curve. Returns T(0), a pure number.
// Failure: none.
double time_at_zero(const TimeCurve& curve);

// The time of the parabolic transfer, T(1) = 2 (1 - lambda^3) / 3.
//
// Inputs: curve. Returns T(1), a pure number.
// Failure: none.
double parabolic_time(const TimeCurve& curve);

}  // namespace twobody
