// The records and constants that every program of the suite shares.
#pragma once

#include <cmath>

namespace twobody {

// A position (rx, ry, rz) followed by a velocity (vx, vy, vz), in the deck's
// length unit and length per time unit.
struct StateVector {
    double rx;
    double ry;
    double rz;
    double vx;
    double vy;
    double vz;
};

// The classical element set: semi-major axis a (length), eccentricity e,
// inclination i, longitude of the ascending node lan, argument of perigee w
// and mean anomaly m. The angles are in degrees wherever they are read or
// printed, and in radians where a routine says so.
struct OrbitalElements {
    double a;
    double e;
    double i;
    double lan;
    double w;
    double m;
};

// Whether all six components of a state are finite numbers.
//
// Inputs: s, a state. Returns true when none is an infinity or a NaN.
// Failure: none.
inline bool is_finite(const StateVector& s) {
    return std::isfinite(s.rx) && std::isfinite(s.ry) && std::isfinite(s.rz) &&
           std::isfinite(s.vx) && std::isfinite(s.vy) && std::isfinite(s.vz);
}

// Whether all six elements are finite numbers.
//
// Inputs: el, an element set. Returns true when none is an infinity or a NaN.
// Failure: none.
inline bool is_finite(const OrbitalElements& el) {
    return std::isfinite(el.a) && std::isfinite(el.e) && std::isfinite(el.i) &&
           std::isfinite(el.lan) && std::isfinite(el.w) && std::isfinite(el.m);
}

// Angle constants. Every conversion between degrees and radians is one
// multiplication by the first or the second.
inline constexpr double degrees_to_radians = 0.017453292519943295;
inline constexpr double radians_to_degrees = 57.29577951308232;
inline constexpr double pi = 3.141592653589793;
inline constexpr double two_pi = 6.283185307179586;
inline constexpr double full_turn_degrees = 360.0;

}  // namespace twobody
