#include "elem2rv/elements_to_state.h"

#include "common/angle_reduction.h"
#include "common/fault_math.h"
#include "common/message_sink.h"
#include "common/perifocal_frame.h"
#include "elem2rv/solve_kepler.h"

namespace twobody {

namespace {

// Whether the element set is one that is converted: an ellipse, e < 1 and
// a > 0. An eccentricity of -1 or below is refused the same way, since the
// formulas would divide by zero at e = -1 and take square roots of
// negatives below it. A refusal emits the not-elliptic notice.
bool accept_elliptic(double a, double e) {
    if (!(e < 1.0 && a > 0.0 && e > -1.0)) {
        emit_message(Message::not_elliptic_notice);
        return false;
    }
    return true;
}

// The state of an accepted element set: i, lan and w in radians, the mean
// anomaly in degrees, as eccentric_anomaly_degrees takes it.
void state_of_ellipse(double a, double e, double i, double lan, double w, double m_deg,
                      double mu, StateVector& state) {
    // Eccentric anomaly, solved in degrees.
    const double E_deg = eccentric_anomaly_degrees(m_deg, e);
    const double E = E_deg * degrees_to_radians;

    // Position and velocity in the orbit plane: x_p towards perigee, y_p 90
    // degrees ahead of it in the direction of motion.
    const double cos_E = checked_cos(E);
    const double sin_E = checked_sin(E);
    const double r = a * (1.0 - e * cos_E);
    const double x_p = (cos_E - e) * a;
    const double y_p = checked_sqrt(1.0 - e * e) * a * sin_E;
    const double vx_p = -checked_sqrt(mu * a) * sin_E / r;
    const double vy_p = ((e - cos_E) / (e * cos_E - 1.0) + e) * checked_sqrt(mu / ((1.0 - e * e) * a));

    // Directions of perigee and of the point 90 degrees ahead of it, and
    // the state in the frame of the elements.
    const double cos_i = checked_cos(i);
    const double sin_i = checked_sin(i);
    const double cos_lan = checked_cos(lan);
    const double sin_lan = checked_sin(lan);
    const double cos_w = checked_cos(w);
    const double sin_w = checked_sin(w);
    const PerifocalAxes axes = perifocal_axes(cos_i, sin_i, cos_lan, sin_lan, cos_w, sin_w);
    state = state_in_frame(axes, x_p, y_p, vx_p, vy_p);
}

}  // namespace

int elements_to_state(const OrbitalElements& elements, double mu, StateVector& state,
                      Messages* messages) {
    const MessageCapture capture(messages);
    if (!accept_elliptic(elements.a, elements.e)) {
        return -1;
    }
    const double m_deg = elements.m * radians_to_degrees;
    state_of_ellipse(elements.a, elements.e, elements.i, elements.lan, elements.w, m_deg, mu,
                     state);
    return 0;
}

int elements_to_state_degrees(const OrbitalElements& elements_deg, double mu, StateVector& state,
                              Messages* messages) {
    const MessageCapture capture(messages);
    if (!accept_elliptic(elements_deg.a, elements_deg.e)) {
        return -1;
    }
    // The mean anomaly is brought into one turn in degrees before anything
    // else touches it; the orientation angles act only through their sines
    // and cosines and go to radians as they are.
    const double m_deg = angle_within_half_turn(elements_deg.m);
    const double i = elements_deg.i * degrees_to_radians;
    const double lan = elements_deg.lan * degrees_to_radians;
    const double w = elements_deg.w * degrees_to_radians;
    state_of_ellipse(elements_deg.a, elements_deg.e, i, lan, w, m_deg, mu, state);
    return 0;
}

}  // namespace twobody
