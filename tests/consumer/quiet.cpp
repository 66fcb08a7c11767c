// Converts an equatorial state, for which the conversion has two notices,
// with the notices given back as data instead of printed: prints the
// element lines, then each recorded line after "recorded: ".
#include <cstdio>

#include <twobody/common/messages.h>
#include <twobody/common/real_field.h>
#include <twobody/rv2elem/state_to_elements.h>

int main() {
    using namespace twobody;
    const StateVector state{7000.0, 0.0, 0.0, 1.0, 8.0, 0.0};
    OrbitalElements elements{};
    DerivedQuantities derived{};
    Messages messages{};
    state_to_elements(state, 398600.4418, elements, derived, &messages);
    print_three_reals(elements.a, elements.e, elements.i);
    print_three_reals(elements.lan, elements.w, elements.m);
    for (int k = 0; k < messages.count && k < messages_capacity; ++k) {
        std::printf("recorded: %s\n", message_text(messages.items[k]));
    }
}
