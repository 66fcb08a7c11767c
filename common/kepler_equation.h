// Kepler's equation of the ellipse, which the programs that go from an
// eccentric anomaly to a mean anomaly share.
#pragma once

namespace twobody {

// Kepler's equation of the ellipse: the mean anomaly M = E - e sin E of an
// eccentric anomaly, for E as given.
//
// Inputs: E, the eccentric anomaly (radians); e, the eccentricity.
// Returns M in radians.
// Failure: a non-finite E gives a NaN with the sine's domain error.
// Notes:
// 1. An E beyond 2^31 in magnitude is a total loss of its sine ("sin: TLOSS
//    error", the sine taken as 0).
double mean_anomaly_of_eccentric(double E, double e);

}  // namespace twobody
