/*
 * Checks the spans, masks the caller's traps, then solves the batch in lanes or, where there are
 * none, one by one. Both routes gather raised faults in one mask, which is merged into the
 * caller's flags at the end.
 */
#include "propagate/propagate_batch.h"

#include "common/arithmetic_faults.h"
#include "propagate/batch_lanes.h"

namespace twobody {

std::size_t propagate_one_by_one(std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised) {
    std::size_t solved = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        PropagationReport report{};
        // Cleared before each problem, so that the faults recorded for it are not its
        // predecessor's.
        clear_arithmetic_faults();
        const bool ok = propagate_universal(inputs[k], out.states[k], &report);
        solved += record_problem(out, k, ok, report, raised_arithmetic_faults(), all_raised) ? 1 : 0;
    }
    return solved;
}

std::size_t propagate_universal(std::span<PropagationInput> inputs, std::span<StateVector> outputs,
                                std::span<PropagationReport> reports, std::span<int> faults) {
    const std::size_t n = inputs.size();
    if (outputs.size() != n || (!reports.empty() && reports.size() != n) || (!faults.empty() && faults.size() != n)) {
        return propagation_spans_mismatched;
    }
    const TrapsMaskedForCall masked;
    const FaultScope caller_flags(masked.raised());
    const BatchOutputs out{outputs, reports, faults};
    int all_raised = 0;
    const std::size_t solved = lanes_available() ? propagate_in_lanes(inputs, out, all_raised, batch_lane_width())
                                                 : propagate_one_by_one(inputs, out, all_raised);
    // The one-by-one loop clears the flags at every problem, so earlier faults reach the caller
    // only through all_raised.
    caller_flags.give_back_with(all_raised);
    return solved;
}

}  // namespace twobody
