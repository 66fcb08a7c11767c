// The conversions of `twobody elements`, `twobody state` and `twobody
// anomaly`, one record each, with the notices and fault lines as data.
#pragma once

#include <string>

#include "common/messages.h"
#include "common/records.h"
#include "rv2elem/state_to_elements.h"

namespace twobody {

// A state (length, length/time) to its elements (angles in degrees) and the
// derived quantities under mu, as `rv2elem` computes them; the notices and
// fault lines go to messages. False with reason when the formulas divide by
// zero, overflow or give no number (no elements are then to be used).
bool compute_elements(const StateVector& state, double mu, OrbitalElements& elements,
                      DerivedQuantities& derived, Messages& messages, std::string& reason);

// Elliptic elements (angles in degrees, of any sign and size) to the state
// under mu, as `elem2rv` computes it. False with reason for a set that is
// not elliptic (e below 1, a above 0 and e above -1 are needed) or formulas
// that divide by zero or overflow.
bool compute_state(const OrbitalElements& elements, double mu, StateVector& state,
                   Messages& messages, std::string& reason);

// The three anomalies of an ellipse.
enum class Anomaly { mean, eccentric, true_anomaly };

// The anomaly's name as the options and columns give it: "mean",
// "eccentric", "true".
const char* anomaly_name(Anomaly anomaly);

// Converts the anomaly x (degrees) of an ellipse of eccentricity e
// (0 <= e < 1) from one kind to another, in degrees:
// - mean to eccentric: Kepler's equation solved as `elem2rv` solves it
//   (eccentric_anomaly_degrees), so a mean anomaly of 360 or more in
//   magnitude is first brought into (-360, 360) with its sign;
// - eccentric to mean: Kepler's equation itself, M = E - e sin E
//   (mean_anomaly_of_eccentric), for the angle as given;
// - eccentric and true either way: the cosine relations of `anomaly`
//   (convert_anomaly), which bring the angle into [0, 360] first;
// - mean and true either way: through the eccentric anomaly.
// False with reason when the formulas divide by zero or give no number.
bool convert_between(double x, double e, Anomaly from, Anomaly to, double& result,
                     Messages& messages, std::string& reason);

}  // namespace twobody
