// Advances a low Earth orbit by one step, prints the new state and its
// orbital elements as propagate and rv2elem print them, then turns those
// elements, angles in degrees as they come, back into the state.
#include <twobody/common/arithmetic_faults.h>
#include <twobody/common/real_field.h>
#include <twobody/elem2rv/elements_to_state.h>
#include <twobody/propagate/propagate_universal.h>
#include <twobody/rv2elem/state_to_elements.h>

int main() {
    using namespace twobody;
    PropagationInput input{{7000.0, 100.0, -50.0, 0.5, 7.5, 1.0}, 1576.780105, 398600.4418, 0.0};
    StateVector state{};
    OrbitalElements elements{};
    DerivedQuantities derived{};
    StateVector back{};
    clear_arithmetic_faults();
    const bool solved = propagate_universal(input, state);
    state_to_elements(state, input.mu, elements, derived);
    const int status = elements_to_state_degrees(elements, input.mu, back);
    if (!solved || status != 0 || raised_arithmetic_faults() != 0) {
        return 1;
    }
    print_three_reals(state.rx, state.ry, state.rz);
    print_three_reals(state.vx, state.vy, state.vz);
    print_three_reals(elements.a, elements.e, elements.i);
    print_three_reals(elements.lan, elements.w, elements.m);
    print_three_reals(back.rx, back.ry, back.rz);
    print_three_reals(back.vx, back.vy, back.vz);
}
