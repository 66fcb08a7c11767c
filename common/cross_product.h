// The plain cross product, written once for every numeric type: double, and
// the lane packs of the batch.
#pragma once

namespace twobody {

// The three components of a cross product.
template <class Real>
struct CrossProduct {
    Real x;
    Real y;
    Real z;
};

// The cross product a x b.
//
// Inputs: a = (ax, ay, az) and b = (bx, by, bz); Real, double or a pack with
// the basic IEEE operations.
// Returns a x b, in the units of a times those of b.
// Failure: none of its own; an overflow gives infinite components.
// Notes:
// 1. Each component is a difference of two products, rounded as it comes
//    (no fused multiply-add): where a and b are nearly parallel the
//    components cancel and keep few digits.
template <class Real>
CrossProduct<Real> plain_cross(const Real& ax, const Real& ay, const Real& az, const Real& bx, const Real& by,
                               const Real& bz) {
    const Real x = ay * bz - az * by;
    const Real y = az * bx - ax * bz;
    const Real z = ax * by - ay * bx;
    return CrossProduct<Real>{x, y, z};
}

// The square of the length of a cross product.
//
// Inputs: c, in any unit. Returns (c.x^2 + c.y^2) + c.z^2, in its square.
// Failure: none of its own; an overflow gives an infinity.
template <class Real>
Real squared_length(const CrossProduct<Real>& c) {
    return c.x * c.x + c.y * c.y + c.z * c.z;
}

// The specific angular momentum h = r x v of a state, by plain_cross.
//
// Inputs: s, a StateVector or a state of lane packs with the same members:
// position (length) and velocity (length/time).
// Returns h, in length^2/time.
// Failure: as plain_cross.
template <class State>
auto plain_angular_momentum(const State& s) {
    return plain_cross(s.rx, s.ry, s.rz, s.vx, s.vy, s.vz);
}

}  // namespace twobody
