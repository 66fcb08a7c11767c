#include "lambert/transfer_geometry.h"

#include <cfloat>
#include <cmath>

#include "common/cross_product.h"

namespace twobody {

namespace {

// Cross products within this many rounding units of the product of the
// lengths leave no plane: the positions are collinear.
constexpr double collinear_sine = 4.0 * DBL_EPSILON;

double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 cross(const Vector3& a, const Vector3& b) {
    const CrossProduct<double> c = plain_cross(a.x, a.y, a.z, b.x, b.y, b.z);
    return Vector3{c.x, c.y, c.z};
}

// What rounding can do to a x b, in half units in the last place: bounds on
// the relative error of its length and on the angle by which its direction
// may turn. Each component c_k is within a half unit of the sizes of its
// two products and of itself (t_k = |p_k| + |q_k| + |c_k|) of the exact
// one; the length moves by at most the sum of the t_k over |c|, the
// direction only by the parts of those errors across c, t_k sqrt(|c|^2 -
// c_k^2) / |c|^2. Both are about 1 / sin theta where a and b have no zero
// component; where products vanish (positions in a coordinate plane) the
// first is far less when one of them lies on an axis, the second whenever
// both lie in the plane, since then the cross product lies on the axis
// across it, exactly.
struct CrossRounding {
    double length;
    double direction;
};

CrossRounding cross_rounding(const Vector3& a, const Vector3& b, const Vector3& c, double c_length) {
    // The bound of each component's error.
    const double t_x = std::fabs(a.y * b.z) + std::fabs(a.z * b.y) + std::fabs(c.x);
    const double t_y = std::fabs(a.z * b.x) + std::fabs(a.x * b.z) + std::fabs(c.y);
    const double t_z = std::fabs(a.x * b.y) + std::fabs(a.y * b.x) + std::fabs(c.z);
    // The parts of c across each axis.
    const double across_x = std::hypot(c.y, c.z);
    const double across_y = std::hypot(c.z, c.x);
    const double across_z = std::hypot(c.x, c.y);
    const double length = (t_x + t_y + t_z) / c_length;
    const double direction = (t_x * across_x + t_y * across_y + t_z * across_z) / c_length / c_length;
    return CrossRounding{length, direction};
}

Vector3 scaled(double k, const Vector3& a) { return Vector3{k * a.x, k * a.y, k * a.z}; }

double length(const Vector3& a) { return std::sqrt(dot(a, a)); }

bool finite(const Vector3& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

bool valid_input(const LambertProblem& p) {
    return finite(p.r1) && finite(p.r2) && finite(p.normal) && std::isfinite(p.t) &&
           std::isfinite(p.mu) && p.t > 0.0 && p.mu > 0.0 && p.revolutions >= 0;
}

// The unit normal of the motion and whether the transfer angle exceeds 180
// degrees, for positions that are not collinear (cross_length > 0).
void plane_of_positions(const LambertProblem& p, const Vector3& r1xr2, double cross_length,
                        Vector3& h, bool& long_way) {
    const Vector3 n = scaled(1.0 / cross_length, r1xr2);
    switch (p.direction) {
    case LambertDirection::short_way: long_way = false; break;
    case LambertDirection::long_way: long_way = true; break;
    case LambertDirection::prograde: long_way = dot(n, p.normal) < 0.0; break;
    case LambertDirection::retrograde: long_way = dot(n, p.normal) > 0.0; break;
    }
    h = long_way ? scaled(-1.0, n) : n;
}

// The unit normal of the motion of opposite positions: the normal's part
// across ir1, turned for retrograde. False when there is none.
bool plane_of_normal(const LambertProblem& p, const Vector3& ir1, Vector3& h) {
    if (p.direction == LambertDirection::short_way || p.direction == LambertDirection::long_way) {
        return false;
    }
    const double along = dot(p.normal, ir1);
    const Vector3 q{p.normal.x - along * ir1.x, p.normal.y - along * ir1.y, p.normal.z - along * ir1.z};
    const double q_length = length(q);
    if (!(q_length > collinear_sine * length(p.normal))) {
        return false;
    }
    const double k = (p.direction == LambertDirection::prograde ? 1.0 : -1.0) / q_length;
    h = scaled(k, q);
    return true;
}

}  // namespace

LambertOutcome set_up_geometry(const LambertProblem& p, TransferGeometry& g) {
    if (!valid_input(p)) {
        return LambertOutcome::invalid_input;
    }
    // Lengths and directions.
    g.r1 = length(p.r1);
    g.r2 = length(p.r2);
    if (!(g.r1 > 0.0 && g.r2 > 0.0) || !std::isfinite(g.r1 * g.r2)) {
        return LambertOutcome::invalid_input;
    }
    g.ir1 = scaled(1.0 / g.r1, p.r1);
    g.ir2 = scaled(1.0 / g.r2, p.r2);
    const Vector3 d{p.r2.x - p.r1.x, p.r2.y - p.r1.y, p.r2.z - p.r1.z};
    g.c = length(d);
    if (g.c == 0.0) {
        return LambertOutcome::no_plane;
    }
    g.s = 0.5 * (g.r1 + g.r2 + g.c);

    // The transfer angle's half-angle from whichever of 1 + cos and 1 - cos
    // has no cancellation, the other from sin^2 = (1 + cos)(1 - cos).
    const double r1r2 = g.r1 * g.r2;
    const Vector3 r1xr2 = cross(p.r1, p.r2);
    const double cross_length = length(r1xr2);
    const double cos_theta = dot(p.r1, p.r2) / r1r2;
    g.sin_theta = cross_length / r1r2;
    // Read only where the plane is that of the positions, whose cross
    // product is not 0.
    const CrossRounding rounding =
        cross_length > 0.0 ? cross_rounding(p.r1, p.r2, r1xr2, cross_length) : CrossRounding{0.0, 0.0};
    g.cross_length_rounding = rounding.length;
    g.cross_direction_rounding = rounding.direction;
    double one_plus = 0.0;   // 1 + cos theta = 2 cos^2(theta / 2)
    double one_minus = 0.0;  // 1 - cos theta = 2 sin^2(theta / 2)
    g.half_angle_from_sine = cos_theta < 0.0;
    if (cos_theta >= 0.0) {
        one_plus = 1.0 + cos_theta;
        one_minus = g.sin_theta * g.sin_theta / one_plus;
    } else {
        one_minus = 1.0 - cos_theta;
        one_plus = g.sin_theta * g.sin_theta / one_minus;
    }

    // The plane and the direction of motion in it.
    Vector3 h{};
    bool long_way = false;
    const bool collinear = !(g.sin_theta > collinear_sine);
    if (!collinear) {
        g.plane = LambertPlane::of_positions;
        plane_of_positions(p, r1xr2, cross_length, h, long_way);
    } else if (cos_theta > 0.0) {
        // Along one line outwards: a radial orbit, N = 0 and no whole turn.
        if (p.revolutions != 0 || p.direction == LambertDirection::long_way) {
            return LambertOutcome::no_plane;
        }
        g.plane = LambertPlane::radial;
        one_minus = 0.0;
        one_plus = 2.0;
    } else {
        if (!plane_of_normal(p, g.ir1, h)) {
            return LambertOutcome::no_plane;
        }
        g.plane = LambertPlane::of_normal;
        g.half_angle_from_sine = false;
        one_minus = 2.0;
        one_plus = 0.0;
    }
    g.it1 = cross(h, g.ir1);
    g.it2 = cross(h, g.ir2);

    // The constants of the time equation and of the velocities.
    const double half_cos = std::sqrt(0.5 * one_plus);
    g.lambda = std::fmin(1.0, std::sqrt(r1r2) * half_cos / g.s);  // its rounding may pass 1
    if (long_way) {
        g.lambda = -g.lambda;
    }
    g.chord_ratio = g.c / g.s;
    g.rho = (g.r1 - g.r2) / g.c;
    g.sigma = std::sqrt(2.0 * r1r2 * one_minus) / g.c;
    g.gamma = std::sqrt(0.5 * p.mu * g.s);
    g.t = p.t * (std::sqrt(2.0 * p.mu / g.s) / g.s);
    if (!std::isfinite(g.t) || !std::isfinite(g.gamma) || !(g.t > 0.0)) {
        return LambertOutcome::invalid_input;
    }
    return LambertOutcome::solved;
}

}  // namespace twobody
