// The directions of periapsis and of the point 90 degrees ahead of it in
// the direction of motion, in the frame of the elements, and a state in the
// orbit plane carried into that frame.
#pragma once

#include "common/records.h"

namespace twobody {

// The unit vectors of periapsis (P) and of the point 90 degrees ahead of it
// (Q), in the frame of the elements: x towards the direction from which lan
// is counted, z along the pole from which i is counted.
struct PerifocalAxes {
    double P_x;
    double P_y;
    double P_z;
    double Q_x;
    double Q_y;
    double Q_z;
};

// The axes of an orbit.
//
// Inputs: the cosines and sines of its inclination i, longitude of the
// ascending node lan and argument of periapsis w (the caller takes them,
// with its own fault convention).
// Returns the axes P and Q, unit vectors to within rounding.
// Failure: none.
PerifocalAxes perifocal_axes(double cos_i, double sin_i, double cos_lan, double sin_lan,
                             double cos_w, double sin_w);

// A state in the orbit plane carried into the frame of the elements.
//
// Inputs: axes; (x_p, y_p), the position in the orbit plane (length), x_p
// towards periapsis; (vx_p, vy_p), the velocity there (length/time).
// Returns the state, position x_p P + y_p Q and velocity vx_p P + vy_p Q.
// Failure: none of its own; an overflow gives infinite components.
StateVector state_in_frame(const PerifocalAxes& axes, double x_p, double y_p, double vx_p,
                           double vy_p);

}  // namespace twobody
