// Kepler's equation of every conic, conic_anomaly_of_mean, on arbitrary
// finite mean anomalies and eccentricities of 0 and above (e exactly 1, or
// within a few units of the last place of 1, by the last byte): it gives a
// finite root, odd in the mean anomaly, which solves the equation, as
// mean_anomaly_of_conic evaluates it, to within the rounding of the
// residual: a few units in the last place of the mean anomaly and of the
// slope times the root.
#include <cfloat>
#include <cmath>

#include "conics/conic_anomaly.h"
#include "fuzz/fuzz_support.h"

namespace {

using twobody::fuzz::property_broken;

constexpr double residual_units = 64.0;
constexpr double two_pi = 6.283185307179586;

// The rate of the mean anomaly with the anomaly x of the conic of e.
double slope(double x, double e) {
    switch (twobody::conic_kind(e)) {
    case twobody::ConicKind::ellipse: return 1.0 + e;
    case twobody::ConicKind::parabola: return 1.0 + x * x;
    case twobody::ConicKind::hyperbola: return e * std::cosh(x);
    }
    return 1.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::Bytes bytes{data, size};
    double mean = 0.0;
    double e_raw = 0.0;
    if (!twobody::fuzz::take_finite_values(bytes, {&mean, &e_raw})) {
        return 0;
    }
    // e from the bits given, or next to 1 on either side, or 1 itself.
    const int near_one = static_cast<int>(twobody::fuzz::take_byte(bytes) % 16) - 8;
    double e = std::fabs(twobody::fuzz::folded(e_raw, -40, 54));
    if (near_one != -8) {
        e = 1.0;
        for (int k = 0; k < near_one; ++k) e = std::nextafter(e, 2.0);
        for (int k = 0; k > near_one; --k) e = std::nextafter(e, 0.0);
    }

    const twobody::ConicValue root = twobody::conic_anomaly_of_mean(mean, e);
    if (root.notice != twobody::ConicNotice::none || !std::isfinite(root.value)) {
        property_broken("no root (notice %d, %a) for mean %a, e %a", static_cast<int>(root.notice), root.value,
                        mean, e);
    }
    const twobody::ConicValue negated = twobody::conic_anomaly_of_mean(-mean, e);
    if (!(negated.value == -root.value)) {
        property_broken("the root of -mean %a is %a, not %a (e %a)", mean, negated.value, -root.value, e);
    }
    const double solved = twobody::conic_kind(e) == twobody::ConicKind::ellipse ? std::remainder(mean, two_pi) : mean;
    const twobody::ConicValue back = twobody::mean_anomaly_of_conic(root.value, e);
    if (back.notice == twobody::ConicNotice::not_finite) {
        return 0;  // a root whose mean anomaly overflows when evaluated again
    }
    // Denormal values round to units of the smallest one.
    const double rate = slope(root.value, e);
    const double allowed = residual_units * DBL_EPSILON * (std::fabs(solved) + std::fabs(root.value) * rate) +
                           residual_units * DBL_TRUE_MIN * (1.0 + rate);
    if (!(std::fabs(back.value - solved) <= allowed)) {
        property_broken("the root %.17g of mean %.17g leaves a residual of %g, beyond %g (e %.17g)", root.value,
                        solved, back.value - solved, allowed, e);
    }
    return 0;
}
