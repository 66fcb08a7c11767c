// How far apart two states are, as the accuracy tests measure it.
#pragma once

#include "common/records.h"

namespace twobody {

// Length of (x, y, z).
double euclidean_length(double x, double y, double z);

// The larger of the position and the velocity difference of actual from
// expected, each relative to the size of the expected position or velocity.
double relative_state_error(const StateVector& expected, const StateVector& actual);

}  // namespace twobody
