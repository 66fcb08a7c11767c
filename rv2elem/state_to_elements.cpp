#include "rv2elem/state_to_elements.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

#include "common/cross_product.h"
#include "common/exact_products.h"
#include "common/fault_math.h"
#include "common/kepler_equation.h"
#include "common/message_sink.h"

namespace twobody {

namespace {

constexpr double period_exponent = 1.5;

// A state farther from the focus than this many semi-latus recta lies far
// out on a very eccentric orbit (r / p = 1 / (1 + e cos nu)), nearly radial
// ones included. There e from the eccentricity vector carries a few units in
// the last place of 1 while 1 - e^2 = p / a is known to the rounding of the
// energy, and p / (1 - e^2) loses up to 2 r / p times the rounding: a and e are
// then taken from the energy.
constexpr double far_distance_in_p = 8.0;

// A hyperbolic state lies along its asymptote where the two terms of the
// eccentricity vector, (v^2 - mu/r) r and (r.v) v, each of about r v^2,
// exceed mu e by more than this factor: they cancel, and the direction of
// the eccentricity vector carries r v^2 / (mu e) units of rounding (about
// r over the periapsis distance) where the angles' own conditioning is a few.
constexpr double asymptote_cancellation = 8.0;

// Below this angle x - sin x is summed from its Taylor series.
constexpr double series_limit = 1.0;

// Position and velocity count as nearly parallel where the square of the
// sine of their angle is below this: 1e-4, an angle within 0.57 degrees of
// the radial line.
constexpr double nearly_parallel = 1e-4;

// The angular momentum r x v of a state with r = |r| and v2 = v.v. Where r
// and v are nearly parallel its components cancel, and they are formed again
// with the rounding errors of their products carried.
CrossProduct<double> angular_momentum(const StateVector& s, double r, double v2) {
    const CrossProduct<double> plain = plain_angular_momentum(s);
    if (squared_length(plain) < nearly_parallel * (r * r) * v2) {
        return exact_angular_momentum<difference_of_exact_products>(s);
    }
    return plain;
}

// The conic of a state, as its energy tells it, and its size and shape.
struct Shape {
    bool parabolic;    // 2/r - v^2/mu exactly 0
    bool bound;        // an ellipse: 2/r - v^2/mu above 0, mu above 0
    bool unbound;      // a hyperbola: 2/r - v^2/mu below 0, mu above 0
    bool from_energy;  // a and e taken from the energy
    bool asymptotic;   // a hyperbola along its asymptote: the angles from r
    double a;          // 0 for the parabola
    double e;
    double one_minus_e;
};

// a, e and 1 - e from the eccentricity vector's length e_length and
// p / (1 - e^2), unless the state lies far out on a very eccentric orbit,
// or rounding has put e on the wrong side of 1 for the energy (or on 1).
// Then a = 1 / alpha with alpha = 2/r - v^2/mu, e = sqrt(1 - p alpha), and
// 1 - e comes from p alpha too. So they are for a hyperbola along its
// asymptote, where 1 - p alpha adds two positive terms.
Shape orbit_shape(double r, double v2, double mu, double p, double e_length) {
    const double alpha = 2.0 / r - v2 / mu;
    Shape shape{};
    shape.parabolic = alpha == 0.0;
    shape.bound = mu > 0.0 && alpha > 0.0;
    shape.unbound = mu > 0.0 && alpha < 0.0;
    const double one_minus_e2 = 1.0 - e_length * e_length;
    const bool e_agrees = (shape.bound && one_minus_e2 > 0.0) || (shape.unbound && one_minus_e2 < 0.0);
    shape.asymptotic = shape.unbound && r * v2 > asymptote_cancellation * (mu * e_length);
    shape.from_energy =
        (shape.bound || shape.unbound) && (r > far_distance_in_p * p || !e_agrees || shape.asymptotic);
    shape.e = shape.from_energy ? checked_sqrt(1.0 - p * alpha) : e_length;
    shape.one_minus_e = shape.from_energy ? p * alpha / (1.0 + shape.e) : 1.0 - shape.e;
    if (shape.parabolic) {
        shape.a = 0.0;
    } else if (shape.from_energy) {
        shape.a = 1.0 / alpha;
    } else {
        shape.a = p / (1.0 - shape.e * shape.e);
    }
    return shape;
}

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

// The angle from the ascending node to r in the direction of motion (the
// argument of latitude), or without a node, from the x axis (the true
// longitude); n = (nx, ny) the node vector, h the length of the angular
// momentum. In [0, 2 pi).
double latitude_angle(const StateVector& s, double nx, double ny, double h, double i, bool node_is_zero) {
    if (node_is_zero) {
        return equatorial_angle(s.rx, s.ry, i);
    }
    double angle = checked_atan2(s.rz * h, s.rx * nx + s.ry * ny);
    if (angle < 0.0) {
        angle = angle + two_pi;
    }
    return angle;
}

// The true anomaly folded into [0, pi] of a hyperbolic state along its
// asymptote, without the eccentricity vector: e cos nu = p/r - 1 and
// e sin nu = h (r.v) / (mu r), whose rounding moves the angle by a few units
// of 1 / e, as that of the state does.
double asymptotic_true_anomaly(double h, double d, double r, double p, double mu) {
    const double e_sin_nu = h * std::fabs(d) / (mu * r);
    const double e_cos_nu = p / r - 1.0;
    return checked_atan2(e_sin_nu, e_cos_nu);
}

// An angle in [0, pi] from its cosine, or where that cosine lies beyond
// acos_cosine_limit, from a sine component (of either sign; its magnitude is
// taken) and a cosine component of one common scale.
double half_turn_angle(double cosine, double sine_part, double cosine_part) {
    if (std::fabs(cosine) <= acos_cosine_limit) {
        return checked_acos(cosine);
    }
    return checked_atan2(std::fabs(sine_part), cosine_part);
}

// x - sin x for x in [0, pi], without the cancellation of the difference for
// small x: below series_limit the Taylor series x^3/3! - x^5/5! + ..., its
// terms falling by x^2 / 20 or faster, summed until they no longer change it.
double x_minus_sin(double x) {
    if (x >= series_limit) {
        return x - checked_sin(x);
    }
    const double x2 = x * x;
    double term = x * x2 / 6.0;
    double sum = term;
    for (int k = 2; k < 12; ++k) {
        term = -term * x2 / ((2.0 * k) * (2.0 * k + 1.0));
        const double next = sum + term;
        if (next == sum) {
            break;
        }
        sum = next;
    }
    return sum;
}

// The eccentric anomaly folded into [0, pi], of a state at true anomaly
// theta_nu (folded too) with k its cosine as the eccentricity vector gives
// it. An ellipse far out on a very eccentric orbit: from e cos E = 1 - r/a
// and e sin E = |d| / sqrt(mu a), which do not pass through e. Other
// ellipses: the arc cosine of (e + k) / (e k + 1), or where that lies near 1
// or -1, the half-angle relation tan(E/2) = sqrt((1 - e)/(1 + e)) tan(nu/2).
// A hyperbola has none: that cosine exceeds 1 by
// (e - 1)(1 - cos nu) / (1 + e cos nu) = 2 (e - 1) sin^2(nu/2) r / p, and
// the arc cosine gives its fault and 0, except at periapsis. The parabola's
// is 0, as the cosine is then exactly 1. Without a conic (mu of 0 or
// below), the arc cosine of the cosine as it comes.
double folded_eccentric_anomaly(const Shape& shape, double theta_nu, double k, double d, double r, double p,
                                double mu) {
    const double a = shape.a;
    const double e = shape.e;
    if (shape.bound && shape.from_energy) {
        return checked_atan2(std::fabs(d) / checked_sqrt(mu * a), 1.0 - r / a);
    }
    if (shape.bound) {
        const double cosine = (e + k) / (e * k + 1.0);
        if (std::fabs(cosine) <= acos_cosine_limit) {
            return checked_acos(cosine);
        }
        return 2.0 * checked_atan2(checked_sqrt(shape.one_minus_e) * checked_sin(0.5 * theta_nu),
                                   checked_sqrt(1.0 + e) * checked_cos(0.5 * theta_nu));
    }
    if (shape.unbound) {
        const double half_sine = checked_sin(0.5 * theta_nu);
        return checked_acos(1.0 - 2.0 * shape.one_minus_e * half_sine * half_sine * (r / p));
    }
    if (shape.parabolic) {
        return 0.0;
    }
    return checked_acos((e + k) / (e * k + 1.0));
}

// The mean anomaly, by Kepler's equation of the ellipse, of the eccentric
// anomaly big_e (theta_e folded into [0, pi], d the quadrant test). Far out
// on a very eccentric orbit, 1 - e is known better than e itself, and
// E - e sin E = (1 - e) E + e (E - sin E) keeps it.
double mean_anomaly(const Shape& shape, double theta_e, double big_e, double d) {
    if (shape.bound && shape.from_energy) {
        const double folded = shape.one_minus_e * theta_e + shape.e * x_minus_sin(theta_e);
        return d < 0.0 ? two_pi - folded : folded;
    }
    return mean_anomaly_of_eccentric(big_e, shape.e);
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
    const CrossProduct<double> h_vector = angular_momentum(state, r, v2);
    const double hx = h_vector.x;
    const double hy = h_vector.y;
    const double hz = h_vector.z;
    const double h2 = squared_length(h_vector);

    // In-plane components of the node vector (0, 0, 1) x h.
    const double nx = -hy;
    const double ny = hx;

    // Eccentricity vector; the division by mu is a multiplication by q.
    const double s = v2 - mu / r;
    const double q = 1.0 / mu;
    const double ex = (s * rx - d * vx) * q;
    const double ey = (s * ry - d * vy) * q;
    const double ez = (s * rz - d * vz) * q;
    const double e_length = checked_sqrt(ex * ex + ey * ey + ez * ez);

    // Semi-latus rectum, and the conic, size and shape.
    const double p = h2 / mu;
    const Shape shape = orbit_shape(r, v2, mu, p, e_length);
    const double e = shape.e;
    const double a = shape.a;
    if (shape.parabolic) {
        emit_message(Message::parabolic_notice);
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
    // Otherwise its cosine is n.e / (|n| e), and its sine component across
    // the node line (n x e).h / |h| is ez |h| (e lies in the plane, e.h = 0).
    const double h = checked_sqrt(h2);
    const bool node_is_zero = std::fabs(nx) + std::fabs(ny) == 0.0;
    double w = 0.0;
    if (e_length == 0.0 || node_is_zero) {
        emit_message(Message::perigee_notice);
        if (e_length != 0.0) {
            w = equatorial_angle(ex, ey, i);
        }
    } else {
        const double n_dot_e = nx * ex + ny * ey;
        w = half_turn_angle(n_dot_e / (checked_sqrt(nx * nx + ny * ny) * e_length), ez * h, n_dot_e);
        if (ez < 0.0) {
            w = two_pi - w;
        }
    }

    // True and eccentric anomalies, from periapsis. The circular orbit has
    // none; its anomalies are measured from the ascending node (the argument
    // of latitude) or, on the equator, from the x axis (the true longitude).
    // A radial state (position parallel to velocity) has no plane, and its
    // anomalies are left undefined: the invalid operation is raised.
    double nu = 0.0;
    double big_e = 0.0;
    double big_m = 0.0;
    if (h2 == 0.0 && e_length != 0.0) {
        std::feraiseexcept(FE_INVALID);
    } else if (e_length == 0.0) {
        nu = latitude_angle(state, nx, ny, h, i, node_is_zero);
        big_e = nu;
        big_m = big_e - e * checked_sin(big_e);
    } else {
        // The true anomaly: e r cos nu = e.r and e r sin nu = (e x r).h / |h|,
        // both from the eccentricity vector, as w is: their sum, the
        // argument of latitude, stays right also where e is tiny.
        const double e_dot_r = ex * rx + ey * ry + ez * rz;
        const CrossProduct<double> e_cross_r = plain_cross(ex, ey, ez, rx, ry, rz);
        const double e_cross_r_dot_h = e_cross_r.x * hx + e_cross_r.y * hy + e_cross_r.z * hz;
        // Along a hyperbola's asymptote the eccentricity vector cancels: nu
        // comes from r and h, and w as the argument of latitude less nu.
        const double k = e_dot_r / (e_length * r);
        const double theta_nu = shape.asymptotic ? asymptotic_true_anomaly(h, d, r, p, mu)
                                                 : half_turn_angle(k, e_cross_r_dot_h / h, e_dot_r);
        nu = theta_nu;
        if (d <= 0.0) {
            nu = two_pi - nu;
        }
        if (shape.asymptotic) {
            w = latitude_angle(state, nx, ny, h, i, node_is_zero) - nu;
            if (w < 0.0) {
                w = w + two_pi;
            }
        }

        const double theta_e = folded_eccentric_anomaly(shape, theta_nu, k, d, r, p, mu);
        big_e = theta_e;
        if (d < 0.0) {
            big_e = two_pi - big_e;
        }
        big_m = mean_anomaly(shape, theta_e, big_e, d);
    }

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
