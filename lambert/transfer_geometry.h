// The geometry of a Lambert problem: the triangle of r1, r2 and the centre,
// its plane and direction, and the constants of the time equation.
#pragma once

#include "lambert/lambert.h"

namespace twobody {

// The constants of one problem, worked out once per call.
struct TransferGeometry {
    double r1;            // |r1|, length
    double r2;            // |r2|, length
    Vector3 ir1;          // r1 / |r1|
    Vector3 ir2;          // r2 / |r2|
    Vector3 it1;          // the unit direction of motion across r1 at r1
    Vector3 it2;          // the same at r2
    double c;             // chord |r2 - r1|, length
    double s;             // semi-perimeter (r1 + r2 + c) / 2, length
    double lambda;        // sqrt(r1 r2) cos(theta / 2) / s, signed, in [-1, 1]
    double chord_ratio;   // c / s = 1 - lambda^2
    double rho;           // (r1 - r2) / c
    double sigma;         // sqrt(1 - rho^2)
    double gamma;         // sqrt(mu s / 2), length/time
    double t;             // non-dimensional time t sqrt(2 mu / s^3)
    double sin_theta;     // |sin theta| of the transfer angle theta
    double cross_length_rounding;     // the most rounding can move |r1 x r2|,
                                      // relative, in half units in the last
                                      // place: about 1 / sin theta, less
                                      // where products vanish (positions in
                                      // a coordinate plane, one on an axis)
    double cross_direction_rounding;  // the most it can turn r1 x r2, in
                                      // the same units: 0 for positions in
                                      // a coordinate plane
    bool half_angle_from_sine;  // cos(theta / 2) from sin theta (theta beyond
                                // 90 degrees of r1): it carries the cross
                                // product's rounding, cross_length_rounding
                                // of itself
    LambertPlane plane;
};

// The geometry of a Lambert problem.
//
// Inputs: problem (see LambertProblem), in its units.
// Outputs: geometry, its constants (see TransferGeometry).
// Returns solved when geometry is written.
// Failure: the outcome that leaves no transfer: invalid_input, no_plane.
LambertOutcome set_up_geometry(const LambertProblem& problem, TransferGeometry& geometry);

}  // namespace twobody
