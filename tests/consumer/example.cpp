// Advances a low Earth orbit by one step and prints the new state and its
// orbital elements, as propagate and rv2elem print them.
#include "common/arithmetic_faults.h"
#include "common/real_field.h"
#include "propagate/propagate_universal.h"
#include "rv2elem/state_to_elements.h"

int main() {
    using namespace twobody;
    PropagationInput input{{7000.0, 100.0, -50.0, 0.5, 7.5, 1.0}, 1576.780105, 398600.4418, 0.0};
    StateVector state{};
    OrbitalElements elements{};
    DerivedQuantities derived{};
    clear_arithmetic_faults();
    const bool solved = propagate_universal(input, state);
    state_to_elements(state, input.mu, elements, derived);
    if (!solved || raised_arithmetic_faults() != 0) {
        return 1;
    }
    print_three_reals(state.rx, state.ry, state.rz);
    print_three_reals(state.vx, state.vy, state.vz);
    print_three_reals(elements.a, elements.e, elements.i);
    print_three_reals(elements.lan, elements.w, elements.m);
}
