// Kepler's equation of the ellipse, E - e sin E = M.
#pragma once

#include "common/kepler_equation.h"

namespace twobody {

// Returns the eccentric anomaly E, in degrees, for the mean anomaly
// mean_anomaly_deg and the eccentricity e (|e| < 1), by Newton's method from
// start_deg (degrees). Each step is reduced modulo 2 pi; the iteration ends
// when a step changes E by less than tolerance_rad (radians) or after
// step_cap + 1 steps, whichever comes first. The result lies between -360
// and 360 degrees; a negative mean anomaly gives the negative root.
//
// A mean anomaly or starting value of 360 degrees or more in magnitude is
// first brought into (-360, 360) with its sign, so the root is that of the
// equivalent angle. Where the Newton steps end on a value that does not
// solve Kepler's equation to within the rounding of its evaluation (as they
// can for e near 1), the root is found again inside the bracket
// [M - |e|, M + |e|], which always holds it; a result the steps got right is
// kept as they left it. M = 0 gives 0. e = 0 gives M carried to radians and
// back, which may differ from M in the last place (123.25 gives
// 123.24999999999999). Writes nothing; for |e| >= 1 the result has no
// meaning, and e <= -1 can divide by zero.
double solve_kepler(double mean_anomaly_deg, double start_deg, double e, int step_cap,
                    double tolerance_rad);

// The eccentric anomaly, in degrees, of the mean anomaly m_deg (degrees)
// and the eccentricity e (|e| < 1), as elem2rv solves it: solve_kepler from
// m_deg itself, at most eleven Newton steps, each ending the solve once it
// changes E by less than 5e-17 rad. So m_deg of 360 or more in magnitude is
// first brought into (-360, 360) with its sign, and a negative m_deg gives
// the negative root.
double eccentric_anomaly_degrees(double m_deg, double e);


}  // namespace twobody
