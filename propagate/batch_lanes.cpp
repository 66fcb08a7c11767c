#include "propagate/batch_lanes.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "common/arithmetic_faults.h"
#include "propagate/orbit_geometry.h"
#include "propagate/propagation_stages.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TWOBODY_AVX2_LANES 1
#endif

namespace twobody {

#if defined(TWOBODY_AVX2_LANES)

namespace {

// The code below is compiled for AVX2 alone (no FMA, and the build's
// -ffp-contract=off holds): each lane performs the scalar routine's
// operations in its order, every one rounded as the scalar one is, so each
// lane's results are the scalar results bit for bit.
#define TWOBODY_AVX2 __attribute__((target("avx2")))

// Four lanes of doubles, and of masks with all 64 bits set where true.
typedef double Doubles __attribute__((vector_size(32)));
typedef std::int64_t Masks __attribute__((vector_size(32)));

// Eight lanes, as two groups of four whose chains of divisions overlap; the
// loops over the groups are unrolled (#pragma GCC unroll 2), so that both
// groups stay in registers.
constexpr int groups = 2;
constexpr int lanes_per_group = 4;
constexpr int lanes = groups * lanes_per_group;

// The pass limit of the bracketed iteration, as a lane counts its passes.
constexpr double newton_pass_limit = bracketed_pass_limit;

// The two series are summed side by side, term by term.
constexpr int series_steps = static_cast<int>(std::size(q_series_divisors));
static_assert(std::size(s4_series_divisors) == std::size(q_series_divisors));

// The problems in the lanes: their constants, the next trial, the bracket,
// the last evaluation, and where each problem stands. Per lane besides, the
// problem's index and its flight as prepared for the solve.
struct Lanes {
    Doubles r0[groups];
    Doubles sigma0[groups];
    Doubles alpha[groups];
    Doubles mu[groups];
    Doubles t[groups];
    Doubles psi[groups];     // the next trial; on leaving, the psi the iteration left
    Doubles passes[groups];  // evaluations made
    Doubles psi_low[groups];
    Doubles psi_high[groups];
    Doubles dt_low[groups];
    Doubles dt_high[groups];
    // The last evaluation; where one overflowed, all but its psi stay as
    // they were, as in the scalar record.
    Doubles ev_psi[groups];
    Doubles s0[groups];
    Doubles c1[groups];
    Doubles c2[groups];
    Doubles c3[groups];
    Doubles g[groups];
    Doubles dt[groups];
    Doubles r[groups];
    Masks finite[groups];
    Masks solved[groups];
    Masks active[groups];

    std::size_t index[lanes];
    PreparedPropagation prepared[lanes];
};

TWOBODY_AVX2 inline Doubles splat(double x) {
    return Doubles{x, x, x, x};
}

TWOBODY_AVX2 inline Doubles absolute(Doubles x) {
    const Masks magnitude_bits{INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX};
    return (Doubles)((Masks)x & magnitude_bits);
}

// a where m is true, else b.
TWOBODY_AVX2 inline Doubles select(Masks m, Doubles a, Doubles b) {
    return (Doubles)(((Masks)a & m) | ((Masks)b & ~m));
}

TWOBODY_AVX2 inline int lane_bits(Masks m) {
    return _mm256_movemask_pd((__m256d)(Doubles)m);
}

// Whether x is finite: |x| <= DBL_MAX, false for NaN as std::isfinite.
TWOBODY_AVX2 inline Masks finite(Doubles x) {
    return (Masks)(absolute(x) <= splat(DBL_MAX));
}

TWOBODY_AVX2 inline Masks strictly_inside(Doubles psi_low, Doubles psi_high, Doubles psi) {
    return (Masks)(psi_low < psi) & (Masks)(psi < psi_high);
}

// The time equation at the trial psi of every lane, as
// evaluate_time_equation evaluates it.
TWOBODY_AVX2 void evaluate_in_lanes(Lanes& l) {
    const Doubles zero = splat(0.0);
    const Doubles one = splat(1.0);

    // Quartering. z is multiplied by 0.25 until |z| <= 1, n times, and the
    // binary exponent of z tells n at once: for |z| = m 2^e with 1 <= m < 2,
    // n = ceil(e / 2) where m = 1 and ceil((e + 1) / 2) otherwise, and none
    // for |z| <= 1. Each multiplication by 0.25 is exact, so the quartered z
    // is z 2^-n 2^-n (n is at most 512). A z that overflowed is not
    // quartered.
    Doubles z_full[groups];
    Doubles z[groups];
    Masks n[groups];
    Masks in_range[groups];
    int quartered_lanes = 0;
    #pragma GCC unroll 2
    for (int h = 0; h < groups; ++h) {
        z_full[h] = (l.alpha[h] * l.psi[h]) * l.psi[h];
        in_range[h] = finite(z_full[h]);
        const Doubles magnitude = absolute(select(in_range[h], z_full[h], zero));
        const Masks above = (Masks)(magnitude > one);
        const Masks bits = (Masks)magnitude;
        const Masks e = (bits >> 52) - 1023;
        const Masks fractional = (Masks)((bits & 0x000fffffffffffff) != 0);
        n[h] = ((e + 1 - fractional) >> 1) & above;
        const Doubles scale = (Doubles)((1023 - n[h]) << 52);
        z[h] = (z_full[h] * scale) * scale;
        z[h] = select(in_range[h], z[h], zero);
        quartered_lanes |= lane_bits(above);
    }
    const bool quartered = quartered_lanes != 0;

    // Series, each summed from the inside out.
    Doubles s0[groups];
    Doubles s1[groups];
    Doubles s2[groups];
    Doubles s3[groups];
    Doubles u[groups];
    Doubles v[groups];
    #pragma GCC unroll 2
    for (int h = 0; h < groups; ++h) {
        u[h] = one;
        v[h] = one;
    }
    for (int k = 0; k < series_steps; ++k) {
        #pragma GCC unroll 2
        for (int h = 0; h < groups; ++h) {
            u[h] = one + (u[h] * z[h]) / splat(q_series_divisors[k]);
            v[h] = one + (v[h] * z[h]) / splat(s4_series_divisors[k]);
        }
    }
    #pragma GCC unroll 2
    for (int h = 0; h < groups; ++h) {
        const Doubles q = u[h] / splat(40.0);
        const Doubles s4 = v[h] / splat(24.0);
        s3[h] = (z[h] * q + splat(0.5)) / splat(3.0);
        s2[h] = z[h] * s4 + splat(0.5);
        s1[h] = z[h] * s3[h] + one;
        s0[h] = z[h] * s2[h] + one;
    }

    // Doubling back, lane by lane as many times as it was quartered.
    for (std::int64_t k = 0; quartered; ++k) {
        int any = 0;
        #pragma GCC unroll 2
        for (int h = 0; h < groups; ++h) {
            // Lanes doubled no further double 1, which raises no fault.
            const Masks doubling = (Masks)(n[h] > k);
            any |= lane_bits(doubling);
            const Doubles s0_now = select(doubling, s0[h], one);
            const Doubles s1_now = select(doubling, s1[h], one);
            const Doubles s1_doubled = s0_now * s1_now;
            const Doubles s0_doubled = (splat(2.0) * s0_now) * s0_now - one;
            s1[h] = select(doubling, s1_doubled, s1[h]);
            s0[h] = select(doubling, s0_doubled, s0[h]);
        }
        if (any == 0) {
            break;
        }
    }
    for (int h = 0; h < groups && quartered; ++h) {
        const Masks doubled = (Masks)(n[h] > 0);
        const Doubles divisor = select(doubled, z_full[h], one);
        s2[h] = select(doubled, (s0[h] - one) / divisor, s2[h]);
        s3[h] = select(doubled, (s1[h] - one) / divisor, s3[h]);
    }

    // Universal functions, time error and distance.
    #pragma GCC unroll 2
    for (int h = 0; h < groups; ++h) {
        const Doubles psi = l.psi[h];
        const Doubles c1 = s1[h] * psi;
        const Doubles c2 = (s2[h] * psi) * psi;
        const Doubles c3 = ((s3[h] * psi) * psi) * psi;
        const Doubles g = l.r0[h] * c1 + l.sigma0[h] * c2;
        const Doubles dt = (l.mu[h] * c3 + g) - l.t[h];
        const Doubles r = absolute((l.r0[h] * s0[h] + l.sigma0[h] * c1) + l.mu[h] * c2);

        const Masks written = in_range[h];
        l.ev_psi[h] = psi;
        l.s0[h] = select(written, s0[h], l.s0[h]);
        l.c1[h] = select(written, c1, l.c1[h]);
        l.c2[h] = select(written, c2, l.c2[h]);
        l.c3[h] = select(written, c3, l.c3[h]);
        l.g[h] = select(written, g, l.g[h]);
        l.dt[h] = select(written, dt, l.dt[h]);
        l.r[h] = select(written, r, l.r[h]);
        l.finite[h] = written & finite(c1) & finite(c2) & finite(g) & finite(dt) & finite(r);
    }
}

// One pass of the bracketed iteration in every active lane after its
// evaluation, as iterate_in_bracket makes it: the bracket narrowed, the next
// trial the first candidate strictly inside it. Returns, per group, the
// lanes whose iteration has ended.
TWOBODY_AVX2 void iterate_in_lanes(Lanes& l, int (&ended)[groups]) {
    const Doubles zero = splat(0.0);
    const Doubles one = splat(1.0);
    #pragma GCC unroll 2
    for (int h = 0; h < groups; ++h) {
        const Masks active = l.active[h];
        l.passes[h] = select(active, l.passes[h] + one, l.passes[h]);
        const Doubles ev_psi = l.ev_psi[h];
        const Doubles dt = l.dt[h];
        const Doubles r = l.r[h];
        const Doubles t = l.t[h];

        const Masks evaluated = active & l.finite[h];
        const Masks dt_zero = (Masks)(dt == zero);
        const Masks going_on = evaluated & ~dt_zero;

        // Narrowing.
        const Masks low = going_on & (Masks)(dt < zero);
        const Masks high = going_on & ~(Masks)(dt < zero);
        const Doubles psi_low = select(low, ev_psi, l.psi_low[h]);
        const Doubles dt_low = select(low, dt, l.dt_low[h]);
        const Doubles psi_high = select(high, ev_psi, l.psi_high[h]);
        const Doubles dt_high = select(high, dt, l.dt_high[h]);
        l.psi_low[h] = psi_low;
        l.dt_low[h] = dt_low;
        l.psi_high[h] = psi_high;
        l.dt_high[h] = dt_high;

        // Candidates of the next trial, in order; the others only where a
        // lane's Newton step leaves its bracket.
        // Only where the iteration goes on, as in the scalar routine: a lane
        // whose evaluation overflowed divides 0 by 1, which raises no fault.
        const Doubles newton = ev_psi - select(going_on, dt, zero) / select(going_on, r, one);
        const Masks in_newton = strictly_inside(psi_low, psi_high, newton);
        Doubles next = newton;
        Masks found = in_newton;
        if (lane_bits(going_on & ~in_newton) != 0) {
            const Masks low_smaller = (Masks)(absolute(dt_low) < absolute(dt_high));
            const Masks high_smaller = (Masks)(absolute(dt_high) < absolute(dt_low));
            // From one bound only, so that the other raises no fault.
            const Doubles psi_from = select(low_smaller, psi_low, psi_high);
            const Doubles dt_from = select(low_smaller, dt_low, select(high_smaller, dt_high, zero));
            const Doubles extrapolated =
                select(low_smaller | high_smaller, psi_from * (one - (splat(4.0) * dt_from) / t), newton);
            const Doubles doubled = select((Masks)(t > zero), splat(2.0) * psi_low, splat(2.0) * psi_high);
            const Doubles interpolated = psi_low + (psi_high - psi_low) * (-dt_low / (dt_high - dt_low));
            const Doubles bisected = psi_low + (psi_high - psi_low) * splat(0.5);
            const Masks in_extrapolated = strictly_inside(psi_low, psi_high, extrapolated);
            const Masks in_doubled = strictly_inside(psi_low, psi_high, doubled);
            const Masks in_interpolated = strictly_inside(psi_low, psi_high, interpolated);
            const Masks in_bisected = strictly_inside(psi_low, psi_high, bisected);
            next = select(in_newton, newton,
                          select(in_extrapolated, extrapolated,
                                 select(in_doubled, doubled, select(in_interpolated, interpolated, bisected))));
            found = in_newton | in_extrapolated | in_doubled | in_interpolated | in_bisected;
        }

        // Where each lane's iteration ends, and whether it solved.
        const Masks at_limit = going_on & found & (Masks)(l.passes[h] > splat(newton_pass_limit));
        const Masks bounds_closed = going_on & ~found;
        const Masks correction_below_rounding = (Masks)(r > zero) & (Masks)(newton == ev_psi);
        const Masks continuing = going_on & found & ~at_limit;
        l.solved[h] = (evaluated & dt_zero) | bounds_closed | (at_limit & correction_below_rounding);
        l.psi[h] = select(going_on, next, ev_psi);
        ended[h] = lane_bits(active & ~continuing);
    }
}

// Puts the next problem that reaches the bracketed iteration into lane j;
// problems whose set-up fails are finished on the way. The lane is left
// inactive when there are none.
void fill_lane(Lanes& l, int j, std::span<PropagationInput> inputs, std::size_t& next, const BatchOutputs& out,
               int& all_raised) {
    const int h = j / lanes_per_group;
    const int i = j % lanes_per_group;
    while (next < inputs.size()) {
        const std::size_t k = next++;
        // A set-up that succeeds raises no fault: its results are finite,
        // and in its formulas an overflow or an invalid operation leaves an
        // infinity or a NaN in them (no operation turns either back into a
        // finite number; the one division is by the finite, non-zero r0).
        // So the flags before the solve are none, as for the scalar routine
        // called with the flags cleared, and they are worked with only for a
        // set-up that fails.
        PreparedPropagation& prepared = l.prepared[j];
        if (!prepare_propagation(inputs[k], prepared)) {
            clear_arithmetic_faults();
            prepare_propagation(inputs[k], prepared);
            record_problem(out, k, false, PropagationReport{PropagationOutcome::unsolved, 0, 0.0},
                           raised_arithmetic_faults(), all_raised);
            continue;
        }
        prepared.flags_before_solve = 0;
        l.index[j] = k;
        const PropagationProblem& p = prepared.problem;
        const Bracket& b = prepared.bracket;
        l.r0[h][i] = p.r0;
        l.sigma0[h][i] = p.sigma0;
        l.alpha[h][i] = p.alpha;
        l.mu[h][i] = p.mu;
        l.t[h][i] = p.t;
        l.psi[h][i] = prepared.psi;
        l.passes[h][i] = 0.0;
        l.psi_low[h][i] = b.psi_low;
        l.psi_high[h][i] = b.psi_high;
        l.dt_low[h][i] = b.dt_low;
        l.dt_high[h][i] = b.dt_high;
        l.ev_psi[h][i] = 0.0;
        l.s0[h][i] = 0.0;
        l.c1[h][i] = 0.0;
        l.c2[h][i] = 0.0;
        l.c3[h][i] = 0.0;
        l.g[h][i] = 0.0;
        l.dt[h][i] = 0.0;
        l.r[h][i] = 0.0;
        l.finite[h][i] = 0;
        l.active[h][i] = -1;
        return;
    }
    // An idle lane evaluates at z = 0, which costs no quartering, and raises
    // no fault.
    l.r0[h][i] = 1.0;
    l.sigma0[h][i] = 0.0;
    l.alpha[h][i] = 0.0;
    l.mu[h][i] = 0.0;
    l.t[h][i] = 1.0;
    l.psi[h][i] = 0.0;
    l.psi_low[h][i] = 0.0;
    l.psi_high[h][i] = unbounded_psi;
    l.dt_low[h][i] = -1.0;
    l.dt_high[h][i] = unbounded_psi;
    l.active[h][i] = 0;
}

// Where the bracketed iteration of lane j ended.
BracketedIteration lane_iteration(const Lanes& l, int j) {
    const int h = j / lanes_per_group;
    const int i = j % lanes_per_group;
    BracketedIteration iteration{};
    iteration.last = TimeEquationEvaluation{l.ev_psi[h][i], l.s0[h][i], l.c1[h][i], l.c2[h][i], l.c3[h][i],
                                            l.g[h][i],      l.dt[h][i], l.r[h][i],  l.finite[h][i] != 0};
    iteration.bracket = Bracket{l.psi_low[h][i], l.psi_high[h][i], l.dt_low[h][i], l.dt_high[h][i]};
    iteration.passes = static_cast<int>(l.passes[h][i]);
    iteration.psi = l.psi[h][i];
    iteration.solved = l.solved[h][i] != 0;
    return iteration;
}

// Hands the problem of lane j, whose bracketed iteration has ended, to the
// scalar stages that follow it: no flag was raised before its solve (its
// set-up raised none), so the stages clear every flag raised when its solve
// ends, those the lanes and the problems before it left included, and the
// flags after them are its own.
bool finish_lane(const Lanes& l, int j, std::span<PropagationInput> inputs, const BatchOutputs& out,
                 int& all_raised) {
    const std::size_t k = l.index[j];
    PropagationReport report{PropagationOutcome::unsolved, 0, 0.0};
    int faults = 0;
    const bool solved =
        complete_propagation(inputs[k], l.prepared[j], lane_iteration(l, j), out.states[k], report, faults);
    return record_problem(out, k, solved, report, faults, all_raised);
}

// The same for the problems of several lanes (finished, count of them), with
// the fault flags cleared before them and read once after them all: where
// none is raised then, none was raised by them either, and each one's faults
// are none. Otherwise each is finished once more, bit for bit the same, by
// finish_lane. Returns the number solved.
std::size_t finish_lanes(const Lanes& l, const int* finished, int count, std::span<PropagationInput> inputs,
                         const BatchOutputs& out, int& all_raised) {
    clear_arithmetic_faults();
    bool solved[lanes];
    PropagationReport reports[lanes];
    for (int n = 0; n < count; ++n) {
        const int j = finished[n];
        const std::size_t k = l.index[j];
        reports[n] = PropagationReport{PropagationOutcome::unsolved, 0, 0.0};
        solved[n] = complete_propagation_leaving_flags(inputs[k], l.prepared[j], lane_iteration(l, j), out.states[k],
                                                       reports[n]);
    }
    std::size_t solved_count = 0;
    if (raised_arithmetic_faults() != 0) {
        for (int n = 0; n < count; ++n) {
            solved_count += finish_lane(l, finished[n], inputs, out, all_raised) ? 1 : 0;
        }
        return solved_count;
    }
    for (int n = 0; n < count; ++n) {
        solved_count += record_problem(out, l.index[finished[n]], solved[n], reports[n], 0, all_raised) ? 1 : 0;
    }
    return solved_count;
}

TWOBODY_AVX2 inline Doubles square_root(Doubles x) {
    return (Doubles)_mm256_sqrt_pd((__m256d)x);
}

// The smaller and the larger of two errors or distances, as the estimate
// takes them: a NaN in b gives way to a.
TWOBODY_AVX2 inline Doubles smaller(Doubles a, Doubles b) {
    return select((Masks)(a < b) | (Masks)(b != b), a, b);
}

TWOBODY_AVX2 inline Doubles larger(Doubles a, Doubles b) {
    return select((Masks)(a > b) | (Masks)(b != b), a, b);
}

// Whether the length of a vector whose squares sum to sum is its square
// root, as vector_length takes it.
TWOBODY_AVX2 inline Masks plain_length(Doubles sum) {
    return (Masks)(sum > splat(DBL_MIN)) & (Masks)(sum <= splat(DBL_MAX));
}

// Whether the problem of lane j leaves the bracketed iteration as the
// scalar routine takes it without more: solved within the bound of the
// root (worked out, as complete_solve does, only beyond its sure bound), so
// that its state and estimate follow from the last evaluation alone.
TWOBODY_AVX2 bool solved_as_posed(const Lanes& l, int j, std::span<PropagationInput> inputs) {
    const int h = j / lanes_per_group;
    const int i = j % lanes_per_group;
    const PreparedPropagation& prepared = l.prepared[j];
    if (l.solved[h][i] == 0) {
        return false;
    }
    const double psi = l.ev_psi[h][i];
    const double t = l.t[h][i];
    const bool beyond_sure_bound = std::fabs(psi) > 2.0 * std::fabs(t) / l.r0[h][i];
    const double psi_bound =
        beyond_sure_bound ? root_bound(solved_start(prepared, inputs[l.index[j]]), l.alpha[h][i], l.mu[h][i], t)
                          : INFINITY;
    return std::fabs(psi) <= psi_bound;
}

// Problems solved as posed, gathered from the lanes as they leave them, to
// have their states and estimates formed four at a time: per slot the
// problem, its start, its last evaluation, the error of its time of flight
// (of whole periods taken out of it; for a flight from periapsis, of its
// time from there, tau0 + t), what a flight from periapsis inherits besides
// (the error of alpha and of the periapsis state), its evaluations, and the psi to write back with the
// offset of the problem solved. An empty slot holds a benign problem (the
// unit circle at psi 0), which raises no fault.
struct SolvedAsPosed {
    int count;
    Doubles r0, sigma0, alpha, mu, t;
    Doubles rx, ry, rz, vx, vy, vz;
    Doubles psi, s0, c1, c2, c3, g, dt, r;
    Doubles inherited_time, inherited_alpha, state_error;
    Masks anchored;
    std::size_t index[lanes_per_group];
    int passes[lanes_per_group];
    double psi_out[lanes_per_group];
    double psi_offset[lanes_per_group];
};

TWOBODY_AVX2 void empty_slots(SolvedAsPosed& q) {
    const Doubles zero{0.0, 0.0, 0.0, 0.0};
    const Doubles one{1.0, 1.0, 1.0, 1.0};
    q.count = 0;
    q.r0 = one;
    q.sigma0 = zero;
    q.alpha = zero;
    q.mu = one;
    q.t = one;
    q.rx = one;
    q.ry = zero;
    q.rz = zero;
    q.vx = zero;
    q.vy = one;
    q.vz = zero;
    q.psi = zero;
    q.s0 = one;
    q.c1 = zero;
    q.c2 = zero;
    q.c3 = zero;
    q.g = zero;
    q.dt = zero;
    q.r = one;
    q.inherited_time = zero;
    q.inherited_alpha = Doubles{-1.0, -1.0, -1.0, -1.0};
    q.state_error = zero;
    q.anchored = Masks{0, 0, 0, 0};
}

// Moves the problem of lane j into the next slot of q.
TWOBODY_AVX2 void add_solved(SolvedAsPosed& q, const Lanes& l, int j, std::span<PropagationInput> inputs) {
    const int h = j / lanes_per_group;
    const int i = j % lanes_per_group;
    const int n = q.count++;
    const std::size_t k = l.index[j];
    const PropagationInput& input = inputs[k];
    const PreparedPropagation& prepared = l.prepared[j];
    q.index[n] = k;
    q.passes[n] = static_cast<int>(l.passes[h][i]);
    q.psi_out[n] = l.psi[h][i];
    q.psi_offset[n] = prepared.psi_offset;
    q.r0[n] = l.r0[h][i];
    q.sigma0[n] = l.sigma0[h][i];
    q.alpha[n] = l.alpha[h][i];
    q.mu[n] = l.mu[h][i];
    q.t[n] = l.t[h][i];
    const StateVector& s = solved_start(prepared, input);
    q.rx[n] = s.rx;
    q.ry[n] = s.ry;
    q.rz[n] = s.rz;
    q.vx[n] = s.vx;
    q.vy[n] = s.vy;
    q.vz[n] = s.vz;
    q.psi[n] = l.ev_psi[h][i];
    q.s0[n] = l.s0[h][i];
    q.c1[n] = l.c1[h][i];
    q.c2[n] = l.c2[h][i];
    q.c3[n] = l.c3[h][i];
    q.g[n] = l.g[h][i];
    q.dt[n] = l.dt[h][i];
    q.r[n] = l.r[h][i];
    const double time_error = prepared.periods.time_error;
    q.inherited_time[n] = time_error;
    if (prepared.anchored) {
        const PeriapsisAnchor& anchor = prepared.anchor;
        q.inherited_time[n] =
            time_error + anchor.time_error + DBL_EPSILON * (std::fabs(anchor.tau0) + std::fabs(input.t));
        q.inherited_alpha[n] = anchor.alpha_rounding;
        q.state_error[n] = anchor.state_error;
        q.anchored[n] = -1;
    }
}

// The states and error estimates of the problems in q, as form_state and
// estimate_propagation_error (estimate_anchored_error for a flight
// re-anchored at periapsis) form them for a flight solved as posed, every
// operation the scalar one in its order. Returns the slots whose lengths
// took the plain square root (the others are left to the scalar stages).
TWOBODY_AVX2 int form_solved_states(const SolvedAsPosed& q, StateVector (&states)[lanes_per_group],
                                    double (&errors)[lanes_per_group]) {
    const Doubles zero = splat(0.0);
    const Doubles one = splat(1.0);
    const Doubles r0 = q.r0;
    const Doubles sigma0 = q.sigma0;
    const Doubles alpha = q.alpha;
    const Doubles mu = q.mu;
    const Doubles t = q.t;
    const Doubles rx = q.rx, ry = q.ry, rz = q.rz, vx = q.vx, vy = q.vy, vz = q.vz;
    const Doubles psi = q.psi;
    const Doubles s0 = q.s0;
    const Doubles c1 = q.c1;
    const Doubles c2 = q.c2;
    const Doubles c3 = q.c3;
    const Doubles g = q.g;
    const Doubles dt = q.dt;
    const Doubles r = q.r;
    const Masks anchored = q.anchored;

    // The f and g coefficients and the state from them; from periapsis,
    // G-dot is taken whole.
    const Doubles f_minus_1 = -mu * c2 / r0;
    const Doubles f_dot = -mu * c1 / (r0 * r);
    const Doubles g_dot_minus_1 = -mu * c2 / r;
    const Doubles orx = (vx * g + rx * f_minus_1) + rx;
    const Doubles ory = (vy * g + ry * f_minus_1) + ry;
    const Doubles orz = (vz * g + rz * f_minus_1) + rz;
    const Doubles g_dot = r0 * s0 / r;
    const Doubles ovx = select(anchored, vx * g_dot + rx * f_dot, (vx * g_dot_minus_1 + rx * f_dot) + vx);
    const Doubles ovy = select(anchored, vy * g_dot + ry * f_dot, (vy * g_dot_minus_1 + ry * f_dot) + vy);
    const Doubles ovz = select(anchored, vz * g_dot + rz * f_dot, (vz * g_dot_minus_1 + rz * f_dot) + vz);

    // The time error, with the rounding of the sums and of alpha.
    const Masks outside_centre = ~(Masks)(r0 * s0 + sigma0 * c1 + mu * c2 > zero);
    const Doubles x = absolute(psi) * square_root(absolute(alpha));
    const Doubles rounding = splat(DBL_EPSILON) * (one + x);
    const Doubles time_terms = absolute(mu * c3) + absolute(r0 * c1) + absolute(sigma0 * c2) + absolute(t);
    Doubles time_rounding = rounding * time_terms;
    const Masks periodic = (Masks)(alpha < zero) & (Masks)(x > splat(two_pi));
    if (lane_bits(periodic) != 0) {
        const Doubles amplitude = one / square_root(select(periodic, -alpha, one));
        const Doubles periodic_terms =
            (absolute(mu) * amplitude * amplitude + absolute(sigma0)) * amplitude * amplitude + r0 * amplitude;
        const Doubles bound = splat(DBL_EPSILON) * (splat(4.0) * time_terms + x * periodic_terms);
        time_rounding = select(periodic, smaller(time_rounding, bound), time_rounding);
    }
    const Doubles series_part = splat(0.05) * psi * psi;
    const Masks in_series = (Masks)(absolute(alpha) * series_part < splat(1.5));
    const Doubles alpha_sensitivity =
        select(in_series, series_part, splat(1.5) / select(in_series, one, absolute(alpha)));
    const Doubles v0_sum = vx * vx + vy * vy + vz * vz;
    const Doubles v0 = square_root(v0_sum);
    const Doubles v0_squared = v0 * v0;
    const Doubles alpha_error = select((Masks)(q.inherited_alpha >= zero), q.inherited_alpha,
                                       splat(3.0 * DBL_EPSILON) * (v0_squared + absolute(v0_squared - alpha)));
    const Doubles alpha_time_error = absolute(t) * alpha_error * alpha_sensitivity;
    const Doubles time_error = ((absolute(dt) + time_rounding) + q.inherited_time) + alpha_time_error;

    // The errors of position and velocity.
    const Doubles r1_sum = orx * orx + ory * ory + orz * orz;
    const Doubles v1_sum = ovx * ovx + ovy * ovy + ovz * ovz;
    const Doubles r1 = square_root(r1_sum);
    const Doubles v1 = square_root(v1_sum);
    const Doubles position_terms = v0 * (absolute(r0 * c1) + absolute(sigma0 * c2)) + r0 * absolute(f_minus_1) + r0;
    const Doubles velocity_terms = select(anchored, v0 * absolute(one + g_dot_minus_1) + r0 * absolute(f_dot),
                                          v0 * absolute(g_dot_minus_1) + r0 * absolute(f_dot) + v0);
    const Doubles acceleration = (absolute(mu) / r1) / r1;
    const Doubles position_error = (rounding * position_terms + time_error * v1) / r1;
    const Doubles velocity_error = (rounding * velocity_terms + time_error * acceleration) / v1;

    // The loss of a flight from far out, with the periapsis distance worked
    // out by the scalar function where the flight passes it.
    const Doubles sigma1 = orx * ovx + ory * ovy + orz * ovz;
    const Masks passes_periapsis = ((Masks)(sigma0 * t < zero) & (Masks)(sigma1 * t >= zero)) |
                                   ((Masks)(alpha < zero) & (Masks)(x >= splat(pi)));
    Doubles nearest = smaller(r0, r1);
    for (int n = 0; n < q.count; ++n) {
        if (passes_periapsis[n] != 0) {
            const StateVector s{rx[n], ry[n], rz[n], vx[n], vy[n], vz[n]};
            nearest[n] = periapsis_distance(s, alpha[n], mu[n]);
        }
    }
    const Doubles closeness = r0 / nearest;
    const Doubles closeness_loss =
        select((Masks)(alpha > zero), closeness * closeness * closeness, closeness * closeness);
    const Doubles error = larger(position_error, velocity_error) + splat(DBL_EPSILON) * closeness_loss;
    const Doubles from_start = select(outside_centre, splat(INFINITY), error);
    // A flight from periapsis carries the error of the periapsis state.
    const Doubles estimate =
        select(anchored, from_start + splat(periapsis_error_growth) * q.state_error, from_start);

    for (int n = 0; n < q.count; ++n) {
        states[n] = StateVector{orx[n], ory[n], orz[n], ovx[n], ovy[n], ovz[n]};
        errors[n] = estimate[n];
    }
    return lane_bits(plain_length(v0_sum) & plain_length(r1_sum) & plain_length(v1_sum));
}

// Finishes the problems in q and empties it, with the fault flags cleared
// before their states and estimates and read once after them: where none is
// raised then, none was raised by them, nor would be by the scalar stages,
// and each one's faults are none. (What their solves and the lanes raised
// before is no fault of theirs: the scalar stages clear it after a solve.)
// The others (all of them, where a flag is raised) are propagated once more
// by the scalar routine, with the flags cleared before it. Returns the
// number solved.
TWOBODY_AVX2 std::size_t finish_solved(SolvedAsPosed& q, std::span<PropagationInput> inputs, const BatchOutputs& out,
                          int& all_raised) {
    StateVector states[lanes_per_group];
    double errors[lanes_per_group];
    clear_arithmetic_faults();
    const int usable = form_solved_states(q, states, errors);
    const bool faulted = raised_arithmetic_faults() != 0;
    std::size_t solved = 0;
    for (int n = 0; n < q.count; ++n) {
        const std::size_t k = q.index[n];
        if (faulted || ((usable >> n) & 1) == 0) {
            PropagationReport report{};
            clear_arithmetic_faults();
            const bool ok = propagate_universal(inputs[k], out.states[k], &report);
            solved += record_problem(out, k, ok, report, raised_arithmetic_faults(), all_raised) ? 1 : 0;
            continue;
        }
        out.states[k] = states[n];
        PropagationReport report{PropagationOutcome::unsolved, q.passes[n], errors[n]};
        const bool accurate = errors[n] <= propagation_accuracy_limit;
        if (accurate) {
            const double psi = q.psi_out[n];
            const double psi_offset = q.psi_offset[n];
            inputs[k].psi = psi_offset != 0.0 ? psi - psi_offset : psi;
            report.outcome = PropagationOutcome::solved;
        } else {
            report.outcome = PropagationOutcome::too_inaccurate;
        }
        solved += record_problem(out, k, accurate, report, 0, all_raised) ? 1 : 0;
    }
    empty_slots(q);
    return solved;
}

}  // namespace

bool lanes_available() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

TWOBODY_AVX2 std::size_t propagate_in_lanes(std::span<PropagationInput> inputs, const BatchOutputs& out,
                                            int& all_raised) {
    Lanes l{};
    SolvedAsPosed solved_as_posed_queue;
    empty_slots(solved_as_posed_queue);
    std::size_t next = 0;
    std::size_t solved = 0;
    for (int j = 0; j < lanes; ++j) {
        fill_lane(l, j, inputs, next, out, all_raised);
    }
    for (;;) {
        int active = 0;
        for (int h = 0; h < groups; ++h) {
            active |= lane_bits(l.active[h]);
        }
        if (active == 0) {
            break;
        }
        evaluate_in_lanes(l);
        int ended[groups];
        iterate_in_lanes(l, ended);
        // Problems solved as posed wait to be finished four at a time; of
        // the others, one is finished on its own, several with one read of
        // the fault flags, after a clear of what the lanes raised.
        int finished[lanes];
        int count = 0;
        for (int h = 0; h < groups; ++h) {
            for (int bits = ended[h]; bits != 0; bits &= bits - 1) {
                finished[count++] = h * lanes_per_group + __builtin_ctz(static_cast<unsigned>(bits));
            }
        }
        int rest[lanes];
        int rest_count = 0;
        for (int n = 0; n < count; ++n) {
            if (!solved_as_posed(l, finished[n], inputs)) {
                rest[rest_count++] = finished[n];
                continue;
            }
            add_solved(solved_as_posed_queue, l, finished[n], inputs);
            if (solved_as_posed_queue.count == lanes_per_group) {
                solved += finish_solved(solved_as_posed_queue, inputs, out, all_raised);
            }
        }
        if (rest_count == 1) {
            solved += finish_lane(l, rest[0], inputs, out, all_raised) ? 1 : 0;
        } else if (rest_count > 1) {
            solved += finish_lanes(l, rest, rest_count, inputs, out, all_raised);
        }
        for (int n = 0; n < count; ++n) {
            fill_lane(l, finished[n], inputs, next, out, all_raised);
        }
    }
    if (solved_as_posed_queue.count != 0) {
        solved += finish_solved(solved_as_posed_queue, inputs, out, all_raised);
    }
    return solved;
}

#else

bool lanes_available() {
    return false;
}

std::size_t propagate_in_lanes(std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised) {
    return propagate_one_by_one(inputs, out, all_raised);
}

#endif

}  // namespace twobody
