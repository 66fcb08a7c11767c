// The bracket around the root of the time equation, which every trial of
// the solve narrows.
#pragma once

#include "propagate/time_equation.h"

namespace twobody {

// Stands for the unbounded side of the starting bracket and for the time
// error there, which is not yet known.
inline constexpr double unbounded_psi = 1e300;

// A lower and an upper bound on the root, and the time errors last found
// there (dt_low below zero, dt_high above).
struct Bracket {
    double psi_low;
    double psi_high;
    double dt_low;
    double dt_high;
};

// The starting bracket of a flight by t: from 0 to the unbounded side in the
// direction of time; all zero for t = 0.
Bracket starting_bracket(double t);

// The starting psi: the estimate when it lies strictly inside b, else t/r0
// when that does, else t; 0 for t = 0.
double starting_psi(const Bracket& b, double t, double r0, double estimate);

inline bool strictly_inside(const Bracket& b, double psi) {
    return b.psi_low < psi && psi < b.psi_high;
}

// Narrows the bracket with an evaluation: it becomes the bound on the side
// of the sign of its time error.
inline void narrow(Bracket& b, const TimeEquationEvaluation& ev) {
    if (ev.dt < 0.0) {
        b.psi_low = ev.psi;
        b.dt_low = ev.dt;
    } else {
        b.psi_high = ev.psi;
        b.dt_high = ev.dt;
    }
}

// Narrows the bracket with a trial that overflowed: it lies beyond the root,
// on the side of the time of flight, and its time error is not known.
inline void narrow_beyond(Bracket& b, double psi, double t) {
    if (t > 0.0) {
        b.psi_high = psi;
        b.dt_high = unbounded_psi;
    } else {
        b.psi_low = psi;
        b.dt_low = -unbounded_psi;
    }
}

// Whether the bracket is still open on the side of the time of flight.
inline bool far_side_unbounded(const Bracket& b, double t) {
    return t > 0.0 ? b.psi_high == unbounded_psi : b.psi_low == -unbounded_psi;
}

}  // namespace twobody
