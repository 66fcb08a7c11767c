// elements_to_state on arbitrary finite elements (angles in radians) and mu:
// it returns; it refuses exactly what it must refuse (e of 1 or more, a of 0
// or less) and then leaves the state as it was; and an accepted set gives a
// finite state unless an arithmetic fault was raised.
#include <cfenv>
#include <cmath>
#include <initializer_list>
#include <cstring>

#include "elem2rv/elements_to_state.h"
#include "fuzz/fuzz_support.h"

namespace {

using twobody::fuzz::property_broken;

bool finite(const twobody::StateVector& s) {
    return std::isfinite(s.rx) && std::isfinite(s.ry) && std::isfinite(s.rz) && std::isfinite(s.vx) &&
           std::isfinite(s.vy) && std::isfinite(s.vz);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::Bytes bytes{data, size};
    twobody::OrbitalElements el{};
    double mu = 0.0;
    for (double* value : {&el.a, &el.e, &el.i, &el.lan, &el.w, &el.m, &mu}) {
        if (!twobody::fuzz::take_finite(bytes, *value)) {
            return 0;
        }
    }

    constexpr twobody::StateVector untouched{-1.5, 2.5, -3.5, 4.5, -5.5, 6.5};
    twobody::StateVector state = untouched;
    std::feclearexcept(FE_ALL_EXCEPT);
    const int status = twobody::elements_to_state(el, mu, state);
    const int faults = twobody::fuzz::arithmetic_flags();

    if (status != 0 && status != -1) {
        property_broken("status %d", status);
    }
    if (!(el.e < 1.0 && el.a > 0.0) && status != -1) {
        property_broken("a = %a, e = %a is not elliptic but was accepted", el.a, el.e);
    }
    if (status == -1 && std::memcmp(&state, &untouched, sizeof state) != 0) {
        property_broken("refused a = %a, e = %a, but the state was written", el.a, el.e);
    }
    if (status == 0 && faults == 0 && !finite(state)) {
        property_broken("accepted with no arithmetic fault, but the state is not finite (a %a e %a i %a lan %a "
                        "w %a m %a mu %a)",
                        el.a, el.e, el.i, el.lan, el.w, el.m, mu);
    }
    return 0;
}
