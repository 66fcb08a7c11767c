#include "elem2rv/solve_kepler.h"

#include <cfloat>
#include <cmath>

#include "common/fault_math.h"
#include "common/records.h"

namespace twobody {

namespace {

// elem2rv's solve: from the mean anomaly itself, in at most eleven Newton
// steps, each ending the solve once it changes E by less than the tolerance.
constexpr int kepler_step_cap = 10;
constexpr double kepler_tolerance_rad = 5e-17;

// The rounding allowed in a residual, relative to |E| + |M|.
constexpr double residual_rounding = 8.0 * DBL_EPSILON;

// The bracketed solve gives up after this many steps; bisection alone
// narrows a bracket of width 2 to below the spacing of doubles in far fewer.
constexpr int bracket_step_limit = 200;

// Kepler's equation less the mean anomaly, E - e sin E - M, in radians.
double kepler_residual(double E, double e, double M) {
    return mean_anomaly_of_eccentric(E, e) - M;
}

// Whether E solves Kepler's equation to within the rounding of evaluating
// it: a few units in the last place of |E| + |M|. Newton steps that settled
// on the root always pass, with a wide margin; steps that ran out before
// reaching it do not.
bool solves_kepler(double E, double e, double M) {
    const double limit = residual_rounding * (std::fabs(E) + std::fabs(M));
    return std::fabs(kepler_residual(E, e, M)) <= limit;
}

// The root of E - e sin E = M for |e| < 1, by Newton steps kept inside the
// bracket [M - |e|, M + |e|], which holds the root since |E - M| =
// |e sin E| <= |e|. The residual rises strictly with E, so its sign tells on
// which side of the root each iterate lies; a Newton step that would leave
// the bracket is replaced by its midpoint. Every step treats M and -M
// alike, so the root of -M is exactly the negated root of M. Stops when the
// residual is zero, the bracket cannot be split any further, or a Newton
// step moves E by no more than the spacing of doubles at E.
double solve_in_bracket(double M, double e) {
    double low = M - std::fabs(e);
    double high = M + std::fabs(e);
    double E = M;
    for (int step = 0; step < bracket_step_limit; ++step) {
        const double f = kepler_residual(E, e, M);
        if (f == 0.0) {
            return E;
        }
        if (f < 0.0) {
            low = E;
        } else {
            high = E;
        }
        const double newton = E - f / (1.0 - e * checked_cos(E));
        if (low < newton && newton < high) {
            const double change = std::fabs(newton - E);
            E = newton;
            if (change <= std::nextafter(std::fabs(E), INFINITY) - std::fabs(E)) {
                return E;
            }
        } else {
            const double middle = 0.5 * (low + high);
            if (middle <= low || middle >= high) {
                return E;
            }
            E = middle;
        }
    }
    return E;
}

}  // namespace

double solve_kepler(double mean_anomaly_deg, double start_deg, double e, int step_cap,
                    double tolerance_rad) {
    // Angles of a full turn or more are brought into (-360, 360), with their
    // signs; fmod is exact, and leaves smaller angles as they are.
    const double start_in_turn = checked_fmod(start_deg, full_turn_degrees);
    const double mean_in_turn = checked_fmod(mean_anomaly_deg, full_turn_degrees);

    // To radians: the starting value, then the mean anomaly.
    const double start = start_in_turn * degrees_to_radians;
    const double M = mean_in_turn * degrees_to_radians;

    // Newton steps, each reduced modulo 2 pi, until a step changes E by less
    // than the tolerance or the step cap is passed.
    int steps = 0;
    double E = start;
    double d = 0.0;
    do {
        steps = steps + 1;
        const double E_prev = E;
        const double sin_E = checked_sin(E);
        const double cos_E = checked_cos(E);
        E = E - ((E - e * sin_E) - M) / (1.0 - e * cos_E);
        E = checked_fmod(E, two_pi);
        d = std::fabs(E - E_prev);
    } while (!(d < tolerance_rad) && !(steps > step_cap));

    // Where the steps have not reached the root, it is found inside its
    // bracket instead.
    if (!solves_kepler(E, e, M)) {
        E = solve_in_bracket(M, e);
    }
    return E * radians_to_degrees;
}

double eccentric_anomaly_degrees(double m_deg, double e) {
    return solve_kepler(m_deg, m_deg, e, kepler_step_cap, kepler_tolerance_rad);
}

}  // namespace twobody
