// Conversion of a position/velocity state into classical orbital elements.
#pragma once

#include <cmath>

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

// Whether all four derived quantities are finite numbers.
//
// Inputs: dq. Returns true when none is an infinity or a NaN.
// Failure: none.
inline bool is_finite(const DerivedQuantities& dq) {
    return std::isfinite(dq.true_anom) && std::isfinite(dq.eccen_anom) && std::isfinite(dq.semi_latus_rectum) &&
           std::isfinite(dq.period);
}

// Converts a position/velocity state into the classical orbital elements and
// the quantities derived with them.
//
// Inputs: state, position (length) and velocity (length/time); mu, the
// gravitational parameter (length^3/time^2).
// Outputs: elements, a (length), e, and the angles i, lan, w, m (degrees);
// derived, the true and eccentric anomalies (degrees), the semi-latus rectum
// (length) and the period (time); messages, when given, the notices and
// fault lines in the order they arose, none of them printed (left null, they
// are printed as the notes say).
// Failure: the computation always runs to the end. States whose formulas
// divide by zero or overflow (a zero position; mu of 0 or below; a radial
// state, position parallel to velocity, whose plane is undefined) raise the
// floating-point exception flags instead of giving elements, for the caller
// to test; so does a period beyond the largest double.
// Notes:
// 1. Degenerate geometry is detected by exact comparison, reported by a
//    notice on standard output at the step that finds it, and given a fixed
//    value:
//    - 2/r - v^2/mu (twice the negative energy over mu) exactly 0: "a is
//      infinite; orbit is parabolic", a = 0, period 0, eccentric and mean
//      anomalies 0 (360 approaching).
//    - i exactly 0: "lan is undefined; orbit is equatorial.", lan = 0.
//    - eccentricity vector exactly zero, or a node vector exactly zero: "e
//      or node vec is zero; arg of perigee is undefined". For an equatorial
//      orbit with e not 0, w is then the longitude of periapsis (from the x
//      axis to the eccentricity vector, counted in the direction of motion:
//      counter-clockwise seen from +z when i = 0, clockwise when i = 180),
//      otherwise w = 0. For the exactly circular orbit, the true, eccentric
//      and mean anomalies are the argument of latitude (from the ascending
//      node) or, on the equator, the true longitude (from the x axis),
//      counted in the direction of motion.
// 2. Every angle is accurate to the rounding of the state also at and next
//    to the apsides and the node: where an arc cosine would magnify
//    rounding, the angle comes from atan2 of its sine and cosine components.
// 3. Far out on a very eccentric orbit (beyond eight semi-latus recta from
//    the focus, nearly radial states included) and wherever e rounds to 1 or
//    to the wrong side of it, a and e come from the energy, E from
//    e cos E = 1 - r/a and e sin E = d / sqrt(mu a), and M without the
//    cancellation of E - e sin E.
// 4. Along a hyperbola's asymptote, where the eccentricity vector cancels
//    (its two terms above 8 mu e), a and e come from the energy, the true
//    anomaly from e cos nu = p/r - 1 and e sin nu = h (r.v) / (mu r), and w
//    is the argument of latitude (or true longitude) less it.
// 5. The anomaly and period formulas are the elliptic ones for every conic:
//    a hyperbolic state (2/r - v^2/mu below 0) not at periapsis gets "acos:
//    DOMAIN error" and an eccentric anomaly of 0 moving away or 360
//    approaching, with m = E - e sin E, and every hyperbolic state "pow:
//    DOMAIN error" and period 0. A retrograde equatorial state gets "atan2:
//    DOMAIN error" and lan = 0.
// 6. At periapsis itself (r . v exactly 0) the true anomaly is 360, not 0,
//    on every conic, a hyperbola's included: the quadrant test keeps nu
//    only for r . v above 0 and takes 360 - nu otherwise, while E keeps its
//    0. It is the same angle; twobody's csv and jsonl write it as 0.
void state_to_elements(const StateVector& state, double mu, OrbitalElements& elements,
                       DerivedQuantities& derived, Messages* messages = nullptr);

}  // namespace twobody
