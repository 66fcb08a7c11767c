// rv2elem: reads a position/velocity state and mu from a deck, and prints
// the classical orbital elements, the true and eccentric anomalies, the
// semi-latus rectum and the period.
#include <cmath>
#include <cstdio>

#include "common/arithmetic_faults.h"
#include "common/deck.h"
#include "common/real_field.h"
#include "common/report.h"
#include "rv2elem/state_to_elements.h"

namespace {

constexpr const char* program = "rv2elem";

constexpr const char* deck_meanings[] = {
    "position x", "position y", "position z", "velocity x", "velocity y", "velocity z", "mu"};

}  // namespace

int main() {
    using namespace twobody;

    // The deck: position, velocity and mu.
    StateVector state{};
    double mu = 0.0;
    if (!read_program_deck(program, deck_layout(deck_meanings), [&](Deck& deck) {
            read_state(deck, state);
            read_real(deck, mu);
        })) {
        return failure_status;
    }

    // Echo.
    std::fputs("Input pos/vel: \n", stdout);
    print_state(state);
    print_labelled_real("Input mu: ", mu, "\n");

    // The conversion prints its notices as it finds them.
    OrbitalElements elements{};
    DerivedQuantities derived{};
    clear_arithmetic_faults();
    state_to_elements(state, mu, elements, derived);
    const int faults = raised_arithmetic_faults();
    if (faults != 0 || !is_finite(elements) || !is_finite(derived)) {
        return report_arithmetic_fault(program, "the elements", faults);
    }

    std::fputs("Output elements (a,e,i,lan,w,m):\n", stdout);
    print_elements(elements);
    std::fputs("True anom, eccen anom, semi-latus rectum: \n", stdout);
    print_three_reals(derived.true_anom, derived.eccen_anom, derived.semi_latus_rectum);
    std::fputs("Period: \n", stdout);
    print_real(derived.period);
    return finish_output(program);
}
