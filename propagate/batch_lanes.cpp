#include "propagate/batch_lanes.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "common/arithmetic_faults.h"
#include "propagate/orbit_geometry.h"
#include "propagate/propagation_stages.h"

#include <cstring>

#include "propagate/lane_pack.h"

namespace twobody {

#if defined(TWOBODY_HAS_AVX2_LANES)

namespace {

// The code below is compiled for AVX2 alone (no FMA, and the build's
// -ffp-contract=off holds): each lane performs the scalar routine's
// operations in its order, every one rounded as the scalar one is, so each
// lane's results are the scalar results bit for bit. Every function here
// is, the scalar helpers of the lanes included: legacy SSE code run between
// AVX2 code, with the upper halves of the registers left dirty, was
// measured to cost about 100 ns a problem.

// Four lanes of doubles, and of masks with all 64 bits set where true.
typedef double Doubles __attribute__((vector_size(32)));
typedef std::int64_t Masks __attribute__((vector_size(32)));

// Twelve lanes, as three groups of four whose chains of divisions overlap
// (three measured faster than two or four); the loops over the groups are
// unrolled (#pragma GCC unroll 3), so that the groups stay in registers.
constexpr int groups = 3;
constexpr int lanes_per_group = 4;
constexpr int lanes = groups * lanes_per_group;

// The pass limit of the bracketed iteration, as a lane counts its passes.
constexpr double newton_pass_limit = bracketed_pass_limit;


// Evaluations of the time equation in four lanes, as the scalar record.
struct Evaluations {
    Doubles psi, s0, c1, c2, c3, g, dt, r;
    Masks finite;
};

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
    Evaluations last[groups];
    Masks solved[groups];
    Masks active[groups];  // in the bracketed iteration

    // Lanes whose problem the bracketed iteration left unsolved, and where
    // their continuations stand: the bracket above, the last two step
    // lengths, the evaluations in all and the evaluation with the smallest
    // time error.
    Masks continuing[groups];
    Doubles step[groups];
    Doubles step_before[groups];
    Doubles evaluations[groups];
    Evaluations best[groups];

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

TWOBODY_AVX2 inline Doubles square_root(Doubles x) {
    return (Doubles)_mm256_sqrt_pd((__m256d)x);
}

TWOBODY_AVX2 inline Masks strictly_inside(Doubles psi_low, Doubles psi_high, Doubles psi) {
    return (Masks)(psi_low < psi) & (Masks)(psi < psi_high);
}

// The three groups of the lanes as the kernel's lane pack.
TWOBODY_AVX2 inline Lanes12 pack(const Doubles (&x)[groups]) {
    return Lanes12(x[0], x[1], x[2]);
}

TWOBODY_AVX2 inline void unpack_evaluation(const EvaluationOf<Lanes12>& ev, Evaluations (&out)[groups]) {
    out[0] = Evaluations{ev.psi.a_, ev.s0.a_, ev.c1.a_, ev.c2.a_, ev.c3.a_, ev.g.a_, ev.dt.a_, ev.r.a_, ev.finite.a_};
    out[1] = Evaluations{ev.psi.b_, ev.s0.b_, ev.c1.b_, ev.c2.b_, ev.c3.b_, ev.g.b_, ev.dt.b_, ev.r.b_, ev.finite.b_};
    out[2] = Evaluations{ev.psi.c_, ev.s0.c_, ev.c1.c_, ev.c2.c_, ev.c3.c_, ev.g.c_, ev.dt.c_, ev.r.c_, ev.finite.c_};
}

// The time equation at the trial psi of every lane.
TWOBODY_LANES void evaluate_in_lanes(Lanes& l) {
    const ProblemOf<Lanes12> p{pack(l.r0), pack(l.sigma0), pack(l.alpha), pack(l.mu), pack(l.t)};
    EvaluationOf<Lanes12> ev{};
    evaluate_time_equation(p, pack(l.psi), ev);
    unpack_evaluation(ev, l.last);
}

// One pass of the bracketed iteration in every active lane after its
// evaluation, as iterate_in_bracket makes it: the bracket narrowed, the next
// trial the first candidate strictly inside it. Returns, per group, the
// lanes whose iteration has ended.
TWOBODY_AVX2 void iterate_in_lanes(Lanes& l, int (&ended)[groups]) {
    const Doubles zero = splat(0.0);
    const Doubles one = splat(1.0);
    #pragma GCC unroll 3
    for (int h = 0; h < groups; ++h) {
        const Masks active = l.active[h];
        l.passes[h] = select(active, l.passes[h] + one, l.passes[h]);
        const Doubles ev_psi = l.last[h].psi;
        const Doubles dt = l.last[h].dt;
        const Doubles r = l.last[h].r;
        const Doubles t = l.t[h];

        const Masks evaluated = active & l.last[h].finite;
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
TWOBODY_AVX2 void fill_lane(Lanes& l, int j, std::span<PropagationInput> inputs, std::size_t& next,
                            const BatchOutputs& out, int& all_raised) {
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
        l.last[h].psi[i] = 0.0;
        l.last[h].s0[i] = 0.0;
        l.last[h].c1[i] = 0.0;
        l.last[h].c2[i] = 0.0;
        l.last[h].c3[i] = 0.0;
        l.last[h].g[i] = 0.0;
        l.last[h].dt[i] = 0.0;
        l.last[h].r[i] = 0.0;
        l.last[h].finite[i] = 0;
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

// The evaluation in lane i of e, as the scalar record holds it. (Field by
// field: read as a whole, the record is put together from pairs of lanes,
// and its stores reach the loads that follow only once written back.)
TWOBODY_AVX2 void lane_evaluation(const Evaluations& e, int i, TimeEquationEvaluation& ev) {
    ev.psi = e.psi[i];
    ev.s0 = e.s0[i];
    ev.c1 = e.c1[i];
    ev.c2 = e.c2[i];
    ev.c3 = e.c3[i];
    ev.g = e.g[i];
    ev.dt = e.dt[i];
    ev.r = e.r[i];
    ev.finite = e.finite[i] != 0;
}

// Where the bracketed iteration of lane j ended.
TWOBODY_AVX2 BracketedIteration lane_iteration(const Lanes& l, int j) {
    const int h = j / lanes_per_group;
    const int i = j % lanes_per_group;
    BracketedIteration iteration;
    lane_evaluation(l.last[h], i, iteration.last);
    iteration.bracket = Bracket{l.psi_low[h][i], l.psi_high[h][i], l.dt_low[h][i], l.dt_high[h][i]};
    iteration.passes = static_cast<int>(l.passes[h][i]);
    iteration.psi = l.psi[h][i];
    iteration.solved = l.solved[h][i] != 0;
    return iteration;
}

// Hands the problem of lane j, whose solve has ended, to the scalar stages
// that follow it: no flag was raised before its solve (its set-up raised
// none), so the stages clear every flag raised when its solve ends, those
// the lanes and the problems before it left included, and the flags after
// them are its own.
TWOBODY_AVX2 bool finish_lane(const Lanes& l, int j, const TimeEquationSolution& solution,
                              std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised) {
    const std::size_t k = l.index[j];
    PropagationReport report{PropagationOutcome::unsolved, 0, 0.0};
    int faults = 0;
    const bool solved = complete_solved_propagation(inputs[k], l.prepared[j], solution, out.states[k], report, faults);
    return record_problem(out, k, solved, report, faults, all_raised);
}

// Starts the continuation of the problem of lane j from c, where the
// bracketed iteration left it unsolved: the lane evaluates psi next.
TWOBODY_AVX2 void start_continuation(Lanes& l, int j, const Continuation& c, double psi) {
    const int h = j / lanes_per_group;
    const int i = j % lanes_per_group;
    const TimeEquationEvaluation& best = c.best;
    l.psi[h][i] = psi;
    l.psi_low[h][i] = c.bracket.psi_low;
    l.psi_high[h][i] = c.bracket.psi_high;
    l.dt_low[h][i] = c.bracket.dt_low;
    l.dt_high[h][i] = c.bracket.dt_high;
    l.step[h][i] = c.step;
    l.step_before[h][i] = c.step_before;
    l.evaluations[h][i] = c.evaluations;
    l.best[h].psi[i] = best.psi;
    l.best[h].s0[i] = best.s0;
    l.best[h].c1[i] = best.c1;
    l.best[h].c2[i] = best.c2;
    l.best[h].c3[i] = best.c3;
    l.best[h].g[i] = best.g;
    l.best[h].dt[i] = best.dt;
    l.best[h].r[i] = best.r;
    l.best[h].finite[i] = best.finite ? -1 : 0;
    l.active[h][i] = 0;
    l.continuing[h][i] = -1;
}

// How the solve of lane j ended, its continuation over.
TWOBODY_AVX2 void continued_solution(const Lanes& l, int j, bool solved, TimeEquationSolution& solution) {
    const int h = j / lanes_per_group;
    const int i = j % lanes_per_group;
    lane_evaluation(l.best[h], i, solution.final);
    solution.evaluations = static_cast<int>(l.evaluations[h][i]);
    solution.psi = solution.final.psi;
    solution.solved = solved;
}

// a where m is true, else b, field by field.
TWOBODY_AVX2 inline Evaluations select(Masks m, const Evaluations& a, const Evaluations& b) {
    return Evaluations{select(m, a.psi, b.psi), select(m, a.s0, b.s0), select(m, a.c1, b.c1),
                       select(m, a.c2, b.c2),   select(m, a.c3, b.c3), select(m, a.g, b.g),
                       select(m, a.dt, b.dt),   select(m, a.r, b.r),   (a.finite & m) | (b.finite & ~m)};
}

// One step of the continuation in every continuing lane after its
// evaluation, as take_continuation_trial and next_continuation_trial make
// it: the trial taken in, and the next one set. Returns, per group, the
// lanes whose continuation has ended, and of these the ones solved.
TWOBODY_AVX2 void continue_in_lanes(Lanes& l, int (&ended)[groups], int (&solved)[groups]) {
    const Doubles zero = splat(0.0);
    const Doubles one = splat(1.0);
    const Doubles unbounded = splat(unbounded_psi);
    #pragma GCC unroll 3
    for (int h = 0; h < groups; ++h) {
        const Masks going = l.continuing[h];
        const Evaluations& current = l.last[h];
        const Masks forward = (Masks)(l.t[h] > zero);
        Doubles psi_low = l.psi_low[h];
        Doubles psi_high = l.psi_high[h];
        Doubles dt_low = l.dt_low[h];
        Doubles dt_high = l.dt_high[h];

        // The trial taken in: one that overflowed lies beyond the root; a
        // finite one may be the best so far, and narrows the bracket.
        const Doubles evaluations = select(going, l.evaluations[h] + one, l.evaluations[h]);
        const Masks overflowed = going & ~current.finite;
        const Masks taken = going & current.finite;
        psi_high = select(overflowed & forward, current.psi, psi_high);
        dt_high = select(overflowed & forward, unbounded, dt_high);
        psi_low = select(overflowed & ~forward, current.psi, psi_low);
        dt_low = select(overflowed & ~forward, -unbounded, dt_low);
        const Masks better = taken & (~l.best[h].finite | (Masks)(absolute(current.dt) < absolute(l.best[h].dt)));
        l.best[h] = select(better, current, l.best[h]);
        const Masks dt_zero = taken & (Masks)(current.dt == zero);
        const Masks narrowing = taken & ~dt_zero;
        const Masks below = narrowing & (Masks)(current.dt < zero);
        const Masks above = narrowing & ~(Masks)(current.dt < zero);
        psi_low = select(below, current.psi, psi_low);
        dt_low = select(below, current.dt, dt_low);
        psi_high = select(above, current.psi, psi_high);
        dt_high = select(above, current.dt, dt_high);
        // Only where the distance is positive, as in the scalar routine: the
        // other lanes divide 0 by 1, which raises no fault.
        const Masks newton_possible = taken & (Masks)(current.r > zero);
        const Doubles newton =
            current.psi - select(newton_possible, current.dt, zero) / select(newton_possible, current.r, one);
        const Masks below_rounding = narrowing & newton_possible & (Masks)(newton == current.psi);
        const Masks solved_now = dt_zero | below_rounding;
        const Masks on = going & ~solved_now & ~(Masks)(evaluations >= splat(continuation_evaluation_limit));

        // The next trial: a split of the bracket (an expansion while its far
        // side is unbounded, a geometric mean across orders of magnitude, or
        // the midpoint), or a Newton step inside it that shrinks fast enough.
        const Masks unbounded_side =
            (forward & (Masks)(psi_high == unbounded)) | (~forward & (Masks)(psi_low == -unbounded));
        const Doubles expansion = select(forward, splat(2.0) * psi_low, splat(2.0) * psi_high);
        const Doubles low = select((Masks)(psi_low > zero), psi_low, psi_high * splat(empty_side_fraction));
        const Masks geometric_up = (Masks)(psi_high > splat(geometric_bisection_ratio) * low);
        const Doubles high = select((Masks)(psi_high < zero), psi_high, psi_low * splat(empty_side_fraction));
        const Masks geometric_down = (Masks)(psi_low < splat(geometric_bisection_ratio) * high);
        // Square roots only on the side of time, so that the other raises no
        // fault.
        const Doubles up_mean = square_root(select(forward, low, one)) * square_root(select(forward, psi_high, one));
        const Doubles down_mean =
            -(square_root(select(forward, one, -high)) * square_root(select(forward, one, -psi_low)));
        const Doubles midpoint = psi_low + (psi_high - psi_low) * splat(0.5);
        const Doubles split_forward = select(geometric_up, up_mean, midpoint);
        const Doubles split_backward = select(geometric_down, down_mean, midpoint);
        const Doubles split = select(unbounded_side, expansion, select(forward, split_forward, split_backward));
        const Doubles newton_step = absolute(newton - current.psi);
        const Masks newton_taken = newton_possible & strictly_inside(psi_low, psi_high, newton) &
                                   (unbounded_side | (Masks)(newton_step <= splat(0.5) * l.step_before[h]));
        const Doubles psi = select(newton_taken, newton, split);
        const Doubles step = select(newton_taken, newton_step,
                                    select(unbounded_side, splat(INFINITY), splat(0.5) * (psi_high - psi_low)));
        // The continuation ends where no double is left inside the bracket.
        const Masks trial = on & strictly_inside(psi_low, psi_high, psi);
        const Masks no_double_left = on & ~trial;

        l.psi_low[h] = psi_low;
        l.psi_high[h] = psi_high;
        l.dt_low[h] = dt_low;
        l.dt_high[h] = dt_high;
        l.evaluations[h] = evaluations;
        l.step_before[h] = select(trial, l.step[h], l.step_before[h]);
        l.step[h] = select(trial, step, l.step[h]);
        l.psi[h] = select(trial, psi, l.psi[h]);
        l.continuing[h] = trial;
        ended[h] = lane_bits(going & ~trial);
        solved[h] = lane_bits(solved_now | (no_double_left & l.best[h].finite));
    }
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

// A group of four solved problems, gathered as they leave the lanes, to
// have their states and estimates formed side by side: per slot the
// problem, its start, the evaluation its state is formed from, the error of
// its time of flight (of whole periods taken out of it; for a flight from
// periapsis, of its time from there, tau0 + t), what a flight from
// periapsis inherits besides (the error of alpha and of the periapsis
// state), its evaluations, and the psi to write back with the offset of the
// problem solved. An empty slot holds a benign problem (the unit circle at
// psi 0), which raises no fault.
struct SolvedProblems {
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

TWOBODY_AVX2 void empty_slots(SolvedProblems& q) {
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

// Moves the solved problem k, prepared as prepared, into the next slot of q.
TWOBODY_AVX2 void add_solved(SolvedProblems& q, const PreparedPropagation& prepared, const PropagationInput& input,
                             std::size_t k, const TimeEquationSolution& solution) {
    const int n = q.count++;
    const PropagationProblem& p = prepared.problem;
    const TimeEquationEvaluation& final = solution.final;
    q.index[n] = k;
    q.passes[n] = solution.evaluations;
    q.psi_out[n] = solution.psi;
    q.psi_offset[n] = prepared.psi_offset;
    q.r0[n] = p.r0;
    q.sigma0[n] = p.sigma0;
    q.alpha[n] = p.alpha;
    q.mu[n] = p.mu;
    q.t[n] = p.t;
    const StateVector& s = solved_start(prepared, input);
    q.rx[n] = s.rx;
    q.ry[n] = s.ry;
    q.rz[n] = s.rz;
    q.vx[n] = s.vx;
    q.vy[n] = s.vy;
    q.vz[n] = s.vz;
    q.psi[n] = final.psi;
    q.s0[n] = final.s0;
    q.c1[n] = final.c1;
    q.c2[n] = final.c2;
    q.c3[n] = final.c3;
    q.g[n] = final.g;
    q.dt[n] = final.dt;
    q.r[n] = final.r;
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

// The periapsis distances of the starts in q, as periapsis_distance works
// them out, in the lanes of passing; the others work on the unit circle, so
// that they raise no fault.
TWOBODY_AVX2 Doubles periapsis_distance_in_lanes(const SolvedProblems& q, Masks passing) {
    const Doubles zero = splat(0.0);
    const Doubles one = splat(1.0);
    const Doubles rx = select(passing, q.rx, one);
    const Doubles ry = select(passing, q.ry, zero);
    const Doubles rz = select(passing, q.rz, zero);
    const Doubles vx = select(passing, q.vx, zero);
    const Doubles vy = select(passing, q.vy, one);
    const Doubles vz = select(passing, q.vz, zero);
    const Doubles alpha = select(passing, q.alpha, -one);
    const Doubles mu = select(passing, q.mu, one);
    const Doubles hx = ry * vz - rz * vy;
    const Doubles hy = rz * vx - rx * vz;
    const Doubles hz = rx * vy - ry * vx;
    const Doubles h2 = hx * hx + hy * hy + hz * hz;
    // std::fmax(0, x): x where it is above 0, else 0 (and 0 for a NaN).
    const Doubles e_squared = one + alpha * h2 / (mu * mu);
    const Doubles e = square_root(select((Masks)(e_squared > zero), e_squared, zero));
    return (h2 / mu) / (one + e);
}

// The states and error estimates of the problems in q, as form_state and
// estimate_propagation_error (estimate_anchored_error for a flight
// re-anchored at periapsis) form them for a solved flight, every
// operation the scalar one in its order. Returns the slots whose lengths
// took the plain square root (the others are left to the scalar stages).
TWOBODY_AVX2 inline int form_solved_states(const SolvedProblems& q, StateVector (&states)[lanes_per_group],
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

    // The loss of a flight from far out, with the periapsis distance where
    // the flight passes it.
    const Doubles sigma1 = orx * ovx + ory * ovy + orz * ovz;
    const Masks passes_periapsis = ((Masks)(sigma0 * t < zero) & (Masks)(sigma1 * t >= zero)) |
                                   ((Masks)(alpha < zero) & (Masks)(x >= splat(pi)));
    Doubles nearest = smaller(r0, r1);
    if (lane_bits(passes_periapsis) != 0) {
        nearest = select(passes_periapsis, periapsis_distance_in_lanes(q, passes_periapsis), nearest);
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

// Solved problems wait in three groups of four: the states and estimates
// of twelve problems at a time overlap their chains of divisions and
// square roots.
constexpr int solved_groups = 3;
struct SolvedQueue {
    SolvedProblems group[solved_groups];
    int filling;  // the group being filled
};

TWOBODY_AVX2 void empty_queue(SolvedQueue& q) {
    for (SolvedProblems& group : q.group) {
        empty_slots(group);
    }
    q.filling = 0;
}

// Finishes the problems in q and empties it, with the fault flags cleared
// before their states and estimates and read once after them: where none is
// raised then, none was raised by them, nor would be by the scalar stages,
// and each one's faults are none. (What their solves and the lanes raised
// before is no fault of theirs: the scalar stages clear it after a solve.)
// The others (all of them, where a flag is raised) are propagated once more
// by the scalar routine, with the flags cleared before it. Returns the
// number solved.
TWOBODY_AVX2 std::size_t finish_solved(SolvedQueue& q, std::span<PropagationInput> inputs, const BatchOutputs& out,
                                       int& all_raised) {
    StateVector states[solved_groups][lanes_per_group];
    double errors[solved_groups][lanes_per_group];
    int usable[solved_groups];
    clear_arithmetic_faults();
    #pragma GCC unroll 3
    for (int g = 0; g < solved_groups; ++g) {
        usable[g] = form_solved_states(q.group[g], states[g], errors[g]);
    }
    const bool faulted = raised_arithmetic_faults() != 0;
    std::size_t solved = 0;
    for (int g = 0; g < solved_groups; ++g) {
        const SolvedProblems& group = q.group[g];
        for (int n = 0; n < group.count; ++n) {
            const std::size_t k = group.index[n];
            if (faulted || ((usable[g] >> n) & 1) == 0) {
                PropagationReport report{};
                clear_arithmetic_faults();
                const bool ok = propagate_universal(inputs[k], out.states[k], &report);
                solved += record_problem(out, k, ok, report, raised_arithmetic_faults(), all_raised) ? 1 : 0;
                continue;
            }
            out.states[k] = states[g][n];
            PropagationReport report{PropagationOutcome::unsolved, group.passes[n], errors[g][n]};
            const bool accurate = errors[g][n] <= propagation_accuracy_limit;
            if (accurate) {
                const double psi = group.psi_out[n];
                const double psi_offset = group.psi_offset[n];
                inputs[k].psi = psi_offset != 0.0 ? psi - psi_offset : psi;
                report.outcome = PropagationOutcome::solved;
            } else {
                report.outcome = PropagationOutcome::too_inaccurate;
            }
            solved += record_problem(out, k, accurate, report, 0, all_raised) ? 1 : 0;
        }
    }
    empty_queue(q);
    return solved;
}

// Takes the end of the bracketed iteration of lane j: where the equation
// is solved within the bound of the root, or the continuation needs no
// trial, solution receives the solve's end; otherwise the lane goes on with
// the continuation, and the return is true.
TWOBODY_AVX2 bool go_on_from_iteration(Lanes& l, int j, std::span<PropagationInput> inputs,
                                       TimeEquationSolution& solution) {
    const int h = j / lanes_per_group;
    const int i = j % lanes_per_group;
    const PreparedPropagation& prepared = l.prepared[j];
    const PropagationProblem& p = prepared.problem;
    if (l.solved[h][i] != 0 && within_sure_root_bound(l.last[h].psi[i], p.t, p.r0)) {
        // The solve's end is the iteration's own, as start_solve_completion
        // gives it.
        lane_evaluation(l.last[h], i, solution.final);
        solution.evaluations = static_cast<int>(l.passes[h][i]);
        solution.psi = l.psi[h][i];
        solution.solved = true;
        return false;
    }
    Continuation c;
    if (!start_solve_completion(p, solved_start(prepared, inputs[l.index[j]]), lane_iteration(l, j), c, solution)) {
        return false;
    }
    double psi = 0.0;
    const ContinuationStep step = next_continuation_trial(p, c, psi);
    if (step != ContinuationStep::trial) {
        end_solve_completion(c, step, solution);
        return false;
    }
    start_continuation(l, j, c, psi);
    return true;
}

// Finishes the problem of lane j, whose solve ended in solution: a solved
// one waits in q to be finished with eleven others. Returns the number of
// problems solved.
TWOBODY_AVX2 std::size_t finish_solve(const Lanes& l, int j, const TimeEquationSolution& solution, SolvedQueue& q,
                                      std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised) {
    const std::size_t k = l.index[j];
    if (!solution.solved) {
        return finish_lane(l, j, solution, inputs, out, all_raised) ? 1 : 0;
    }
    SolvedProblems& group = q.group[q.filling];
    add_solved(group, l.prepared[j], inputs[k], k, solution);
    if (group.count < lanes_per_group) {
        return 0;
    }
    q.filling += 1;
    return q.filling == solved_groups ? finish_solved(q, inputs, out, all_raised) : 0;
}

}  // namespace

bool lanes_available() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

TWOBODY_AVX2 std::size_t propagate_in_lanes(std::span<PropagationInput> inputs, const BatchOutputs& out,
                                            int& all_raised) {
    Lanes l{};
    SolvedQueue queue;
    empty_queue(queue);
    std::size_t next = 0;
    std::size_t solved = 0;
    for (int j = 0; j < lanes; ++j) {
        fill_lane(l, j, inputs, next, out, all_raised);
    }
    for (;;) {
        int busy = 0;
        int continuing = 0;
        for (int h = 0; h < groups; ++h) {
            busy |= lane_bits(l.active[h]) << (h * lanes_per_group);
            continuing |= lane_bits(l.continuing[h]) << (h * lanes_per_group);
        }
        if ((busy | continuing) == 0) {
            break;
        }
        evaluate_in_lanes(l);
        int iterated[groups];
        iterate_in_lanes(l, iterated);
        int continued[groups] = {};
        int continued_solved[groups] = {};
        if (continuing != 0) {
            continue_in_lanes(l, continued, continued_solved);
        }

        // A problem that leaves the bracketed iteration unsolved goes on in
        // its lane with its continuation; the others, and those whose
        // continuation has ended, are finished, and their lanes refilled.
        int ended = 0;
        for (int h = 0; h < groups; ++h) {
            ended |= (iterated[h] | continued[h]) << (h * lanes_per_group);
        }
        for (int bits = ended; bits != 0; bits &= bits - 1) {
            const int j = __builtin_ctz(static_cast<unsigned>(bits));
            const int h = j / lanes_per_group;
            const int i = j % lanes_per_group;
            TimeEquationSolution solution;
            if ((continued[h] >> i) & 1) {
                continued_solution(l, j, ((continued_solved[h] >> i) & 1) != 0, solution);
            } else if (go_on_from_iteration(l, j, inputs, solution)) {
                continue;
            }
            solved += finish_solve(l, j, solution, queue, inputs, out, all_raised);
            fill_lane(l, j, inputs, next, out, all_raised);
        }
    }
    if (queue.filling != 0 || queue.group[0].count != 0) {
        solved += finish_solved(queue, inputs, out, all_raised);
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
