// A state carried through rv2elem's elements and back through elem2rv's
// conversion, for the tests that hold the two conversions to each other.
#pragma once

#include "common/records.h"
#include "rv2elem/state_to_elements.h"

namespace twobody {

// The elements and derived quantities that state_to_elements gives for a
// state (angles in degrees), and the state that elements_to_state_degrees
// gives for those elements as they are, with its status.
struct RoundTrip {
    OrbitalElements elements;
    DerivedQuantities derived;
    StateVector back;
    int status;
};

// Carries state (km or canonical units, with the matching mu) through both
// conversions. The notices of degenerate geometry and the math-function
// lines that either prints are captured and dropped: they are not what a
// round trip tests.
RoundTrip round_trip(const StateVector& state, double mu);

// The same, but the elements go as rv2elem prints them and elem2rv reads
// them: each through the text of its real field, and into
// elements_to_state_degrees, as the elem2rv program converts them.
RoundTrip printed_round_trip(const StateVector& state, double mu);

// The speed at periapsis of the ellipse of semi-major axis a and
// eccentricity e about mu: the largest on the orbit, the scale against which
// velocity errors are measured.
double perigee_speed(double mu, double a, double e);

}  // namespace twobody
