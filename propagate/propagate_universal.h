// Two-body propagation in universal variables.
#pragma once

#include "common/records.h"

namespace twobody {

// One propagation problem. The state, t and mu are read only. psi goes both
// ways: it is read as the starting estimate of the universal anomaly and,
// when the flight is solved, written back with the solved value, so that
// flights of growing t from one state (the propagate program's steps) each
// start from the root of the one before.
struct PropagationInput {
    StateVector state;  // initial position (length) and velocity (length/time)
    double t;           // time of flight; negative propagates backwards
    double mu;          // gravitational parameter, length^3/time^2
    double psi;         // universal anomaly, time/length: in, the starting
                        // estimate; out, the solved value (unchanged when
                        // the flight is not solved)
};

// How a propagation ended.
enum class PropagationOutcome {
    solved,          // the state is accurate to about error_estimate
    unsolved,        // the time equation could not be solved; no state
    too_inaccurate,  // solved, but rounding leaves less accuracy than the limit
};

// What a propagation reports besides the state.
struct PropagationReport {
    PropagationOutcome outcome;
    int evaluations;        // evaluations of the time equation
    double error_estimate;  // estimated relative error of the state, never
                            // below the error on the reference flights
};

// The relative error beyond which a propagated state is not given out as
// solved, relative to its size.
inline constexpr double propagation_accuracy_limit = 1e-5;

// Advances input.state by input.t under input.mu and writes the state at
// that time into output, for any conic and either direction of time.
// Method: the universal time equation is solved for psi by Newton's method
// inside a bracket that narrows with every evaluation, starting from
// input.psi when it lies strictly inside the starting bracket, else from
// t/r0; when those eleven evaluations leave it unsolved, a safeguarded
// continuation (Newton steps, expansion and bisection of the bracket, never
// beyond the bound |t| / periapsis of the root) solves it to double
// precision. A flight that heads in from far out (more than 6 periapsis
// distances on a hyperbola or parabola, 64 on an ellipse), or on an ellipse
// heads out from there past apoapsis (from apoapsis, either way), is flown
// from the state at periapsis instead, found from the angular momentum, the
// eccentricity vector and Kepler's equation in universal form; on an
// ellipse the whole periods up to the passage nearest the end are taken
// out, and the rest is flown from that passage, forwards or backwards, so
// that every flight is solved from the end nearer the centre.
// Inputs: input.state (length, length/time), input.t (time), input.mu
// (length^3/time^2), input.psi (time/length, the starting estimate).
// Outputs: output, the state at t (length, length/time); input.psi, the
// final psi of a solved propagation (from the start, on either path);
// report, when given: the outcome, the evaluations of the time equation and
// the estimated relative error of the state, from the time error left, the
// largest terms of the time equation and of the f and g sums, the growth of
// rounding through the doublings, the rounding of alpha, and on the path
// from periapsis the errors of the periapsis state and of the time from
// there.
// Returns true when the time equation was solved and the state is accurate
// to within propagation_accuracy_limit.
// Failure: false when the time equation could not be solved (output is then
// not written), or when the estimate exceeds the limit (output is written
// but not to be trusted); input.psi is then left as it was.
// Notes:
// 1. t = 0 gives back the initial state with psi = 0.
// 2. An initial position of zero length, or a state too large to
//    represent, raises the floating-point exception flags (the caller tests
//    them); flags raised by trial evaluations that overflowed are cleared,
//    since such a trial only narrows the bracket, and so are those of a
//    state not given out as solved.
// 3. The call runs with the caller's traps masked and gives the caller's
//    environment back with the flags it left raised (see
//    TrapsMaskedForCall).
// 4. output may be input.state itself: the state is advanced in place.
// 5. A flight solved from its own start with no whole periods taken out
//    that the bound of alpha's rounding would refuse has its estimate
//    worked again from the rounding its set-up made in alpha, and is
//    solved where that is within the limit (estimate_from_alpha_made).
bool propagate_universal(PropagationInput& input, StateVector& output,
                         PropagationReport* report = nullptr);

}  // namespace twobody
