#include "lambert/time_of_flight.h"

#include <cmath>

#include "common/records.h"

namespace twobody {

namespace {

// Angles below this are summed as series: a - sin a and sinh a - a then
// keep every digit; above it the differences cancel less than one digit.
constexpr double series_angle = 2.5;

// The derivatives near the parabola of N = 0 (x above 0, |1 - x^2| below
// this) come from the series of T in 1 - x^2: there Izzo's closed forms
// divide a cancelled difference by 1 - x^2.
constexpr double derivative_series_width = 0.01;

// a^3 c3(z) with z = a^2 for an ellipse, -a^2 for a hyperbola:
// c3(z) = sum over k of (-z)^k / (2k + 3)!, thirteen terms (|z| < 6.25).
// So a - sin a = a^3 c3(a^2) and sinh a - a = a^3 c3(-a^2).
double series_c3(double z) {
    constexpr double inverse_factorials[] = {
        1.0 / 6.0, 1.0 / 120.0, 1.0 / 5040.0, 1.0 / 362880.0, 1.0 / 39916800.0,
        1.0 / 6227020800.0, 1.0 / 1307674368000.0, 1.0 / 355687428096000.0,
        1.0 / 121645100408832000.0, 1.0 / 51090942171709440000.0,
        1.0 / 25852016738884976640000.0, 1.0 / 15511210043330985984000000.0,
        1.0 / 10888869450418352160768000000.0};
    constexpr int terms = sizeof inverse_factorials / sizeof inverse_factorials[0];
    double sum = inverse_factorials[terms - 1];
    for (int k = terms - 2; k >= 0; --k) {
        sum = inverse_factorials[k] - z * sum;
    }
    return sum;
}

// Izzo's derivatives, from T itself: exact in form, and accurate wherever
// 1 - x^2 is not small next to the terms its numerators cancel.
void closed_derivatives(const TimeCurve& c, double u, TimeAtX& at) {
    const double x = at.x;
    const double y = at.y;
    const double l2 = c.lambda * c.lambda;
    const double l3 = l2 * c.lambda;
    const double l5 = l3 * l2;
    const double y3 = y * y * y;
    const double y5 = y3 * y * y;
    at.dt = (3.0 * at.t * x - 2.0 + 2.0 * l3 * x / y) / u;
    at.d2t = (3.0 * at.t + 5.0 * x * at.dt + 2.0 * c.chord_ratio * l3 / y3) / u;
    at.d3t = (7.0 * x * at.d2t + 8.0 * at.dt - 6.0 * c.chord_ratio * l5 * x / y5) / u;
}

// The derivatives of T for N = 0 from its series in u = 1 - x^2,
// T = sum of a_k u^k, a_k = 2 b_k (1 - lambda^(2k+3)) / (2k + 3), b_k the
// coefficients of (1 - w)^(-1/2); ten terms for |u| < 0.01.
void series_derivatives(const TimeCurve& c, double u, TimeAtX& at) {
    constexpr double b[] = {1.0, 0.5, 0.375, 0.3125, 0.2734375, 0.24609375, 0.2255859375,
                            0.20947265625, 0.196380615234375, 0.1854705810546875};
    constexpr int terms = sizeof b / sizeof b[0];
    const double l2 = c.lambda * c.lambda;
    double power = c.lambda * l2;  // lambda^(2k+3)
    double a[terms];
    for (int k = 0; k < terms; ++k) {
        a[k] = 2.0 * b[k] * (1.0 - power) / (2 * k + 3);
        power *= l2;
    }
    // dT/du, d2T/du2, d3T/du3 by Horner's rule.
    double t1 = 0.0;
    double t2 = 0.0;
    double t3 = 0.0;
    for (int k = terms - 1; k >= 1; --k) {
        t1 = t1 * u + k * a[k];
    }
    for (int k = terms - 1; k >= 2; --k) {
        t2 = t2 * u + k * (k - 1) * a[k];
    }
    for (int k = terms - 1; k >= 3; --k) {
        t3 = t3 * u + k * (k - 1) * (k - 2) * a[k];
    }
    const double x = at.x;
    at.dt = -2.0 * x * t1;
    at.d2t = 4.0 * x * x * t2 - 2.0 * t1;
    at.d3t = 12.0 * x * t2 - 8.0 * x * x * x * t3;
}

}  // namespace

void evaluate_time(const TimeCurve& c, double x, TimeAtX& at) {
    at.x = x;
    const double u = (1.0 - x) * (1.0 + x);
    at.y = std::sqrt(c.chord_ratio + c.lambda * c.lambda * x * x);
    const double turns = two_pi * c.revolutions;
    if (u == 0.0) {
        // x = 1, the parabola (x = -1 is no orbit).
        at.t = parabolic_time(c);
        at.magnitude = (2.0 / 3.0) * (1.0 + std::fabs(c.lambda * c.lambda * c.lambda));
    } else {
        // alpha and beta of Lagrange's equation, and f(alpha) - f(beta).
        const double root_u = std::sqrt(std::fabs(u));
        const double alpha = u > 0.0 ? 2.0 * std::acos(x) : 2.0 * std::asinh(root_u);
        const double beta = u > 0.0 ? 2.0 * std::asin(c.lambda * root_u) : 2.0 * std::asinh(c.lambda * root_u);
        const double sign = u > 0.0 ? 1.0 : -1.0;  // z = alpha^2 for an ellipse, -alpha^2 beyond
        if (alpha < series_angle) {
            // Both angles small (|beta| <= alpha): the series, their cubes
            // taken over (1 - x^2)^(3/2) first.
            const double qa = alpha / root_u;
            const double qb = beta / root_u;
            const double fa = qa * qa * qa * series_c3(sign * alpha * alpha);
            const double fb = qb * qb * qb * series_c3(sign * beta * beta);
            at.t = 0.5 * (fa - fb) + turns / (2.0 * u * root_u);
            at.magnitude = 0.5 * (std::fabs(fa) + std::fabs(fb)) + turns / (2.0 * u * root_u);
        } else {
            const double fa = sign * (alpha - (u > 0.0 ? std::sin(alpha) : std::sinh(alpha)));
            const double fb = std::fabs(beta) < series_angle
                                  ? beta * beta * beta * series_c3(sign * beta * beta)
                                  : sign * (beta - (u > 0.0 ? std::sin(beta) : std::sinh(beta)));
            const double denominator = 2.0 * std::fabs(u) * root_u;
            at.t = (fa - fb + turns) / denominator;
            at.magnitude = (std::fabs(fa) + std::fabs(fb) + turns) / denominator;
        }
    }
    if (c.revolutions == 0 && x > 0.0 && std::fabs(u) < derivative_series_width) {
        series_derivatives(c, u, at);
    } else {
        closed_derivatives(c, u, at);
    }
}

double time_at_zero(const TimeCurve& c) {
    return std::acos(c.lambda) + c.lambda * std::sqrt(c.chord_ratio) + pi * c.revolutions;
}

double parabolic_time(const TimeCurve& c) {
    return (2.0 / 3.0) * (1.0 - c.lambda * c.lambda * c.lambda);
}

}  // namespace twobody
