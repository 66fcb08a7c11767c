/*
 * Runs flights through propagate_universal and reduces what it leaves (report, fault flags, output
 * state) to one Flight. The single and the batch entry fill the same PropagationInput and both end
 * in flight_of, so they classify alike. The caller's psi starts the solve and is overwritten only
 * by a computed flight of nonzero time, which lets a chain of times pass it along.
 */
#include "cli/flight.h"

#include <cstdio>
#include <span>

#include "cli/numbers.h"
#include "common/arithmetic_faults.h"
#include "propagate/failure_wording.h"
#include "propagate/propagate_batch.h"
#include "propagate/propagate_universal.h"

namespace twobody {

namespace {

// The flight a propagation made of input, from its report, the faults it
// raised and its output; psi takes the flight's final psi as
// propagate_flight says.
Flight flight_of(const PropagationInput& input, const PropagationReport& report, int faults,
                 const StateVector& output, double& psi) {
    // Faults outrank the solver's own outcome. A solved flight with a non-finite output counts as
    // an arithmetic fault even when no flag was raised, so faults may be 0 there.
    const bool solved = report.outcome == PropagationOutcome::solved;
    if (faults != 0 || (solved && !is_finite(output))) {
        return Flight{FlightStatus::arithmetic_fault, faults, report.error_estimate};
    }
    if (report.outcome == PropagationOutcome::too_inaccurate) {
        return Flight{FlightStatus::too_inaccurate, 0, report.error_estimate};
    }
    if (!solved) {
        return Flight{FlightStatus::unsolved, 0, report.error_estimate};
    }
    // A flight of no time gives psi 0, which tells nothing of the next one.
    if (input.t != 0.0) {
        psi = input.psi;
    }
    return Flight{FlightStatus::computed, 0, report.error_estimate};
}

}  // namespace

Flight propagate_flight(const StateVector& state, double mu, double t, double& psi,
                        StateVector& output) {
    // The input is a local copy, modifiable because the propagator leaves its final psi there.
    PropagationInput input{state, t, mu, psi};
    PropagationReport report{};
    // Flags are sticky: cleared here and read straight after the call, they hold this flight's
    // faults alone.
    clear_arithmetic_faults();
    propagate_universal(input, output, &report);
    const int faults = raised_arithmetic_faults();
    return flight_of(input, report, faults, output, psi);
}

void propagate_flights(const StateVector* states, int count, double mu, double t, double* psi,
                       StateVector* outputs, Flight* flights) {
    // count must lie from 0 to flight_batch_max, the size of these arrays.
    PropagationInput inputs[flight_batch_max];
    PropagationReport reports[flight_batch_max];
    int faults[flight_batch_max];
    const std::size_t n = static_cast<std::size_t>(count);
    for (std::size_t k = 0; k < n; ++k) {
        inputs[k] = PropagationInput{states[k], t, mu, psi[k]};
    }
    // The batch call hands back faults for each flight, so the shared flags are not read here.
    propagate_universal(std::span(inputs, n), std::span(outputs, n), std::span(reports, n),
                        std::span(faults, n));
    for (std::size_t k = 0; k < n; ++k) {
        flights[k] = flight_of(inputs[k], reports[k], faults[k], outputs[k], psi[k]);
    }
}

std::string describe_flight_failure(double t, const Flight& flight) {
    // One character more than the longest number, for the terminator put where write_shortest
    // ended.
    char time[shortest_text_capacity + 1] = {};
    *write_shortest(time, t) = '\0';
    const std::string what = std::string("cannot compute the state at t = ") + time + ": ";
    switch (flight.status) {
    case FlightStatus::computed:
        return "";
    case FlightStatus::arithmetic_fault:
        return what + describe_arithmetic_faults(flight.faults);
    case FlightStatus::too_inaccurate:
        return what + describe_uncertainty(flight.error_estimate);
    case FlightStatus::unsolved:
        return what + unsolved_wording;
    }
    return what;
}

}  // namespace twobody
