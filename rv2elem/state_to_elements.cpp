#include "rv2elem/state_to_elements.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

#include "common/fault_math.h"
#include "common/message_sink.h"

namespace twobody {

namespace {

constexpr double period_exponent = 1.5;

// An angle in the equatorial plane from the x axis to (x, y), counted in the
// direction of motion: counter-clockwise seen from +z for the prograde orbit
// (i = 0), clockwise for the retrograde one (i = 180). In [0, 2 pi).
double equatorial_angle(double x, double y, double i) {
    double angle = (i == 0.0) ? checked_atan2(y, x) : checked_atan2(-y, x);
    if (angle < 0.0) {
        angle = angle + two_pi;
    }
    return angle;
}

}  // namespace

void state_to_elements(const StateVector& state, double mu, OrbitalElements& elements,
                       DerivedQuantities& derived, Messages* messages) {
    const MessageCapture capture(messages);
    const double rx = state.rx;
    const double ry = state.ry;
    const double rz = state.rz;
    const double vx = state.vx;
    const double vy = state.vy;
    const double vz = state.vz;

    // Position magnitude, speed squared and the radial product d, the
    // quadrant test of the anomalies.
    const double r = checked_sqrt(rx * rx + ry * ry + rz * rz);
    const double v2 = vx * vx + vy * vy + vz * vz;
    const double d = rx * vx + ry * vy + rz * vz;

    // Specific angular momentum h = r x v.
    const double hx = ry * vz - rz * vy;
    const double hy = rz * vx - rx * vz;
    const double hz = rx * vy - ry * vx;
    const double h2 = hx * hx + hy * hy + hz * hz;

    // In-plane components of the node vector (0, 0, 1) x h.
    const double nx = -hy;
    const double ny = hx;

    // Eccentricity vector; the division by mu is a multiplication by q.
    const double s = v2 - mu / r;
    const double q = 1.0 / mu;
    const double ex = (s * rx - d * vx) * q;
    const double ey = (s * ry - d * vy) * q;
    const double ez = (s * rz - d * vz) * q;

    // Semi-latus rectum and eccentricity.
    const double p = h2 / mu;
    const double e = checked_sqrt(ex * ex + ey * ey + ez * ez);

    // Semi-major axis.
    double a = 0.0;
    if (e == 1.0) {
        emit_message(Message::parabolic_notice);
    } else {
        a = p / (1.0 - e * e);
    }

    // Inclination, in [0, pi].
    const double i = checked_atan2(checked_sqrt(hx * hx + hy * hy), hz);

    // Longitude of the ascending node.
    double lan = 0.0;
    if (i == 0.0) {
        emit_message(Message::equatorial_notice);
    } else {
        lan = checked_atan2(ny, nx);
        if (lan < 0.0) {
            lan = lan + two_pi;
        }
    }

    // Argument of perigee. Without a node it is replaced by the longitude of
    // periapsis, so that the elements still place periapsis where it is.
    const bool node_is_zero = std::fabs(nx) + std::fabs(ny) == 0.0;
    double w = 0.0;
    if (e == 0.0 || node_is_zero) {
        emit_message(Message::perigee_notice);
        if (e != 0.0) {
            w = equatorial_angle(ex, ey, i);
        }
    } else {
        w = acos_allowing_rounding((nx * ex + ny * ey) / (checked_sqrt(nx * nx + ny * ny) * e));
        if (ez < 0.0) {
            w = two_pi - w;
        }
    }

    // True and eccentric anomalies, from periapsis. The circular orbit has
    // none; its anomalies are measured from the ascending node (the argument
    // of latitude) or, on the equator, from the x axis (the true longitude).
    double nu = 0.0;
    double big_e = 0.0;
    if (e == 0.0) {
        if (node_is_zero) {
            nu = equatorial_angle(rx, ry, i);
        } else {
            nu = checked_atan2(rz * checked_sqrt(h2), rx * nx + ry * ny);
            if (nu < 0.0) {
                nu = nu + two_pi;
            }
        }
        big_e = nu;
    } else {
        // k, the cosine of the true anomaly, is used again for the eccentric
        // anomaly; one that rounding carried past 1 or -1 at an apsis is
        // taken as that bound in both.
        const double k = cosine_allowing_rounding((ex * rx + ey * ry + ez * rz) / (e * r));
        nu = checked_acos(k);
        if (d <= 0.0) {
            nu = two_pi - nu;
        }
        big_e = acos_allowing_rounding((e + k) / (e * k + 1.0));
        if (d < 0.0) {
            big_e = two_pi - big_e;
        }
    }

    // Mean anomaly, by Kepler's equation of the ellipse.
    const double big_m = big_e - e * checked_sin(big_e);

    // Period. A power beyond the largest double stands for no number: it is
    // an overflow, not a period.
    const double a_power = checked_pow(a, period_exponent);
    if (a_power == DBL_MAX) {
        std::feraiseexcept(FE_OVERFLOW);
    }
    const double t = (two_pi / checked_sqrt(mu)) * a_power;

    // Results, the angles in degrees.
    elements.a = a;
    elements.e = e;
    elements.i = i * radians_to_degrees;
    elements.lan = lan * radians_to_degrees;
    elements.w = w * radians_to_degrees;
    elements.m = big_m * radians_to_degrees;
    derived.true_anom = nu * radians_to_degrees;
    derived.eccen_anom = big_e * radians_to_degrees;
    derived.semi_latus_rectum = p;
    derived.period = t;
}

}  // namespace twobody
