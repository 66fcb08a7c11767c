// Elliptic orbital elements to position and velocity.
#pragma once

#include "common/records.h"

namespace twobody {

// The line that refuses an element set that is not elliptic.
inline constexpr const char* not_elliptic_notice = "Input orbit is not elliptic. \n";

// Turns the elements of an elliptic orbit (a in the length unit; i, lan, w
// and m in RADIANS) and mu into the position and velocity in the frame of
// the elements: x towards the direction from which lan is counted, z along
// the pole from which i is counted. Kepler's equation is solved by
// solve_kepler from the mean anomaly itself.
//
// Returns 0 with all six values of state written. An element set that is
// not elliptic (e >= 1 or a <= 0), or whose eccentricity is -1 or below, is
// refused: not_elliptic_notice goes to standard output, state is left
// untouched and the result is -1. mu is taken as it comes: for mu < 0 two
// square roots are a domain fault ("sqrt: DOMAIN error" twice on standard
// error) and the velocity comes out zero. Overflow in the formulas (such as
// mu * a beyond the largest double) raises the floating-point exception
// flags for the caller to test.
int elements_to_state(const OrbitalElements& elements, double mu, StateVector& state);

}  // namespace twobody
