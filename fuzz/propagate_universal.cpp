// propagate_universal on arbitrary finite states, times of flight, mu and
// starting estimates: it returns (its loops are bounded), and when it says
// the time equation is solved and raises no arithmetic fault, the state it
// gives and the psi it writes back are finite. When it gives up, it writes
// back nothing. With t = 0 it gives back the initial state. Advanced in
// place (the output the input's own state), it gives the same bits.
#include <cfenv>
#include <cmath>
#include <initializer_list>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "propagate/propagate_universal.h"

namespace {

using twobody::fuzz::property_broken;


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::Bytes bytes{data, size};
    twobody::PropagationInput input{};
    twobody::StateVector& s = input.state;
    if (!twobody::fuzz::take_finite_values(bytes,
                                           {&s.rx, &s.ry, &s.rz, &s.vx, &s.vy, &s.vz, &input.t, &input.mu, &input.psi})) {
        return 0;
    }
    const twobody::PropagationInput before = input;

    std::feclearexcept(FE_ALL_EXCEPT);
    // Starting from the input state, an output left unwritten is as one
    // advanced in place and left unwritten.
    twobody::StateVector output = before.state;
    const bool solved = twobody::propagate_universal(input, output);
    const int faults = twobody::fuzz::arithmetic_flags();

    if (std::memcmp(&input.state, &before.state, sizeof input.state) != 0 || input.t != before.t ||
        input.mu != before.mu) {
        property_broken("propagate_universal changed its input state, t or mu");
    }
    if (solved && faults == 0 && (!twobody::is_finite(output) || !std::isfinite(input.psi))) {
        property_broken("solved with no arithmetic fault, but the state or psi is not finite "
                        "(r = %a %a %a, v = %a %a %a, t = %a, mu = %a, psi = %a)",
                        s.rx, s.ry, s.rz, s.vx, s.vy, s.vz, before.t, before.mu, before.psi);
    }
    if (!solved && std::memcmp(&input.psi, &before.psi, sizeof input.psi) != 0) {
        property_broken("unsolved, but psi was written back (t = %a, psi = %a)", before.t, before.psi);
    }
    // In place, the same bits as into a separate output, the same psi, the
    // same faults.
    twobody::PropagationInput in_place = before;
    std::feclearexcept(FE_ALL_EXCEPT);
    const bool solved_in_place = twobody::propagate_universal(in_place, in_place.state);
    if (solved_in_place != solved || twobody::fuzz::arithmetic_flags() != faults ||
        std::memcmp(&in_place.psi, &input.psi, sizeof input.psi) != 0 ||
        std::memcmp(&in_place.state, &output, sizeof output) != 0) {
        property_broken("advanced in place, a state other than that of a separate output "
                        "(r = %a %a %a, v = %a %a %a, t = %a, mu = %a, psi = %a)",
                        s.rx, s.ry, s.rz, s.vx, s.vy, s.vz, before.t, before.mu, before.psi);
    }
    if (solved && faults == 0 && before.t == 0.0 &&
        (output.rx != s.rx || output.ry != s.ry || output.rz != s.rz || output.vx != s.vx ||
         output.vy != s.vy || output.vz != s.vz)) {
        property_broken("t = 0 does not give back the initial state");
    }
    return 0;
}
