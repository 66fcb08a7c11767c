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

// One flight of a record, by propagate_universal: the one place a record's
// flight is computed.
//
// Inputs: state (length, length/time), mu (length^3/time^2), t (time); psi
// (time/length), where the solve starts.
// Outputs: output, the state at t when computed; psi, the flight's final
// psi when computed, as `propagate` carries it from one step to the next.
// Returns the flight's status, the faults raised and its error estimate.
// Failure: arithmetic_fault, too_inaccurate or unsolved in the status;
// psi then stays as it was.
// Notes:
// 1. After a flight of t = 0 psi stays as it was too: its psi of 0 says
//    nothing of the next flight.
Flight propagate_flight(const StateVector& state, double mu, double t, double& psi,
                        StateVector& output);

// The most flights propagated in one batch call.
inline constexpr int flight_batch_max = 64;

// The flights of count states under mu, all to the one time t, each
// starting from its own psi[k], in one batch call.
//
// Inputs: states, count of them (at most flight_batch_max); mu, t and psi
// as for propagate_flight.
// Outputs: outputs[k], flights[k] and psi[k], what propagate_flight(
// states[k], mu, t, psi[k], outputs[k]) would give, bit for bit.
// Failure: each flight's own, in flights[k].
void propagate_flights(const StateVector* states, int count, double mu, double t, double* psi,
                       StateVector* outputs, Flight* flights);

// Why a flight that was not computed could not be.
//
// Inputs: t, the flight's time; flight, not computed.
// Returns the words of its error line: "cannot compute the state at
// t = 86400: the time equation could not be solved".
// Failure: none.
std::string describe_flight_failure(double t, const Flight& flight);

}  // namespace twobody
