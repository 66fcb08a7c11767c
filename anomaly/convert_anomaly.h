// Conversion between the eccentric and the true anomaly of an elliptic
// orbit, by the cosine relations.
#pragma once

#include <cstdint>

#include "common/messages.h"

namespace twobody {

// Converts between the eccentric and the true anomaly of an elliptic orbit.
//
// Inputs: x_deg, the anomaly (degrees); e, the eccentricity; direction,
// eccentric_to_true (any value other than 0) turns an eccentric anomaly
// into the true anomaly, true_to_eccentric (0) a true anomaly into the
// eccentric anomaly.
// Outputs: messages, when given, the acos line, recorded there instead of
// printed.
// Returns the converted anomaly in degrees, in [0, 360], on the same side of
// the apsides as the input: an input above 180 gives a result above 180.
// Failure: a cosine quotient outside [-1, 1] (an e above 1) writes "acos:
// DOMAIN error" on standard error and takes the angle as 0. An e of 1 or
// more can make the quotient's denominator zero (for e = 1: x_deg of 0 with
// direction 1, or 180 with direction 0); that raises the floating-point
// division-by-zero or invalid flag and gives a result that is not finite or
// not meaningful, for the caller to test. A non-finite x_deg or e gives a
// result that is not a number.
// Notes:
// 1. An input outside [0, 360] is first brought into [0, 360) by its
//    remainder of 360 (plus 360 for a negative remainder), so that 400
//    converts as 40 and -60 as 300; inputs from 0 to 360 inclusive are used
//    as given, and 360 gives 360.
// 2. The conversion is the cosine relation
//    cos nu = (cos E - e) / (1 - e cos E) or its inverse; where that cosine
//    lies near 1 or -1 (near 0 and 180 degrees) and |e| < 1, it is the
//    half-angle relation tan(E/2) = sqrt((1 - e)/(1 + e)) tan(nu/2),
//    accurate to the rounding of the input there too.
double convert_anomaly(double x_deg, double e, std::int16_t direction,
                       Messages* messages = nullptr);

// The two directions of convert_anomaly.
inline constexpr std::int16_t eccentric_to_true = 1;
inline constexpr std::int16_t true_to_eccentric = 0;

}  // namespace twobody
