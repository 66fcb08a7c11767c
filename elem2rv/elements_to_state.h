// Elliptic orbital elements to position and velocity.
#pragma once

#include "common/messages.h"
#include "common/records.h"

namespace twobody {

// Turns the elements of an elliptic orbit and mu into the position and
// velocity in the frame of the elements: x towards the direction from which
// lan is counted, z along the pole from which i is counted. Kepler's
// equation is solved by eccentric_anomaly_degrees.
//
// Inputs: elements_deg, a (length), e, and i, lan, w and m in DEGREES,
// exactly as state_to_elements gives them and as the elem2rv deck holds
// them; mu (length^3/time^2).
// Outputs: state, position (length) and velocity (length/time), all six
// values written on success; messages, when given, the notice and the fault
// lines in order, none of them printed (left null, they are printed as
// below).
// Returns 0 on success.
// Failure: an element set that is not elliptic (e >= 1 or a <= 0), or whose
// eccentricity is -1 or below, is refused: the not-elliptic notice ("Input
// orbit is not elliptic. ") goes to standard output, state is left
// untouched and the result is -1. Overflow in the formulas (such as mu * a
// beyond the largest double) raises the floating-point exception flags for
// the caller to test.
// Notes:
// 1. The mean anomaly is first reduced into (-180, 180] in degrees, exactly
//    (angle_within_half_turn), so that m and m + 360 k give the same state,
//    bit for bit, for every whole k for which m + 360 k is a double. An m in
//    (-180, 180] is used as it is. i, lan and w are converted to radians as
//    they are.
// 2. mu is taken as it comes: for mu < 0 two square roots are a domain
//    fault ("sqrt: DOMAIN error" twice on standard error) and the velocity
//    comes out zero.
// 3. An angle beyond 2^31 radians in magnitude among i, lan and w is a
//    total loss of its sine and cosine ("sin: TLOSS error", "cos: TLOSS
//    error"; both taken as 0).
// 4. An e between -1 and 0 is converted as it stands, as elem2rv converts
//    it: the formulas give the state of the ellipse of eccentricity -e with
//    w and m a half turn on, a state that exists. The conics routines
//    (conic_elements_to_state) and twobody refuse an e below 0.
int elements_to_state_degrees(const OrbitalElements& elements_deg, double mu, StateVector& state,
                              Messages* messages = nullptr);

// The conversion of elements_to_state_degrees with i, lan, w and m in
// RADIANS.
//
// Inputs: elements_rad, a (length), e, and i, lan, w, m (radians); mu
// (length^3/time^2).
// Outputs: as elements_to_state_degrees.
// Returns 0 on success.
// Failure: as elements_to_state_degrees.
// Notes:
// 1. The mean anomaly is turned into degrees (m * 57.29577951308232) and
//    reduced there, so for a large m the remainder carries the rounding of
//    that product, about one unit in the last place of |m| in degrees:
//    beyond a few turns the state is not that of m's exact remainder, and m
//    and m + 2 pi k need not give the same state.
int elements_to_state(const OrbitalElements& elements_rad, double mu, StateVector& state,
                      Messages* messages = nullptr);

}  // namespace twobody
