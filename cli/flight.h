// One flight of a record: the state at one time, as `propagate` computes it.
#pragma once

#include <string>

#include "common/records.h"

namespace twobody {

enum class FlightStatus {
    computed,
    arithmetic_fault,  // the formulas divided by zero, overflowed or gave no number
    too_inaccurate,    // rounding leaves too few of the state's digits
    unsolved,          // the time equation could not be solved
};

struct Flight {
    FlightStatus status;
    int faults;             // the arithmetic fault flags raised
    double error_estimate;  // the estimated relative error of the state
};

// Propagates state by t under mu, starting the solve from psi, and writes the
// state at t into output. A computed flight writes its final psi back into
// psi, as `propagate` carries it from one step to the next; psi stays as it
// was otherwise, and after a flight of t = 0, whose psi of 0 says nothing of
// the next flight. This is the one place a record's flight is computed.
Flight propagate_flight(const StateVector& state, double mu, double t, double& psi,
                        StateVector& output);

// The most flights propagated in one batch call.
inline constexpr int flight_batch_max = 64;

// The flights of count states (at most flight_batch_max) under mu, all to
// the one time t, each starting from its own psi[k], in one batch call:
// outputs[k], flights[k] and psi[k] are what propagate_flight(states[k],
// mu, t, psi[k], outputs[k]) would give, bit for bit.
void propagate_flights(const StateVector* states, int count, double mu, double t, double* psi,
                       StateVector* outputs, Flight* flights);

// Why a flight that was not computed could not be: "cannot compute the state
// at t = 86400: the time equation could not be solved".
std::string describe_flight_failure(double t, const Flight& flight);

}  // namespace twobody
