// The one reduction of an angle in degrees to a turn: into (-180, 180],
// exactly.
#pragma once

namespace twobody {

inline constexpr double half_turn_degrees = 180.0;

// The angle degrees brought into (-180, 180], exactly, so that every angle
// degrees + 360 k that is a double gives the same value, the one nearest
// zero, which carries the most digits of the angle.
//
// degrees: an angle in degrees. Returns the reduced angle in degrees.
// Failure: an infinite degrees gives a NaN and raises the invalid-operation
// flag; a NaN gives a NaN.
// 1. fmod is exact and gives the remainder in (-360, 360); moving it by a
//    turn from beyond 180 in magnitude is exact too (Sterbenz's lemma: the
//    difference of two doubles within a factor of two of each other is a
//    double).
// 2. -180 gives 180; a zero of either sign gives +0.
// 3. An angle in (-180, 180] is returned as it is, save for a -0.
double angle_within_half_turn(double degrees);

}  // namespace twobody
