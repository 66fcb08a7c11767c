#include "conics/conic_anomaly.h"

#include <cfloat>
#include <cmath>

#include "common/kepler_equation.h"
#include "common/records.h"
#include "conics/radial_divisor.h"
#include "elem2rv/solve_kepler.h"

namespace twobody {

namespace {

// Below this |F| (and for e below 2) sinh F - F is summed from its series.
constexpr double series_anomaly = 1.0;
// At and beyond this e, e sinh F - F loses no digits to cancellation.
constexpr double uncancelled_eccentricity = 2.0;
// The residual of Kepler's equation rounds to within this many units in
// the last place of the mean anomaly.
constexpr double residual_rounding = 2.0 * DBL_EPSILON;
// A Halley step shorter than this part of F leaves the root settled.
constexpr double settled_step = 1e-6;
// The bracketed solve gives up after this many steps; bisection alone
// narrows any bracket of doubles to one spacing in fewer.
constexpr int bracket_step_limit = 2200;

// The coefficients 1/(2k + 1)! of the series sinh x - x = x^3/3! + x^5/5!
// + ... (and, with alternating signs, x - sin x), highest first; for |x| < 1
// the terms left out are below 1e-19 of the sum.
constexpr double factorial(int n) {
    return n <= 1 ? 1.0 : n * factorial(n - 1);
}
constexpr double sinh_series_coefficients[] = {
    1.0 / factorial(21), 1.0 / factorial(19), 1.0 / factorial(17), 1.0 / factorial(15),
    1.0 / factorial(13), 1.0 / factorial(11), 1.0 / factorial(9),  1.0 / factorial(7),
    1.0 / factorial(5),  1.0 / factorial(3)};

ConicValue value(double x) {
    return ConicValue{x, std::isfinite(x) ? ConicNotice::none : ConicNotice::not_finite};
}

ConicValue notice(ConicNotice n) {
    return ConicValue{0.0, n};
}

// The angle x brought into [-pi, pi] by its exact remainder of 2 pi.
double within_half_turn(double x) {
    return std::remainder(x, two_pi);
}

// From this |w| on sqrt(w^2 + 1) rounds to |w| (2^27).
constexpr double cardano_doubling = 134217728.0;
// The largest |E| the programs' Kepler's equation takes the sine of.
constexpr double shared_sine_limit = 2147483648.0;
// Below this e the elliptic mean anomaly E - e sin E loses no digits to
// cancellation.
constexpr double cancelling_eccentricity = 0.5;
// Newton steps that polish the ellipse's root with the residual that keeps
// its digits near e = 1; the root they start from is within a few digits.
constexpr int polishing_steps = 4;

// sinh x - x (sign 1) or x - sin x (sign -1), without cancellation for
// small x: x^3 (1/3! + s x^2 (1/5! + s x^2 (...))).
double series_less_argument(double x, double sign) {
    const double x2 = sign * (x * x);
    double sum = 0.0;
    for (const double coefficient : sinh_series_coefficients) {
        sum = sum * x2 + coefficient;
    }
    return x * (x * x) * sum;
}

// The hyperbolic mean anomaly e sinh F - F = (e - 1) sinh F + (sinh F - F)
// of F and its sinh.
double hyperbolic_mean_of(double F, double sinh_F, double e) {
    if (e >= uncancelled_eccentricity || std::fabs(F) >= series_anomaly) {
        return e * sinh_F - F;
    }
    const double e_less_1 = e - 1.0;
    return e_less_1 * sinh_F + series_less_argument(F, 1.0);
}

double hyperbolic_mean(double F, double e) {
    return hyperbolic_mean_of(F, std::sinh(F), e);
}

// The elliptic mean anomaly E - e sin E: Kepler's equation as the programs
// evaluate it, or near e = 1 and periapsis (1 - e) sin E + (E - sin E).
// Beyond 2^31 radians the programs' sine is a total loss, which they print;
// the standard sine reduces such an E exactly and prints nothing.
double elliptic_mean(double E, double e) {
    if (std::fabs(E) > shared_sine_limit) {
        return E - e * std::sin(E);
    }
    if (e < cancelling_eccentricity || std::fabs(E) >= series_anomaly) {
        return mean_anomaly_of_eccentric(E, e);
    }
    const double one_less_e = 1.0 - e;
    return one_less_e * std::sin(E) + series_less_argument(E, -1.0);
}

// Its derivative 1 - e cos E = (1 - e) cos E + 2 sin^2(E/2).
double elliptic_mean_slope(double E, double e) {
    const double half_sin = std::sin(0.5 * E);
    const double one_less_e = 1.0 - e;
    return one_less_e * std::cos(E) + 2.0 * half_sin * half_sin;
}

// Barker's cubic D^3 + 3 D = 3 B in closed form. With w = 3 B / 2 and
// D = 2 sinh theta it is 2 sinh 3 theta = 3 B, D = 2 sinh(asinh(w) / 3),
// which keeps its digits for |w| < 1; beyond, asinh's rounding grows with
// its size, and Cardano's form D = c - 1/c with c = cbrt(w + sqrt(w^2 + 1))
// (its other cube root is -1/c, without cancellation) does not lose them.
double parabolic_anomaly_of_mean(double B) {
    const double w = 1.5 * B;
    const double size = std::fabs(w);
    if (size < 1.0) {
        return 2.0 * std::sinh(std::asinh(w) / 3.0);
    }
    // Beyond 2^27, sqrt(w^2 + 1) rounds to |w|, and w + sqrt(w^2 + 1) to
    // 3 |B|, which (as w itself) may overflow: its cube root is taken in two.
    const double c = size < cardano_doubling ? std::cbrt(size + std::sqrt(size * size + 1.0))
                                             : std::cbrt(3.0) * std::cbrt(std::fabs(B));
    return std::copysign(c - 1.0 / c, B);
}

// Kepler's equation of the ellipse, solved as elem2rv solves it for M
// within half a turn, then where its residual cancels (near e = 1 and
// periapsis) polished by Newton steps on the residual that does not.
double eccentric_anomaly_of_mean(double M, double e) {
    const double M_in_turn = within_half_turn(M);
    const double M_deg = M_in_turn * radians_to_degrees;
    double E = eccentric_anomaly_degrees(M_deg, e) * degrees_to_radians;
    if (e < cancelling_eccentricity || std::fabs(E) >= series_anomaly) {
        return E;
    }
    for (int step = 0; step < polishing_steps; ++step) {
        const double f = elliptic_mean(E, e) - M_in_turn;
        const double change = f / elliptic_mean_slope(E, e);
        if (!std::isfinite(change)) {
            break;
        }
        E = E - change;
        if (std::fabs(change) <= std::nextafter(std::fabs(E), INFINITY) - std::fabs(E)) {
            break;
        }
    }
    return E;
}

bool bad_eccentricity(double e) {
    return !(e >= 0.0);
}

// The notice that the arguments of a conversion give before it is made:
// bad_eccentricity for an e not at or above 0, not_finite for an angle x
// or an e that is infinite or NaN, else none.
ConicNotice argument_notice(double x, double e) {
    if (bad_eccentricity(e)) {
        return ConicNotice::bad_eccentricity;
    }
    if (!std::isfinite(x) || !std::isfinite(e)) {
        return ConicNotice::not_finite;
    }
    return ConicNotice::none;
}

// The root of the cubic (e - 1) F + e F^3/6 = N, in closed form: with
// F^3 + p F = q, p = 6 (e - 1)/e and q = 6 N/e, F = 2 sqrt(p/3) sinh(theta)
// gives 2 (p/3)^(3/2) sinh(3 theta) = q, as Barker's cubic.
double cubic_root(double n, double e) {
    const double third_p = 2.0 * (e - 1.0) / e;
    const double root_third_p = std::sqrt(third_p);
    const double theta = std::asinh(3.0 * n / (e * third_p * root_third_p)) / 3.0;
    return 2.0 * root_third_p * std::sinh(theta);
}

}  // namespace

const char* conic_notice_text(ConicNotice n) {
    switch (n) {
    case ConicNotice::none: return "";
    case ConicNotice::bad_eccentricity: return "the eccentricity is below 0";
    case ConicNotice::bad_size:
        return "the size does not fit the eccentricity (a above 0 for e below 1, p above 0 for "
               "e = 1, a below 0 for e above 1)";
    case ConicNotice::bad_mu: return "mu is not above 0";
    case ConicNotice::beyond_asymptote: return "the true anomaly lies beyond the asymptotes of the orbit";
    case ConicNotice::no_periapsis: return "the orbit has no periapsis (circular, radial or at the centre)";
    case ConicNotice::not_finite: return "an input is not finite or a result is beyond the doubles";
    }
    return "";
}

ConicKind conic_kind(double e) {
    if (e < 1.0) {
        return ConicKind::ellipse;
    }
    return e == 1.0 ? ConicKind::parabola : ConicKind::hyperbola;
}

ConicValue conic_anomaly_of_true(double nu, double e) {
    if (const ConicNotice n = argument_notice(nu, e); n != ConicNotice::none) {
        return notice(n);
    }
    // Half the true anomaly, within a quarter turn; on an open conic it is
    // reached only clear of the asymptotes by more than rounding.
    const double half = 0.5 * within_half_turn(nu);
    const double sin_half = std::sin(half);
    const double cos_half = std::cos(half);
    if (!reaches_true_anomaly(radial_divisor(nu, e, sin_half, cos_half), e)) {
        return notice(ConicNotice::beyond_asymptote);
    }
    switch (conic_kind(e)) {
    case ConicKind::ellipse: {
        const double root_minus = std::sqrt(1.0 - e);
        const double root_plus = std::sqrt(1.0 + e);
        return value(2.0 * std::atan2(root_minus * sin_half, root_plus * cos_half));
    }
    case ConicKind::parabola: return value(sin_half / cos_half);
    case ConicKind::hyperbola: {
        const double root_minus = std::sqrt(e - 1.0);
        const double root_plus = std::sqrt(e + 1.0);
        const double tanh_half = (root_minus * sin_half) / (root_plus * cos_half);
        if (!(std::fabs(tanh_half) < 1.0)) {
            return notice(ConicNotice::beyond_asymptote);
        }
        return value(2.0 * std::atanh(tanh_half));
    }
    }
    return notice(ConicNotice::bad_eccentricity);
}

ConicValue true_anomaly_of_conic(double x, double e) {
    if (const ConicNotice n = argument_notice(x, e); n != ConicNotice::none) {
        return notice(n);
    }
    switch (conic_kind(e)) {
    case ConicKind::ellipse: {
        const double half = 0.5 * within_half_turn(x);
        const double root_minus = std::sqrt(1.0 - e);
        const double root_plus = std::sqrt(1.0 + e);
        return value(2.0 * std::atan2(root_plus * std::sin(half), root_minus * std::cos(half)));
    }
    case ConicKind::parabola: return value(2.0 * std::atan(x));
    case ConicKind::hyperbola: {
        const double root_minus = std::sqrt(e - 1.0);
        const double root_plus = std::sqrt(e + 1.0);
        return value(2.0 * std::atan2(root_plus * std::tanh(0.5 * x), root_minus));
    }
    }
    return notice(ConicNotice::bad_eccentricity);
}

ConicValue mean_anomaly_of_conic(double x, double e) {
    if (const ConicNotice n = argument_notice(x, e); n != ConicNotice::none) {
        return notice(n);
    }
    switch (conic_kind(e)) {
    case ConicKind::ellipse: return value(elliptic_mean(x, e));
    case ConicKind::parabola: return value(x + x * x * x / 3.0);
    case ConicKind::hyperbola: return value(hyperbolic_mean(x, e));
    }
    return notice(ConicNotice::bad_eccentricity);
}

ConicValue conic_anomaly_of_mean(double mean, double e) {
    if (const ConicNotice n = argument_notice(mean, e); n != ConicNotice::none) {
        return notice(n);
    }
    switch (conic_kind(e)) {
    case ConicKind::ellipse: return value(eccentric_anomaly_of_mean(mean, e));
    case ConicKind::parabola: return value(parabolic_anomaly_of_mean(mean));
    case ConicKind::hyperbola: return value(hyperbolic_anomaly_of_mean(mean, e));
    }
    return notice(ConicNotice::bad_eccentricity);
}

double hyperbolic_anomaly_of_mean(double N, double e) {
    // The root of -N is the negated root of N.
    const double n = std::fabs(N);
    if (n == 0.0 || !std::isfinite(n)) {
        return N;
    }

    // The bracket: 0 below, and above the root of the cubic (e - 1) F +
    // e F^3/6 = N (e sinh F - F is at least that), or from e = 2 on
    // asinh(N / (e - 1)) (from sinh F >= F), tightened by one step of
    // F = asinh((N + F)/e), which maps an upper bound to one; where those
    // overflow, sinh F - F >= F^3/6 bounds it still. The cubic starts the
    // steps within O(F^5) of the root near periapsis, the tightened bound
    // within O(F e^-F) far out.
    // So near periapsis that e F^3/6 is below the rounding of (e - 1) F,
    // the root is N / (e - 1) (denormal ones included, which the steps
    // would round).
    const double e_less_1 = e - 1.0;
    const double linear_root = n / e_less_1;
    if (e * (linear_root * linear_root) < DBL_EPSILON * e_less_1) {
        return std::copysign(linear_root, N);
    }
    const double near_bound = e >= uncancelled_eccentricity ? std::asinh(n / e_less_1) : cubic_root(n, e);
    const double loose_high = std::isfinite(near_bound) ? near_bound : std::cbrt(6.0) * std::cbrt(n);
    double low = 0.0;
    double high = std::fmin(loose_high, std::asinh((n + loose_high) / e));
    if (!(high > low)) {
        return std::copysign(high, N);
    }

    // Halley steps from the top of the bracket; each iterate narrows the
    // bracket by the sign of its residual, and a step that would leave it
    // is replaced by its midpoint. The residual and its two derivatives come
    // from one expm1: with u = e^F - 1, sinh F = u (u + 2) / (2 (u + 1)) and
    // cosh F - 1 = u^2 / (2 (u + 1)), without cancellation for F >= 0.
    double F = high;
    for (int step = 0; step < bracket_step_limit; ++step) {
        const double u = std::expm1(F);
        const double twice_exp = 2.0 * (u + 1.0);
        const double sinh_F = u * (u + 2.0) / twice_exp;
        const double cosh_less_1 = u * u / twice_exp;
        const double f = hyperbolic_mean_of(F, sinh_F, e) - n;
        const double slope = e_less_1 * (1.0 + cosh_less_1) + cosh_less_1;
        // Rounding leaves the residual a few units in the last place of N
        // and of the slope times F.
        if (std::fabs(f) <= residual_rounding * (n + slope * F)) {
            break;
        }
        if (f > 0.0) {
            high = F;
        } else {
            low = F;
        }
        const double curvature = e * sinh_F;
        const double halley = F - 2.0 * f * slope / (2.0 * slope * slope - f * curvature);
        if (low < halley && halley < high) {
            // Halley's steps converge cubically: once a step moves F by
            // less than settled_step of itself, the next would move it by
            // less than its last place.
            const bool settled = std::fabs(halley - F) < settled_step * F;
            F = halley;
            if (settled) {
                break;
            }
        } else {
            const double middle = 0.5 * (low + high);
            if (middle <= low || middle >= high) {
                break;
            }
            F = middle;
        }
    }
    return std::copysign(F, N);
}

}  // namespace twobody
