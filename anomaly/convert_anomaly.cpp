#include "anomaly/convert_anomaly.h"

#include "common/fault_math.h"
#include "common/message_sink.h"
#include "common/records.h"

namespace twobody {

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
    double q = 0.0;
    if (direction != 0) {
        q = (e - c) / (e * c - 1.0);
    } else {
        q = (c + e) / (e * c + 1.0);
    }

    // The angle in [0, pi], reflected into the input's half of the turn.
    double r = acos_allowing_rounding(q);
    if (xr > pi) {
        r = two_pi - r;
    }
    return r * radians_to_degrees;
}

}  // namespace twobody
