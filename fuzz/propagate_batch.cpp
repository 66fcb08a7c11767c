// The batch propagation on arbitrary finite problems, up to twenty at a time
// (more than its lanes hold, so that lanes are refilled): every problem's
// state, written-back psi, outcome, evaluations, error estimate and faults
// are bit for bit those of the scalar routine, and so is the number solved.
#include <cfenv>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "propagate/propagate_batch.h"

namespace {

using twobody::fuzz::property_broken;

// What the scalar routine gives a problem, the flags cleared before it.
struct Scalar {
    bool solved;
    twobody::PropagationInput input;
    twobody::StateVector output;
    twobody::PropagationReport report;
    int faults;
};

bool same_bits(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::Bytes bytes{data, size};
    std::vector<twobody::PropagationInput> inputs;
    while (inputs.size() < 20) {
        twobody::PropagationInput input{};
        twobody::StateVector& s = input.state;
        if (!twobody::fuzz::take_finite_values(
                bytes, {&s.rx, &s.ry, &s.rz, &s.vx, &s.vy, &s.vz, &input.t, &input.mu, &input.psi})) {
            break;
        }
        inputs.push_back(input);
    }
    if (inputs.empty()) {
        return 0;
    }

    // Outputs start from bits of their own, so that one left unwritten shows.
    const twobody::StateVector unwritten{-1.25, -2.5, -5.0, -10.0, -20.0, -40.0};
    std::vector<Scalar> scalar;
    std::size_t scalar_solved = 0;
    for (twobody::PropagationInput input : inputs) {
        Scalar r{false, input, unwritten, {}, 0};
        std::feclearexcept(FE_ALL_EXCEPT);
        r.solved = twobody::propagate_universal(r.input, r.output, &r.report);
        r.faults = twobody::fuzz::arithmetic_flags();
        scalar_solved += r.solved ? 1 : 0;
        scalar.push_back(r);
    }

    std::vector<twobody::PropagationInput> batch_inputs = inputs;
    std::vector<twobody::StateVector> outputs(inputs.size(), unwritten);
    std::vector<twobody::PropagationReport> reports(inputs.size());
    std::vector<int> faults(inputs.size(), -1);
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::size_t solved = twobody::propagate_universal(batch_inputs, outputs, reports, faults);

    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const Scalar& r = scalar[k];
        const twobody::PropagationInput& p = inputs[k];
        if (!same_bits(&batch_inputs[k], &r.input, sizeof r.input) ||
            !same_bits(&outputs[k], &r.output, sizeof r.output) || reports[k].outcome != r.report.outcome ||
            reports[k].evaluations != r.report.evaluations ||
            !same_bits(&reports[k].error_estimate, &r.report.error_estimate, sizeof(double)) ||
            faults[k] != r.faults) {
            property_broken("problem %zu of %zu differs from the scalar routine (r = %a %a %a, v = %a %a %a, "
                            "t = %a, mu = %a, psi = %a)",
                            k, inputs.size(), p.state.rx, p.state.ry, p.state.rz, p.state.vx, p.state.vy,
                            p.state.vz, p.t, p.mu, p.psi);
        }
    }
    if (solved != scalar_solved) {
        property_broken("the batch solved %zu problems, the scalar routine %zu", solved, scalar_solved);
    }
    return 0;
}
