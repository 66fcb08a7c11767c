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

// Evaluates T(x) for x > -1 (x < 1 when N >= 1) and its derivatives.
void evaluate_time(const TimeCurve& curve, double x, TimeAtX& at);

// T(0) = acos(lambda) + lambda sqrt(1 - lambda^2) + N pi: the time of the
// transfer on the ellipse of least energy.
double time_at_zero(const TimeCurve& curve);

// T(1) = 2 (1 - lambda^3) / 3: the time of the parabolic transfer.
double parabolic_time(const TimeCurve& curve);

}  // namespace twobody
