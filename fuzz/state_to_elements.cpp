// state_to_elements on arbitrary finite states and mu: it returns, and every
// element and derived quantity is finite unless an arithmetic fault was
// raised; where they are finite, e is 0 or more, i lies in [0, 180] and lan, w
// and the true and eccentric anomalies in [0, 360].
#include <cfenv>
#include <cmath>
#include <initializer_list>

#include "fuzz/fuzz_support.h"
#include "rv2elem/state_to_elements.h"

namespace {

using twobody::fuzz::property_broken;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::Bytes bytes{data, size};
    twobody::StateVector s{};
    double mu = 0.0;
    if (!twobody::fuzz::take_finite_values(bytes, {&s.rx, &s.ry, &s.rz, &s.vx, &s.vy, &s.vz, &mu})) {
        return 0;
    }

    std::feclearexcept(FE_ALL_EXCEPT);
    twobody::OrbitalElements el{};
    twobody::DerivedQuantities dq{};
    twobody::state_to_elements(s, mu, el, dq);
    if (twobody::fuzz::arithmetic_flags() != 0) {
        return 0;
    }

    const double results[] = {el.a,         el.e,          el.i,
                              el.lan,       el.w,          el.m,
                              dq.true_anom, dq.eccen_anom, dq.semi_latus_rectum,
                              dq.period};
    for (const double result : results) {
        if (!std::isfinite(result)) {
            property_broken("no arithmetic fault, but a result is not finite: a %a e %a i %a lan %a w %a m %a "
                            "nu %a E %a p %a period %a (r = %a %a %a, v = %a %a %a, mu = %a)",
                            el.a, el.e, el.i, el.lan, el.w, el.m, dq.true_anom, dq.eccen_anom,
                            dq.semi_latus_rectum, dq.period, s.rx, s.ry, s.rz, s.vx, s.vy, s.vz, mu);
        }
    }
    const bool in_range = el.e >= 0.0 && el.i >= 0.0 && el.i <= 180.0 && el.lan >= 0.0 && el.lan <= 360.0 &&
                          el.w >= 0.0 && el.w <= 360.0 && dq.true_anom >= 0.0 && dq.true_anom <= 360.0 &&
                          dq.eccen_anom >= 0.0 && dq.eccen_anom <= 360.0;
    if (!in_range) {
        property_broken("an element out of its range: e %a i %a lan %a w %a nu %a E %a (r = %a %a %a, "
                        "v = %a %a %a, mu = %a)",
                        el.e, el.i, el.lan, el.w, dq.true_anom, dq.eccen_anom, s.rx, s.ry, s.rz, s.vx, s.vy,
                        s.vz, mu);
    }
    return 0;
}
