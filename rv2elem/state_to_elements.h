// Conversion of a position/velocity state into classical orbital elements.
#pragma once

#include "common/messages.h"
#include "common/records.h"

namespace twobody {

// The quantities that come with the elements of a state.
struct DerivedQuantities {
    double true_anom;          // true anomaly, degrees
    double eccen_anom;         // eccentric anomaly, degrees
    double semi_latus_rectum;  // p = h^2 / mu, length
    double period;             // time; 0 when a is 0 or negative
};

// Converts state (length, length/time) under mu (length^3/time^2) into the
// classical elements (a, e and the angles i, lan, w, m in degrees) and the
// derived quantities. Degenerate geometry is detected by exact comparison,
// reported by a notice on standard output at the step that finds it, and
// given a fixed value; the computation always runs to the end:
// - e exactly 1: "a is infinite; orbit is parabolic", a = 0 and period 0.
// - i exactly 0: "lan is undefined; orbit is equatorial.", lan = 0.
// - e exactly 0, or a node vector exactly zero: "e or node vec is zero; arg
//   of perigee is undefined". For an equatorial orbit with e not 0, w is then
//   the longitude of periapsis (from the x axis to the eccentricity vector,
//   counted in the direction of motion: counter-clockwise seen from +z when
//   i = 0, clockwise when i = 180), otherwise w = 0. For the exactly
//   circular orbit, the true, eccentric and mean anomalies are the argument
//   of latitude (from the ascending node) or, on the equator, the true
//   longitude (from the x axis), counted in the direction of motion.
// A cosine that rounding alone carried just past 1 or -1 is taken as that
// bound. The anomaly and period formulas are the elliptic ones for every
// conic: a hyperbolic state not at periapsis gets "acos: DOMAIN error" and an
// eccentric anomaly of 0 or 360, and every hyperbolic state "pow: DOMAIN
// error" and period 0. A retrograde equatorial state gets "atan2: DOMAIN
// error" and lan = 0. States whose formulas divide by zero or overflow (a
// zero position; mu of 0 or below; e k + 1 exactly 0 in the eccentric
// anomaly, as for a position parallel to the velocity with e exactly 1)
// raise the floating-point exception flags instead of giving elements; so
// does a period beyond the largest double.
//
// With messages null the notices and fault lines are printed as above; with
// a record given nothing is printed and they are recorded there, in order.
void state_to_elements(const StateVector& state, double mu, OrbitalElements& elements,
                       DerivedQuantities& derived, Messages* messages = nullptr);

}  // namespace twobody
