// Kepler's equation of the ellipse, E - e sin E = M.
#pragma once

#include "common/kepler_equation.h"

namespace twobody {

// Solves Kepler's equation of the ellipse, E - e sin E = M, for the
// eccentric anomaly E by Newton's method.
//
// Inputs: mean_anomaly_deg, M (degrees); start_deg, the first E (degrees);
// e, the eccentricity (|e| < 1); step_cap, the steps allowed beyond the
// first; tolerance_rad (radians), the step below which the iteration ends.
// Returns E in degrees, between -360 and 360; a negative mean anomaly gives
// the negative root.
// Failure: none reported; for |e| >= 1 the result has no meaning, and
// e <= -1 can divide by zero. Writes nothing.
// Notes:
// 1. Each step is reduced modulo 2 pi; the iteration ends when a step
//    changes E by less than tolerance_rad or after step_cap + 1 steps,
//    whichever comes first.
// 2. A mean anomaly or starting value of 360 degrees or more in magnitude is
//    first brought into (-360, 360) with its sign, so the root is that of
//    the equivalent angle.
// 3. Where the Newton steps end on a value that does not solve Kepler's
//    equation to within the rounding of its evaluation (as they can for e
//    near 1), the root is found again inside the bracket [M - |e|, M + |e|],
//    which always holds it; a result the steps got right is kept as they
//    left it.
// 4. M = 0 gives 0. e = 0 gives M carried to radians and back, which may
//    differ from M in the last place (123.25 gives 123.24999999999999).
double solve_kepler(double mean_anomaly_deg, double start_deg, double e, int step_cap,
                    double tolerance_rad);

// The eccentric anomaly of a mean anomaly, as elem2rv solves it:
// solve_kepler from m_deg itself, at most eleven Newton steps, each ending
// the solve once it changes E by less than 5e-17 rad.
//
// Inputs: m_deg, the mean anomaly (degrees); e, the eccentricity (|e| < 1).
// Returns E in degrees, in (-360, 360).
// Failure: as solve_kepler.
// Notes:
// 1. An m_deg of 360 or more in magnitude is first brought into (-360, 360)
//    with its sign, and a negative m_deg gives the negative root.
double eccentric_anomaly_degrees(double m_deg, double e);


}  // namespace twobody
