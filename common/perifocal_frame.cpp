/*
 * Turns an orbit's angles into two in-plane unit vectors, which then carry plane coordinates into
 * three dimensions.
 */
#include "common/perifocal_frame.h"

namespace twobody {

PerifocalAxes perifocal_axes(double cos_i, double sin_i, double cos_lan, double sin_lan,
                             double cos_w, double sin_w) {
    // P and Q are the first two columns of the rotation by w about z, i about x, then lan about z;
    // with all angles zero they are the x and y axes.
    const double P_x = cos_w * cos_lan - sin_w * sin_lan * cos_i;
    const double P_y = sin_w * cos_lan * cos_i + cos_w * sin_lan;
    const double P_z = sin_w * sin_i;
    const double Q_x = -sin_w * cos_lan - cos_i * cos_w * sin_lan;
    const double Q_y = cos_i * cos_w * cos_lan - sin_lan * sin_w;
    const double Q_z = cos_w * sin_i;
    return PerifocalAxes{P_x, P_y, P_z, Q_x, Q_y, Q_z};
}

StateVector state_in_frame(const PerifocalAxes& axes, double x_p, double y_p, double vx_p,
                           double vy_p) {
    return StateVector{axes.P_x * x_p + axes.Q_x * y_p, axes.P_y * x_p + axes.Q_y * y_p,
                       axes.P_z * x_p + axes.Q_z * y_p, axes.P_x * vx_p + axes.Q_x * vy_p,
                       axes.P_y * vx_p + axes.Q_y * vy_p, axes.P_z * vx_p + axes.Q_z * vy_p};
}

}  // namespace twobody
