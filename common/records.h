// The records and constants that every program of the suite shares.
#pragma once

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

// Angle constants. Every conversion between degrees and radians is one
// multiplication by the first or the second.
inline constexpr double degrees_to_radians = 0.017453292519943295;
inline constexpr double radians_to_degrees = 57.29577951308232;
inline constexpr double pi = 3.141592653589793;
inline constexpr double two_pi = 6.283185307179586;

}  // namespace twobody
