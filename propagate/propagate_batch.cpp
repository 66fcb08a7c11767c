#include "propagate/propagate_batch.h"

#include <cfenv>

#include "common/arithmetic_faults.h"

namespace twobody {

namespace {

// One problem by the scalar routine, its own faults kept apart.
bool propagate_one(PropagationInput& input, StateVector& output, PropagationReport& report, int& faults) {
    clear_arithmetic_faults();
    const bool solved = propagate_universal(input, output, &report);
    faults = raised_arithmetic_faults();
    return solved;
}

}  // namespace

std::size_t propagate_universal(std::span<PropagationInput> inputs, std::span<StateVector> outputs,
                                std::span<PropagationReport> reports, std::span<int> faults) {
    const int faults_before = raised_arithmetic_faults();
    int faults_raised = 0;
    std::size_t solved = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        PropagationReport report{};
        int state_faults = 0;
        solved += propagate_one(inputs[k], outputs[k], report, state_faults) ? 1 : 0;
        faults_raised |= state_faults;
        if (!reports.empty()) {
            reports[k] = report;
        }
        if (!faults.empty()) {
            faults[k] = state_faults;
        }
    }
    // The caller's flags as they were, with what the states raised.
    clear_arithmetic_faults();
    const int flags = faults_before | faults_raised;
    if (flags != 0) {
        std::feraiseexcept(flags);
    }
    return solved;
}

}  // namespace twobody
