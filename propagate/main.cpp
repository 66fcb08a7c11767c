// propagate: reads a position/velocity state, mu and a starting estimate of
// the universal anomaly from a deck, and prints the state after 1, 2, 3 and
// 4 fixed steps of time, each propagated from the deck's state.
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/arithmetic_faults.h"
#include "common/deck.h"
#include "common/real_field.h"
#include "common/report.h"
#include "propagate/failure_wording.h"
#include "propagate/propagate_universal.h"

namespace {

constexpr const char* program = "propagate";
constexpr double time_step = 1576.780105;
constexpr int step_count = 4;

constexpr const char* deck_meanings[] = {
    "position x", "position y", "position z", "velocity x", "velocity y",
    "velocity z", "time of flight", "mu", "psi", "flag"};

}  // namespace

int main() {
    using namespace twobody;

    // The deck: position, velocity, time of flight, mu, psi and the flag.
    PropagationInput input{};
    std::int16_t flag = 0;
    if (!read_program_deck(program, deck_layout(deck_meanings), [&](Deck& deck) {
            read_state(deck, input.state);
            read_real(deck, input.t);
            read_real(deck, input.mu);
            read_real(deck, input.psi);
            read_integer(deck, flag);
        })) {
        return failure_status;
    }

    // Echo.
    print_state(input.state);
    print_real(input.t);
    print_real(input.mu);
    print_real(input.psi);
    std::printf("%d\n", flag);

    // Every step starts from the deck's state; only psi carries over.
    for (int k = 1; k <= step_count; ++k) {
        input.t = static_cast<double>(k) * time_step;
        StateVector result{};
        PropagationReport report{};
        clear_arithmetic_faults();
        const bool solved = propagate_universal(input, result, &report);
        const int faults = raised_arithmetic_faults();
        char when[64];
        std::snprintf(when, sizeof when, "the state at t = %.10g", input.t);
        if (faults != 0 || (solved && !is_finite(result))) {
            return report_arithmetic_fault(program, when, faults);
        }
        if (report.outcome == PropagationOutcome::too_inaccurate) {
            return report_error(program, std::string("cannot compute ") + when + ": " +
                                             describe_uncertainty(report.error_estimate));
        }
        if (!solved) {
            return report_error(program, std::string("cannot compute ") + when + ": " + unsolved_wording);
        }
        std::fputs("Output pos/vel: \n", stdout);
        print_state(result);
    }
    return finish_output(program);
}
