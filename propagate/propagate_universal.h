// Two-body propagation in universal variables.
#pragma once

#include "common/records.h"

namespace twobody {

// One propagation problem. The state is read only; psi is read as the
// starting estimate of the universal anomaly and written back with the
// routine's final value.
struct PropagationInput {
    StateVector state;  // initial position (length) and velocity (length/time)
    double t;           // time of flight; negative propagates backwards
    double mu;          // gravitational parameter, length^3/time^2
    double psi;         // universal anomaly, time/length
};

// Advances input.state by input.t under input.mu and writes the state at
// that time into output, for any conic and either direction of time. The
// universal time equation is solved for psi by Newton's method inside a
// bracket that narrows with every evaluation, starting from input.psi when
// it lies strictly inside the starting bracket, else from t/r0; when those
// eleven evaluations leave it unsolved, a safeguarded continuation (Newton
// steps, expansion and bisection of the bracket) solves it to double
// precision. The final psi is written back into input.psi.
//
// Returns true when the time equation was solved, false when it could not be
// (the output is then not to be used). t = 0 gives back the initial state with
// psi = 0. An initial position of zero length, or a state too large to
// represent, raises the floating-point exception flags; flags raised by trial
// evaluations that overflowed are cleared, since such a trial only narrows
// the bracket.
bool propagate_universal(PropagationInput& input, StateVector& output);

}  // namespace twobody
