// The state of any conic's elements (conic_elements_to_state) and the time
// from periapsis of a state (time_from_periapsis), on arbitrary finite
// inputs of moderate size. A state given is finite, never inside the
// periapsis, and has the angular momentum sqrt(mu p) of its elements; a time
// from periapsis is finite, has the sign of r . v (below 0 approaching the
// periapsis, above 0 leaving it) and on an ellipse lies within half a
// period.
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "common/cross_product.h"
#include "conics/conic_state.h"
#include "conics/periapsis_time.h"
#include "fuzz/fuzz_support.h"

namespace {

using twobody::fuzz::property_broken;
using twobody::fuzz::folded;

constexpr double tolerance = 1e-12;
constexpr double pi = 3.141592653589793;

double length(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

void check_elements(const twobody::ConicElements& el, twobody::ConicPosition kind, double value) {
    twobody::StateVector s{};
    if (twobody::conic_elements_to_state(el, kind, value, 1.0, s) != twobody::ConicNotice::none) {
        return;
    }
    if (!twobody::is_finite(s)) {
        property_broken("a state that is not finite (e %a, a %a, p %a, value %a)", el.e, el.a, el.p, value);
    }
    const double p = el.e == 1.0 ? el.p : el.a * (1.0 - el.e) * (1.0 + el.e);
    const double rp = p / (1.0 + el.e);
    const double r = length(s.rx, s.ry, s.rz);
    if (r < rp * (1.0 - tolerance)) {
        property_broken("r = %.17g inside the periapsis %.17g (e %.17g, a %.17g, value %.17g)", r, rp, el.e, el.a,
                        value);
    }
    // r x v of the state cancels by r v / h far out, where r and v near
    // the same line: its rounding is allowed for.
    const twobody::CrossProduct<double> h_vector = twobody::plain_angular_momentum(s);
    const double h = length(h_vector.x, h_vector.y, h_vector.z);
    const double expected = std::sqrt(p);
    const double rounding = 64.0 * DBL_EPSILON * r * length(s.vx, s.vy, s.vz);
    if (std::isfinite(h) && !(std::fabs(h - expected) <= tolerance * expected + rounding)) {
        property_broken("h = %.17g, not sqrt(mu p) = %.17g (e %.17g, a %.17g, value %.17g)", h, expected, el.e, el.a,
                        value);
    }
}

void check_time(const twobody::StateVector& s) {
    twobody::PeriapsisTime at{};
    if (twobody::time_from_periapsis(s, 1.0, at) != twobody::ConicNotice::none) {
        return;
    }
    if (!std::isfinite(at.t) || !std::isfinite(at.t_error)) {
        property_broken("a time %a, error %a that is not finite", at.t, at.t_error);
    }
    const double sigma = s.rx * s.vx + s.ry * s.vy + s.rz * s.vz;
    if ((sigma > 0.0 && at.t < -at.t_error) || (sigma < 0.0 && at.t > at.t_error)) {
        property_broken("t = %.17g against r . v = %.17g", at.t, sigma);
    }
    if (at.kind == twobody::ConicKind::ellipse) {
        const double r = length(s.rx, s.ry, s.rz);
        const double v2 = s.vx * s.vx + s.vy * s.vy + s.vz * s.vz;
        const double a = 1.0 / (2.0 / r - v2);
        const double half_period = pi * std::sqrt(a * a * a);
        if (a > 0.0 && std::isfinite(half_period) && std::fabs(at.t) > half_period * (1.0 + 1e-9) + at.t_error) {
            property_broken("t = %.17g beyond half a period %.17g", at.t, half_period);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::Bytes bytes{data, size};
    double v[6] = {};
    if (!twobody::fuzz::take_finite_values(bytes, v)) {
        return 0;
    }
    const std::uint8_t choice = twobody::fuzz::take_byte(bytes);

    // Elements: e and the size moderate, e = 1 by the choice byte.
    const double e = choice & 1 ? 1.0 : std::fabs(folded(v[0], -20, 34));
    const double scale = std::fabs(folded(v[1], -10, 20));
    const twobody::ConicElements el{e < 1.0 ? scale : -scale, scale, e, v[2], v[3], v[4]};
    const auto kind = static_cast<twobody::ConicPosition>((choice >> 1) % 3);
    check_elements(el, kind, folded(v[5], -30, 40));

    // A state of moderate size.
    check_time(twobody::StateVector{folded(v[0], -8, 16), folded(v[1], -8, 16), folded(v[2], -8, 16),
                                    folded(v[3], -8, 16), folded(v[4], -8, 16), folded(v[5], -8, 16)});
    return 0;
}
