// A state through its elements and back: state_to_elements, then the
// driver's conversion of the angles to radians and elements_to_state, on
// arbitrary elliptic states of moderate size (each input double has its
// binary exponent folded so that components lie between 2^-20 and 2^20 or
// are exactly 0, and mu between 2^-20 and 2^40; states of an eccentricity
// from 0.001 to 0.9 and an inclination that is exactly 0 or 180 or at least
// 0.001 rad away from them are used). The state comes back, whatever the
// quadrants and whichever of the equatorial choices the elements took, at
// the apsides and the nodes too, to within a few hundred roundings of its
// size.
#include <cfenv>
#include <cmath>
#include <initializer_list>

#include "common/cross_product.h"
#include "elem2rv/elements_to_state.h"
#include "fuzz/fuzz_support.h"
#include "rv2elem/state_to_elements.h"

namespace {

using twobody::fuzz::property_broken;

constexpr double degrees_to_radians = 0.017453292519943295;
// Each element is good to a few times its conditioning, which for these
// orbits is at most some hundred units in the last place of the state
// (an inclination of 0.001 rad, an eccentricity of 0.001).
constexpr double round_trip_tolerance = 1e-11;


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::Bytes bytes{data, size};
    twobody::StateVector s{};
    double mu = 0.0;
    if (!twobody::fuzz::take_finite_values(bytes, {&s.rx, &s.ry, &s.rz, &s.vx, &s.vy, &s.vz, &mu})) {
        return 0;
    }
    for (double* value : {&s.rx, &s.ry, &s.rz, &s.vx, &s.vy, &s.vz, &mu}) {
        *value = twobody::fuzz::folded(*value, -20, 40);
    }
    mu = twobody::fuzz::folded(std::fabs(mu), -20, 60);
    if (mu == 0.0) {
        return 0;
    }

    // The orbit of the state, computed here: an ellipse of the wanted
    // eccentricity and inclination, or the state is not used.
    const double r = std::sqrt(s.rx * s.rx + s.ry * s.ry + s.rz * s.rz);
    const double v2 = s.vx * s.vx + s.vy * s.vy + s.vz * s.vz;
    const double v = std::sqrt(v2);
    if (r == 0.0 || v == 0.0 || !(v2 / 2.0 - mu / r < 0.0)) {
        return 0;
    }
    const double rv = s.rx * s.vx + s.ry * s.vy + s.rz * s.vz;
    const double ex = ((v2 - mu / r) * s.rx - rv * s.vx) / mu;
    const double ey = ((v2 - mu / r) * s.ry - rv * s.vy) / mu;
    const double ez = ((v2 - mu / r) * s.rz - rv * s.vz) / mu;
    const double e = std::sqrt(ex * ex + ey * ey + ez * ez);
    const twobody::CrossProduct<double> h_vector = twobody::plain_angular_momentum(s);
    const double hx = h_vector.x;
    const double hy = h_vector.y;
    const double hz = h_vector.z;
    const double h = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double sin_i = std::sqrt(hx * hx + hy * hy) / h;
    if (!(e >= 1e-3 && e <= 0.9) || !(sin_i == 0.0 || sin_i >= 1e-3)) {
        return 0;
    }

    std::feclearexcept(FE_ALL_EXCEPT);
    twobody::OrbitalElements el{};
    twobody::DerivedQuantities dq{};
    twobody::state_to_elements(s, mu, el, dq);
    if (twobody::fuzz::arithmetic_flags() != 0) {
        property_broken("an arithmetic fault for an ellipse (r = %.17g %.17g %.17g, v = %.17g %.17g %.17g, "
                        "mu = %.17g)",
                        s.rx, s.ry, s.rz, s.vx, s.vy, s.vz, mu);
    }
    el.i = el.i * degrees_to_radians;
    el.lan = el.lan * degrees_to_radians;
    el.w = el.w * degrees_to_radians;
    el.m = el.m * degrees_to_radians;
    twobody::StateVector back{};
    if (twobody::elements_to_state(el, mu, back) != 0 || twobody::fuzz::arithmetic_flags() != 0) {
        property_broken("the elements of an ellipse are refused or fault (r = %.17g %.17g %.17g, "
                        "v = %.17g %.17g %.17g, mu = %.17g)",
                        s.rx, s.ry, s.rz, s.vx, s.vy, s.vz, mu);
    }

    const double position_error =
        std::sqrt((back.rx - s.rx) * (back.rx - s.rx) + (back.ry - s.ry) * (back.ry - s.ry) +
                  (back.rz - s.rz) * (back.rz - s.rz)) / r;
    const double velocity_error =
        std::sqrt((back.vx - s.vx) * (back.vx - s.vx) + (back.vy - s.vy) * (back.vy - s.vy) +
                  (back.vz - s.vz) * (back.vz - s.vz)) / v;
    if (!(position_error <= round_trip_tolerance) || !(velocity_error <= round_trip_tolerance)) {
        property_broken("the state comes back off by %g in position and %g in velocity: r = %.17g %.17g %.17g, "
                        "v = %.17g %.17g %.17g, mu = %.17g; back r = %.17g %.17g %.17g, v = %.17g %.17g %.17g",
                        position_error, velocity_error, s.rx, s.ry, s.rz, s.vx, s.vy, s.vz, mu, back.rx, back.ry,
                        back.rz, back.vx, back.vy, back.vz);
    }
    return 0;
}
