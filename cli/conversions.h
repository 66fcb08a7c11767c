// The conversions of `twobody elements`, `twobody state` and `twobody
// anomaly`, one record each, with the notices and fault lines as data.
#pragma once

#include <string>

#include "common/messages.h"
#include "common/records.h"
#include "conics/conic_state.h"
#include "rv2elem/state_to_elements.h"

namespace twobody {

// A state to its elements and the derived quantities, as `rv2elem`
// computes them (state_to_elements).
//
// Inputs: state (length, length/time), mu (length^3/time^2).
// Outputs: elements (a in length, the angles in degrees) and derived;
// messages, the notices and fault lines, in order.
// Returns true when the elements are to be used.
// Failure: false, with reason, when the formulas divide by zero, overflow
// or give no number.
bool compute_elements(const StateVector& state, double mu, OrbitalElements& elements,
                      DerivedQuantities& derived, Messages& messages, std::string& reason);

// The columns of `twobody elements` beyond rv2elem's, for every conic: the
// signed time from periapsis (the time unit of mu) and the anomaly and mean
// anomaly of the conic's kind, signed about periapsis: E and M in degrees
// for an ellipse, F and N = e sinh F - F in degrees for a hyperbola, D =
// tan(nu/2) and Barker's B = D + D^3/3 as pure numbers for a parabola (the
// kind by the sign of the energy, time_from_periapsis; an ellipse's E and M
// are rv2elem's eccen_anom and m, signed). A circular orbit,
// which has no periapsis, gives rv2elem's mean and eccentric anomaly
// (counted from the node or the x axis) brought into (-180, 180], and the
// time since that point.
struct ConicColumns {
    double t_periapsis;
    double anomaly;
    double mean_anomaly;
};

// The conic columns of a state.
//
// Inputs: state (length, length/time), mu (length^3/time^2); elements and
// derived, its rv2elem elements and derived quantities as compute_elements
// gives them.
// Outputs: columns (see ConicColumns).
// Failure: none reported; a column that cannot be had is not finite, for
// the caller's check of the row.
void compute_conic_columns(const StateVector& state, double mu, const OrbitalElements& elements,
                           const DerivedQuantities& derived, ConicColumns& columns);

// Drops the fault lines of rv2elem's elliptic formulas on a hyperbola.
//
// Inputs: elements, as compute_elements gives them.
// Outputs: messages, without its acos-domain and pow-domain lines when a is
// below 0 (the conic columns make them good); as it was otherwise.
// Failure: none.
void drop_elliptic_faults_of_hyperbola(const OrbitalElements& elements, Messages& messages);

// The column of a record that holds a position along the orbit: "m",
// "true_anom" or "t_periapsis".
//
// Inputs: position, as --anomaly gives it.
// Returns the column's name.
// Failure: none.
const char* position_column(ConicPosition position);

// Elements of any conic to the state.
//
// Inputs: elements: the first value the semi-major axis a (length, below 0
// for e above 1) or, for e = 1, the semi-latus rectum p; e; the angles in
// degrees, of any sign and size; the sixth value the position of the kind
// position: the mean anomaly (M or N in degrees, Barker's B as a pure
// number for e = 1), the true anomaly in degrees, or the time from
// periapsis (time). mu (length^3/time^2).
// Outputs: state (length, length/time); messages, the notices and fault
// lines, in order.
// Returns true when state is written.
// Failure: false, with reason, for a set that fits no conic (e below 0
// included), a true anomaly beyond the asymptotes (on a parabola 180
// degrees itself), or formulas that divide by zero or overflow.
// Notes:
// 1. An ellipse (0 <= e < 1) given by its mean anomaly is converted as
//    `elem2rv` converts it (elements_to_state_degrees, its refusals
//    included); every other set by conic_elements_to_state.
bool compute_state(const OrbitalElements& elements, ConicPosition position, double mu,
                   StateVector& state, Messages& messages, std::string& reason);

// The three anomalies of an ellipse.
enum class Anomaly { mean, eccentric, true_anomaly };

// The anomaly's name as the options and columns give it.
//
// Inputs: anomaly. Returns "mean", "eccentric" or "true".
// Failure: none.
const char* anomaly_name(Anomaly anomaly);

// Converts the anomaly x of a conic from one kind to another.
//
// Inputs: x, in degrees (D and B pure numbers); e, the eccentricity, 0 or
// above; from and to, the kinds.
// Outputs: result, the anomaly of the kind to; messages, the fault lines,
// in order.
// Returns true when result is written.
// Failure: false, with reason, when the formulas divide by zero or give no
// number, or for a true anomaly beyond the asymptotes.
// Notes:
// 1. An ellipse (e < 1), in degrees:
//    - mean to eccentric: Kepler's equation solved as `elem2rv` solves it
//      (eccentric_anomaly_degrees), so a mean anomaly of 360 or more in
//      magnitude is first brought into (-360, 360) with its sign;
//    - eccentric to mean: Kepler's equation itself, M = E - e sin E
//      (mean_anomaly_of_eccentric), for the angle as given;
//    - eccentric and true either way: the cosine relations of `anomaly`
//      (convert_anomaly), which bring the angle into [0, 360] first;
//    - mean and true either way: through the eccentric anomaly; from mean,
//      an E below 0 gives 360 less the true anomaly of -E, which keeps the
//      digits of a small E near e = 1.
// 2. A parabola or hyperbola goes through the conics routines: eccentric is
//    then the anomaly of its kind (D = tan(nu/2), a pure number, or F in
//    degrees), mean its mean anomaly (Barker's B, a pure number, or
//    N = e sinh F - F in degrees), true in degrees within (-180, 180) (a
//    parabola's 180 refused as its asymptote); Kepler's equation is solved
//    by conic_anomaly_of_mean.
bool convert_between(double x, double e, Anomaly from, Anomaly to, double& result,
                     Messages& messages, std::string& reason);

}  // namespace twobody
