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

// The axes of an orbit, from the cosines and sines of its inclination i,
// longitude of the ascending node lan and argument of periapsis w (the
// caller takes them, with its own fault convention).
PerifocalAxes perifocal_axes(double cos_i, double sin_i, double cos_lan, double sin_lan,
                             double cos_w, double sin_w);

// The state whose position in the orbit plane is (x_p, y_p) and velocity
// (vx_p, vy_p), x_p towards periapsis, in the frame of the axes.
StateVector state_in_frame(const PerifocalAxes& axes, double x_p, double y_p, double vx_p,
                           double vy_p);

}  // namespace twobody
