#include "anomaly/convert_anomaly.h"

#include <cmath>

#include "common/fault_math.h"
#include "common/message_sink.h"
#include "common/records.h"

namespace twobody {

namespace {

// A denominator 1 -+ e cos x below this loses more than one bit of the
// cosine quotient to cancellation.
constexpr double cancelling_denominator = 0.5;

// The converted angle in [0, 2 pi] of xr in [0, 2 pi], from
// tan(y/2) = f tan(xr/2) with f = sqrt((1 + e)/(1 - e)) from the eccentric
// to the true anomaly and its inverse the other way.
double half_angle_conversion(double xr, double e, std::int16_t direction) {
    const double half = 0.5 * xr;
    const double sine = checked_sin(half);
    const double cosine = checked_cos(half);
    const double root_plus = checked_sqrt(1.0 + e);
    const double root_minus = checked_sqrt(1.0 - e);
    if (direction != 0) {
        return 2.0 * checked_atan2(root_plus * sine, root_minus * cosine);
    }
    return 2.0 * checked_atan2(root_minus * sine, root_plus * cosine);
}

}  // namespace

double convert_anomaly(double x_deg, double e, std::int16_t direction, Messages* messages) {
    const MessageCapture capture(messages);
    // An angle outside one turn is brought into [0, 360) first; the
    // remainder is exact, and angles inside the turn stay as given.
    double x = x_deg;
    if (!(x >= 0.0 && x <= full_turn_degrees)) {
        x = checked_fmod(x, full_turn_degrees);
        if (x < 0.0) {
            x = x + full_turn_degrees;
        }
    }

    // Cosine of the input angle.
    const double xr = x * degrees_to_radians;
    const double c = checked_cos(xr);

    // Cosine of the converted angle.
    const double denominator = direction != 0 ? e * c - 1.0 : e * c + 1.0;
    double q = 0.0;
    if (direction != 0) {
        q = (e - c) / denominator;
    } else {
        q = (c + e) / denominator;
    }

    // The angle in [0, pi], reflected into the input's half of the turn.
    // Near the apsides, where the arc cosine magnifies rounding, and where
    // the denominator cancels (e near 1, next to 0 degrees one way and 180
    // the other), an orbit of |e| < 1 takes the half-angle relation
    // tan(E/2) = sqrt((1 - e)/(1 + e)) tan(nu/2) instead, as atan2 of sines
    // and cosines of half the angle, which keeps the half of the turn by
    // itself.
    const bool cancels = std::fabs(q) > acos_cosine_limit || std::fabs(denominator) < cancelling_denominator;
    if (cancels && std::fabs(e) < 1.0) {
        return half_angle_conversion(xr, e, direction) * radians_to_degrees;
    }
    double r = checked_acos(q);
    if (xr > pi) {
        r = two_pi - r;
    }
    return r * radians_to_degrees;
}

}  // namespace twobody
