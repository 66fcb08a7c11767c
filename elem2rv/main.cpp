// elem2rv: reads the classical elements of an elliptic orbit and mu from a
// deck, and prints the position and velocity, or refuses an orbit that is not
// elliptic.
#include <cstdio>

#include "common/arithmetic_faults.h"
#include "common/deck.h"
#include "common/messages.h"
#include "common/real_field.h"
#include "common/records.h"
#include "common/report.h"
#include "elem2rv/elements_to_state.h"

namespace {

constexpr const char* program = "elem2rv";

constexpr const char* deck_meanings[] = {
    "semi-major axis", "eccentricity", "inclination", "longitude of the ascending node",
    "argument of perigee", "mean anomaly", "mu"};

}  // namespace

int main() {
    using namespace twobody;

    // The deck: a, e, i; lan, w, m (angles in degrees); mu.
    OrbitalElements elements{};
    double mu = 0.0;
    if (!read_program_deck(program, deck_layout(deck_meanings), [&](Deck& deck) {
            read_elements(deck, elements);
            read_real(deck, mu);
        })) {
        return failure_status;
    }

    // Echo, the angles in degrees as read.
    std::fputs("Input elements (a,e,i,lan,w,m): \n", stdout);
    print_elements(elements);
    print_labelled_real("Input mu: ", mu, "\n");

    // The conversion takes the angles in degrees, as the deck gives them.
    StateVector state{};
    clear_arithmetic_faults();
    const int status = elements_to_state_degrees(elements, mu, state);
    const int faults = raised_arithmetic_faults();
    if (status == -1) {
        // A refusal is the program's verdict on the input, not an error.
        std::printf("%s\n", message_text(Message::not_elliptic_notice));
        return finish_output(program);
    }
    if (faults != 0 || !is_finite(state)) {
        return report_arithmetic_fault(program, "the state", faults);
    }

    std::fputs("Output pos/vel: \n", stdout);
    print_state(state);
    return finish_output(program);
}
