// Does what rv2elem, elem2rv and anomaly do, through the installed
// libraries: reads a state deck and then an element deck (their names on
// standard input, one a line) with the deck reads, turns the state into
// elements and the elements into a state, and converts the eccentric anomaly
// that anomaly has built in. Prints the element lines, the state lines and
// the true anomaly's real field.
#include <twobody/anomaly/convert_anomaly.h>
#include <twobody/common/arithmetic_faults.h>
#include <twobody/common/deck.h>
#include <twobody/common/real_field.h>
#include <twobody/common/records.h>
#include <twobody/common/report.h>
#include <twobody/elem2rv/elements_to_state.h>
#include <twobody/rv2elem/state_to_elements.h>

namespace {

constexpr const char* program = "carry";

constexpr const char* state_meanings[] = {"rx", "ry", "rz", "vx", "vy", "vz", "mu"};
constexpr const char* element_meanings[] = {"a", "e", "i", "lan", "w", "m", "mu"};

}  // namespace

int main() {
    using namespace twobody;

    static Deck state_deck;
    static Deck element_deck;
    state_deck.layout = DeckLayout{state_meanings, 7};
    element_deck.layout = DeckLayout{element_meanings, 7};

    // The state deck, into elements.
    DeckOpen opened = open_input_deck(state_deck);
    if (opened != DeckOpen::opened) {
        return report_deck_open(program, state_deck, opened);
    }
    StateVector state{};
    double mu = 0.0;
    read_three_reals(state_deck, state.rx, state.ry, state.rz);
    read_three_reals(state_deck, state.vx, state.vy, state.vz);
    read_real(state_deck, mu);
    if (deck_failed(state_deck)) {
        return report_deck_fault(program, state_deck);
    }
    OrbitalElements elements{};
    DerivedQuantities derived{};
    clear_arithmetic_faults();
    state_to_elements(state, mu, elements, derived);
    int faults = raised_arithmetic_faults();
    if (faults != 0) {
        return report_arithmetic_fault(program, "the elements", faults);
    }
    print_three_reals(elements.a, elements.e, elements.i);
    print_three_reals(elements.lan, elements.w, elements.m);

    // The element deck, angles in degrees, into a state.
    opened = open_input_deck(element_deck);
    if (opened != DeckOpen::opened) {
        return report_deck_open(program, element_deck, opened);
    }
    read_three_reals(element_deck, elements.a, elements.e, elements.i);
    read_three_reals(element_deck, elements.lan, elements.w, elements.m);
    read_real(element_deck, mu);
    if (deck_failed(element_deck)) {
        return report_deck_fault(program, element_deck);
    }
    clear_arithmetic_faults();
    const int status = elements_to_state_degrees(elements, mu, state);
    faults = raised_arithmetic_faults();
    if (status != 0 || faults != 0) {
        return report_arithmetic_fault(program, "the state", faults);
    }
    print_three_reals(state.rx, state.ry, state.rz);
    print_three_reals(state.vx, state.vy, state.vz);

    // The anomaly program's built-in conversion.
    clear_arithmetic_faults();
    const double true_anomaly = convert_anomaly(302.4241917, 6.769996759e-05, 1);
    faults = raised_arithmetic_faults();
    if (faults != 0) {
        return report_arithmetic_fault(program, "the true anomaly", faults);
    }
    print_real(true_anomaly);
    return finish_output(program);
}
