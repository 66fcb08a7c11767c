// Kepler's equation of the ellipse, which the programs that go from an
// eccentric anomaly to a mean anomaly share.
#pragma once

namespace twobody {

// The mean anomaly M = E - e sin E, in radians, of the eccentric anomaly E
// (radians) and the eccentricity e, for E as given.
// Notes: (1) an E beyond 2^31 in magnitude is a total loss of its sine
// ("sin: TLOSS error", the sine taken as 0); (2) a non-finite E gives a NaN
// with the sine's domain error.
double mean_anomaly_of_eccentric(double E, double e);

}  // namespace twobody
