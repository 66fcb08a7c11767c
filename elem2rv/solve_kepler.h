// Kepler's equation of the ellipse, E - e sin E = M.
#pragma once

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
// kept as they left it. e = 0 gives M back, M = 0 gives 0. Writes nothing;
// for |e| >= 1 the result has no meaning, and e <= -1 can divide by zero.
double solve_kepler(double mean_anomaly_deg, double start_deg, double e, int step_cap,
                    double tolerance_rad);

}  // namespace twobody
