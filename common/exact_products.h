// A difference of two products that keeps its digits however much the
// products cancel: the components of a cross product of nearly parallel
// vectors, formed to within about an ulp of themselves.
#pragma once

#include <cmath>

#include "common/cross_product.h"
#include "common/records.h"

namespace twobody {

// x1 y1 - x2 y2, to within two units in the last place of the result.
// Method: Kahan's algorithm. The rounding error of p2 = x2 y2 is found
// exactly, p2 - x2 y2 = fma(-x2, y2, p2), and added to x1 y1 - p2 rounded
// once, fma(x1, y1, -p2) (C.-P. Jeannerod, N. Louvet and J.-M. Muller,
// Further analysis of Kahan's algorithm for the accurate computation of
// 2 x 2 determinants, Math. Comp. 82, 2013, for the bound).
// Inputs: x1, y1, x2, y2, in any units; the two products in the same.
// Returns the difference, in the units of the products.
// Failure: none of its own; a product beyond the doubles gives an infinity
// or a NaN, and one whose rounding error falls below the subnormals loses
// that error.
// Notes:
// 1. std::fma rounds once in every build, with or without a fused
//    multiply-add instruction (the library computes it exactly where the
//    processor has none), so the result is the same in every build.
inline double difference_of_products(double x1, double y1, double x2, double y2) {
    const double p2 = x2 * y2;
    const double p2_error = std::fma(-x2, y2, p2);
    const double difference = std::fma(x1, y1, -p2);
    return difference + p2_error;
}

// The specific angular momentum h = r x v of the state s, each component
// by difference_of_products: to within two units in the last place of
// itself, however nearly parallel r and v are.
// Inputs: s, position (length) and velocity (length/time).
// Returns h, in length^2/time.
// Failure: as difference_of_products.
inline CrossProduct<double> exact_angular_momentum(const StateVector& s) {
    const double hx = difference_of_products(s.ry, s.vz, s.rz, s.vy);
    const double hy = difference_of_products(s.rz, s.vx, s.rx, s.vz);
    const double hz = difference_of_products(s.rx, s.vy, s.ry, s.vx);
    return CrossProduct<double>{hx, hy, hz};
}

}  // namespace twobody
