// Lambert's problem: the conic that joins two positions in a given time.
#pragma once

namespace twobody {

// A vector of three components: a position (length) or a velocity
// (length/time).
struct Vector3 {
    double x;
    double y;
    double z;
};

// Which way the transfer goes from r1 to r2.
enum class LambertDirection {
    prograde,    // angular momentum along the normal
    retrograde,  // angular momentum against the normal
    short_way,   // through the transfer angle below 180 degrees
    long_way,    // through the transfer angle above 180 degrees
};

// Of the two transfers of N >= 1 whole revolutions in one time: left has
// the smaller x (the longer path in eccentric anomaly, x in (-1, x_min)),
// right the larger (x in (x_min, 1)), x_min being the x of least time.
enum class LambertBranch { left, right };

// One Lambert problem.
struct LambertProblem {
    Vector3 r1;       // position at the start, length
    Vector3 r2;       // position at the end, length
    double t;         // time of flight, above 0
    double mu;        // gravitational parameter, length^3/time^2, above 0
    LambertDirection direction = LambertDirection::prograde;
    Vector3 normal = {0.0, 0.0, 1.0};  // for prograde and retrograde
    int revolutions = 0;               // N, whole revolutions before r2
    LambertBranch branch = LambertBranch::left;  // for N >= 1
};

// The velocities of the transfer, length/time.
struct LambertSolution {
    Vector3 v1;  // at r1
    Vector3 v2;  // at r2
};

// How a solve ended.
enum class LambertOutcome {
    solved,         // v1 and v2 are accurate to about error_estimate
    invalid_input,  // r1 or r2 of zero length or of a squared length
                    // that underflows to 0, lengths whose product
                    // overflows, t or mu not above 0, N below 0, or an
                    // input that is not finite
    no_plane,       // r1 and r2 collinear, and the transfer has no plane:
                    // 180 degrees the short or long way, or with a normal
                    // along r1; 0 degrees the long way or with N >= 1; or
                    // r1 equal to r2
    no_solution,    // no transfer of N revolutions takes as little as t
    unsolved,       // the time equation could not be solved
    too_inaccurate, // solved, but the estimate exceeds lambert_accuracy_limit:
                    // v1 and v2 are written, not to be trusted
};

// The relative error beyond which velocities are not given out as solved.
inline constexpr double lambert_accuracy_limit = 1e-5;

// The plane the transfer was solved in.
enum class LambertPlane {
    of_positions,  // the plane of r1 and r2
    of_normal,     // r1 and r2 opposite: the plane through them normal to
                   // the given normal's part across r1
    radial,        // r2 along r1: a straight-line (radial) orbit
};

// What a solve reports besides the velocities.
struct LambertReport {
    LambertOutcome outcome;
    LambertPlane plane;
    int iterations;         // evaluations of the time equation, those of
                            // the least time of N >= 1 revolutions included
    double error_estimate;  // estimated relative error of v1 and of v2
    double x;               // the solution's x (below 1 an ellipse, 1 the
                            // parabola, above 1 a hyperbola)
    double least_time;      // N >= 1: the least time of flight of an
                            // N-revolution transfer; 0 for N = 0
};

// Solves Lambert's problem: the velocities v1 at r1 and v2 at r2 of the
// conic under mu that carries a body from r1 to r2 in the time t, in the
// direction asked, after N whole revolutions, on the branch asked when N >= 1.
// Every conic is covered: ellipses, the parabola and hyperbolas (N = 0).
//
// The method is that of Lancaster and Blanchard in the form of Izzo (D.
// Izzo, "Revisiting Lambert's problem", Celestial Mechanics and Dynamical
// Astronomy 121, 2015, 1-15): the non-dimensional time T(x) of the
// variable x (x^2 = 1 - s / 2a, s the semi-perimeter of the triangle of
// r1, r2 and the centre), solved by Householder's third-order iteration
// from Izzo's starting guesses, inside a bracket that narrows with every
// evaluation. T(x) is written as Lagrange's equation, (f(alpha) - f(beta) +
// 2 pi N) / (2 (1 - x^2)^(3/2)) with f(a) = a - sin a (sinh a - a for a
// hyperbola) summed as a series for small angles, so that it keeps its
// digits through the parabola; the half-angle of the transfer comes from
// the cross and dot products, so that it keeps them at 180 degrees. The
// least time of N revolutions is the minimum of T(x), found by Halley's
// iteration (Izzo).
//
// Inputs: problem: r1 and r2 (length), t (time, above 0), mu
// (length^3/time^2, above 0), the direction and its normal, N and, for
// N >= 1, the branch.
// Outputs: solution, v1 and v2 (length/time); report, when given: the
// outcome, the plane, the number of evaluations, the error estimate (from
// what the last step of the iteration leaves and the rounding of each
// stage: the geometry, T(x), the velocities; infinite where a flat time
// curve or a speed of 0 leaves it untold), the x of the solution and, for
// N >= 1, the least time.
// Returns true when solved: solution holds v1 and v2, accurate to within
// lambert_accuracy_limit by the estimate.
// Failure: false, with the reason in report's outcome (invalid_input,
// no_plane, no_solution, unsolved, too_inaccurate); solution is not written,
// except when too_inaccurate, where it is written but not to be trusted.
//
// Notes:
// 1. The plane of the transfer is that of r1 and r2; the direction picks
//    one of the two transfers in it (prograde: the one whose angular
//    momentum has a positive part along the normal; a normal in the plane
//    gives the short way).
// 2. When r1 and r2 are collinear (their cross product within rounding of
//    zero) and opposite, only a normal gives a plane: the normal's part
//    across r1. When r2 lies along r1, the N = 0 transfer the short way
//    (or either way about a normal) is radial: v1 and v2 along r1.
// 3. N >= 1 has a solution when t is at least the least time of N
//    revolutions; at the least time the two branches meet.
// 4. propagate_universal carries (r1, v1) by t to r2 within the two
//    estimates (the tests check it on every reference case).
// 5. The routine keeps no state, allocates and prints nothing, and raises
//    no floating-point exception flag on valid input.
bool solve_lambert(const LambertProblem& problem, LambertSolution& solution,
                   LambertReport* report = nullptr);

// The largest number of whole revolutions N for which an N-revolution
// transfer takes no more than problem.t.
//
// Inputs: problem as for solve_lambert; problem.revolutions and branch are
// not read.
// Returns N, 0 or above.
// Failure: -1 when the problem has no solution for any N (invalid input or
// no plane).
int lambert_revolutions_max(const LambertProblem& problem);

}  // namespace twobody
