// Differences of two products that keep their digits however much the
// products cancel: the components of a cross product of nearly parallel
// vectors, formed to within about an ulp of themselves; and an error-free
// sum.
//
// One error-free product, two_product, gives each product with its rounding
// exactly; two differences are formed from it. They are equally accurate but
// round differently, so each program keeps the one its printed digits come
// from: propagate's periapsis anchor takes kahan_difference_of_products and
// rv2elem's nearly radial angular momentum difference_of_exact_products.
// Taking either for both would move the last digit of some printed results.
#pragma once

#include <cmath>

#include "common/cross_product.h"
#include "common/records.h"

namespace twobody {

// A product as rounded and what its rounding added: x y = product - excess.
struct ExactProduct {
    double product;  // x y rounded
    double excess;   // product - x y, exactly
};

// The product x y and its rounding, exactly.
// Method: the error-free product (T. Ogita, S. M. Rump and S. Oishi,
// Accurate sum and dot product, SIAM J. Sci. Comput. 26, 2005), the excess
// rounded once by std::fma, fma(-x, y, product), which is exact.
// Inputs: x, y, in any units.
// Returns the product and its excess, in the units of x y.
// Failure: none of its own; a product beyond the doubles gives an infinity
// or a NaN, and an excess below the subnormals is not exact.
// Notes:
// 1. std::fma rounds once in every build, with or without a fused
//    multiply-add instruction (the library computes it exactly where the
//    processor has none), so the result is the same in every build.
// 2. No operand is scaled, so x and y of any size whose product is a double
//    give the excess (Dekker's splitting of x and y would overflow for
//    |x| or |y| beyond about 2^996).
// 3. An exact product has the excess +0.
inline ExactProduct two_product(double x, double y) {
    const double product = x * y;
    const double excess = std::fma(-x, y, product);
    return ExactProduct{product, excess};
}

// x1 y1 - x2 y2, to within two units in the last place of the result.
// Method: Kahan's algorithm. x1 y1 - p2 rounded once, fma(x1, y1, -p2),
// plus the excess of p2 = x2 y2 from two_product (C.-P. Jeannerod,
// N. Louvet and J.-M. Muller, Further analysis of Kahan's algorithm for the
// accurate computation of 2 x 2 determinants, Math. Comp. 82, 2013, for the
// bound).
// Inputs: x1, y1, x2, y2, in any units; the two products in the same.
// Returns the difference, in the units of the products.
// Failure: as two_product.
// Notes:
// 1. Propagate's periapsis anchor forms its angular momentum with it.
inline double kahan_difference_of_products(double x1, double y1, double x2, double y2) {
    const ExactProduct p2 = two_product(x2, y2);
    const double difference = std::fma(x1, y1, -p2.product);
    return difference + p2.excess;
}

// x1 y1 - x2 y2, to within two units in the last place of the result.
// Method: both products by two_product; the difference of the rounded
// products, exact where they cancel (Sterbenz), plus the difference of
// their excesses: (p1 - p2) + (excess2 - excess1).
// Inputs: x1, y1, x2, y2, in any units; the two products in the same.
// Returns the difference, in the units of the products.
// Failure: as two_product.
// Notes:
// 1. rv2elem forms the angular momentum of a nearly radial state with it.
inline double difference_of_exact_products(double x1, double y1, double x2, double y2) {
    const ExactProduct p1 = two_product(x1, y1);
    const ExactProduct p2 = two_product(x2, y2);
    return (p1.product - p2.product) + (p2.excess - p1.excess);
}

// A sum as rounded and what its rounding left out: a + b = sum + error.
struct ExactSum {
    double sum;    // a + b rounded
    double error;  // a + b - sum, exactly
};

// The sum a + b and its rounding, exactly.
// Method: the error-free sum of D. E. Knuth (The Art of Computer
// Programming, vol. 2, 4.2.2), six operations, whatever the order of |a|
// and |b|.
// Inputs: a, b, in any one unit.
// Returns the sum and its error, in that unit.
// Failure: none of its own; a sum beyond the doubles gives an infinity and
// a NaN error.
inline ExactSum two_sum(double a, double b) {
    const double sum = a + b;
    const double b_part = sum - a;
    const double a_part = sum - b_part;
    return ExactSum{sum, (a - a_part) + (b - b_part)};
}

// One of the two differences above, as exact_angular_momentum takes it.
using DifferenceOfProducts = double (*)(double, double, double, double);

// The specific angular momentum h = r x v of the state s, each component
// by the difference given: to within two units in the last place of itself,
// however nearly parallel r and v are.
// Inputs: difference, kahan_difference_of_products or
// difference_of_exact_products; s, position (length) and velocity
// (length/time).
// Returns h, in length^2/time.
// Failure: as two_product.
template <DifferenceOfProducts difference>
CrossProduct<double> exact_angular_momentum(const StateVector& s) {
    const double hx = difference(s.ry, s.vz, s.rz, s.vy);
    const double hy = difference(s.rz, s.vx, s.rx, s.vz);
    const double hz = difference(s.rx, s.vy, s.ry, s.vx);
    return CrossProduct<double>{hx, hy, hz};
}

}  // namespace twobody
