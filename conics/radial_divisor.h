// The divisor of the distance at a true anomaly, 1 + e cos nu, and whether
// it stands clear of 0 by more than its rounding: the test of a parabola's
// or hyperbola's asymptotes that the conics routines share.
#pragma once

#include <cfloat>
#include <cmath>

namespace twobody {

// 1 + e cos nu of a true anomaly nu, in the terms the state is formed of.
struct RadialDivisor {
    double cos_nu;           // cos nu = (cos(nu/2) - sin(nu/2)) (cos(nu/2) + sin(nu/2))
    double sin_nu;           // sin nu = 2 sin(nu/2) cos(nu/2)
    double twice_cos2_half;  // 2 cos^2(nu/2) = 1 + cos nu
    double value;            // 1 + e cos nu = 2 cos^2(nu/2) + (e - 1) cos nu
    double rounding;         // the most value may be off by, from the rounding of nu and its own
};

// The divisor 1 + e cos nu of a true anomaly, with the terms it is formed
// of and the most rounding may move it by.
//
// Inputs: nu, the true anomaly (radians, as given); e, the eccentricity, 0
// or above; sin_half and cos_half, the sine and cosine of nu/2.
// Returns the divisor (see RadialDivisor), a pure number.
// Failure: none; a NaN among the inputs gives NaN terms.
// Notes:
// 1. The rounding bounds two things: the evaluation, within 4 units in the
//    last place of each of its two terms (sin and cos within one unit, the
//    products and sums one half unit each, (e - 1) cos nu counted twice for
//    the cancellation in cos nu); and a change of nu by two units in its
//    last place (the rounding of an angle turned from degrees to radians,
//    or of its remainder of a turn), which moves 1 + e cos nu by
//    e |sin nu| dnu, plus e dnu^2 for the curve.
inline RadialDivisor radial_divisor(double nu, double e, double sin_half, double cos_half) {
    // The terms.
    const double cos_nu = (cos_half - sin_half) * (cos_half + sin_half);
    const double sin_nu = 2.0 * sin_half * cos_half;
    const double e_less_1 = e - 1.0;
    const double twice_cos2_half = 2.0 * cos_half * cos_half;
    const double value = twice_cos2_half + e_less_1 * cos_nu;

    // What rounding allows of it.
    const double dnu = 2.0 * DBL_EPSILON * std::fabs(nu);
    const double evaluation = 4.0 * DBL_EPSILON * (twice_cos2_half + 2.0 * std::fabs(e_less_1));
    const double angle = e * dnu * (std::fabs(sin_nu) + dnu);
    return RadialDivisor{cos_nu, sin_nu, twice_cos2_half, value, evaluation + angle};
}

// Whether the conic of eccentricity e reaches the true anomaly of d.
//
// Inputs: d, from radial_divisor; e, the eccentricity it was formed with.
// Returns true, for an open conic (e of 1 or above), when 1 + e cos nu lies
// above 0 by more than its rounding; for an ellipse, when it lies above 0.
// Failure: none; a NaN divisor gives false.
// Notes:
// 1. Where an open conic does not reach it, the point lies beyond the
//    asymptotes, on them, or so near them that the last digits of nu decide
//    on which side, and the distance p / (1 + e cos nu) carries no digit
//    that the input determines.
// 2. An ellipse reaches every true anomaly: for it only a value above 0 is
//    asked, which rounding alone cannot take from it.
inline bool reaches_true_anomaly(const RadialDivisor& d, double e) {
    return d.value > (e < 1.0 ? 0.0 : d.rounding);
}

}  // namespace twobody
