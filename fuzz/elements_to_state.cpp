// elements_to_state on arbitrary finite elements (angles in radians) and mu:
// it returns; it refuses what it must refuse (e of 1 or more, a of 0 or
// less) and then leaves the state as it was; and an accepted set gives a
// finite state unless an arithmetic fault was raised. For an ellipse of
// moderate size and mu (angles within 1e5 radians, well inside the range of
// sin and cos), the state lies on the orbit of the elements: its energy
// v^2 - 2 mu / r is -mu / a, and its angular momentum squared is
// mu a (1 - e^2).
//
// elements_to_state_degrees on the same numbers taken as degrees: the same
// refusals, and for such an ellipse the state lies on the orbit whatever
// the size of m; m and m + 360 k (k from the input's last bytes) give the
// same state bit for bit wherever that sum is a double.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "common/cross_product.h"
#include "elem2rv/elements_to_state.h"
#include "fuzz/fuzz_support.h"

namespace {

using twobody::fuzz::property_broken;

// Relative error allowed in the energy and angular momentum, each measured
// against the size of its terms: a fixed part, and a part for each of the
// differences that the formulas take and that an |e| near 1 makes small,
// each carrying rounding of a few units of 1: 1 - e cos E and cos E - e
// near the periapsis (their size is r / a), and 1 - e e.
constexpr double orbit_tolerance = 1e-12;
constexpr double difference_rounding = 16.0 * DBL_EPSILON;

bool moderate(double x, double low, double high) {
    return std::fabs(x) >= low && std::fabs(x) <= high;
}

// Checks that state lies on the ellipse of el under mu.
void check_on_orbit(const twobody::OrbitalElements& el, double mu, const twobody::StateVector& s) {
    const double r = std::sqrt(s.rx * s.rx + s.ry * s.ry + s.rz * s.rz);
    const double v2 = s.vx * s.vx + s.vy * s.vy + s.vz * s.vz;
    const double energy_error = std::fabs((v2 - 2.0 * mu / r) + mu / el.a) / (v2 + 2.0 * mu / r + mu / el.a);
    const twobody::CrossProduct<double> h = twobody::plain_angular_momentum(s);
    const double h2 = twobody::squared_length(h);
    const double momentum_error = std::fabs(h2 - mu * el.a * (1.0 - el.e * el.e)) / (r * r * v2);
    const double tolerance =
        orbit_tolerance + difference_rounding * (el.a / r) + difference_rounding / (1.0 - el.e * el.e);
    if (!(energy_error <= tolerance) || !(momentum_error <= tolerance)) {
        property_broken("the state is off the orbit (energy error %g, momentum error %g): a %.17g e %.17g "
                        "i %.17g lan %.17g w %.17g m %.17g mu %.17g",
                        energy_error, momentum_error, el.a, el.e, el.i, el.lan, el.w, el.m, mu);
    }
}

// Whether x + y is a double: the rounding error of the sum, by Knuth's
// TwoSum, is zero.
bool sum_is_exact(double x, double y) {
    const double s = x + y;
    const double y_part = s - x;
    const double x_part = s - y_part;
    return (x - x_part) + (y - y_part) == 0.0;
}

// The checks of the degrees entry point.
void check_degrees(const twobody::OrbitalElements& el, double mu, bool ellipse, int turns) {
    twobody::StateVector state{};
    std::feclearexcept(FE_ALL_EXCEPT);
    const int status = twobody::elements_to_state_degrees(el, mu, state);
    const int faults = twobody::fuzz::arithmetic_flags();
    if (status != ((el.e < 1.0 && el.a > 0.0 && el.e > -1.0) ? 0 : -1)) {
        property_broken("degrees: status %d for a = %a, e = %a", status, el.a, el.e);
    }
    if (status != 0 || faults != 0) {
        return;
    }
    if (ellipse) {
        check_on_orbit(el, mu, state);
    }
    const double whole_turns = 360.0 * turns;
    if (sum_is_exact(el.m, whole_turns)) {
        twobody::OrbitalElements moved = el;
        moved.m = el.m + whole_turns;
        twobody::StateVector moved_state{};
        twobody::elements_to_state_degrees(moved, mu, moved_state);
        if (std::memcmp(&state, &moved_state, sizeof state) != 0) {
            property_broken("degrees: m = %.17g and m + 360 * %d give other states (a %.17g e %.17g)",
                            el.m, turns, el.a, el.e);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::Bytes bytes{data, size};
    twobody::OrbitalElements el{};
    double mu = 0.0;
    if (!twobody::fuzz::take_finite_values(bytes, {&el.a, &el.e, &el.i, &el.lan, &el.w, &el.m, &mu})) {
        return 0;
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
    if (status == 0 && faults == 0 && !twobody::is_finite(state)) {
        property_broken("accepted with no arithmetic fault, but the state is not finite (a %a e %a i %a lan %a "
                        "w %a m %a mu %a)",
                        el.a, el.e, el.i, el.lan, el.w, el.m, mu);
    }
    const bool ellipse = el.e > -1.0 && el.e < 1.0 && moderate(el.a, 1e-50, 1e50) && mu > 0.0 &&
                         moderate(mu, 1e-50, 1e50) && std::fabs(el.i) <= 1e5 && std::fabs(el.lan) <= 1e5 &&
                         std::fabs(el.w) <= 1e5 && std::fabs(el.m) <= 1e5;
    if (status == 0 && faults == 0 && ellipse) {
        check_on_orbit(el, mu, state);
    }

    const bool ellipse_in_degrees = el.e > -1.0 && el.e < 1.0 && moderate(el.a, 1e-50, 1e50) && mu > 0.0 &&
                                    moderate(mu, 1e-50, 1e50) && std::fabs(el.i) <= 1e5 &&
                                    std::fabs(el.lan) <= 1e5 && std::fabs(el.w) <= 1e5;
    const int turns = static_cast<std::int8_t>(twobody::fuzz::take_byte(bytes)) * 1000 + 1;
    check_degrees(el, mu, ellipse_in_degrees, turns);
    return 0;
}
