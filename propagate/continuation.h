// The end of the solve: the check of the bracketed iteration's root against
// the bound of the root, and the safeguarded continuation where the
// iteration left the time equation unsolved.
#pragma once

#include <cmath>

#include "common/records.h"
#include "propagate/bracketed_iteration.h"
#include "propagate/root_estimate.h"

namespace twobody {

// How the time equation was solved in the end.
struct TimeEquationSolution {
    TimeEquationEvaluation final;  // the evaluation the state is built from
    int evaluations;               // in all, the bracketed iteration's included
    double psi;                    // the psi to write back
    bool solved;
};

// The continuation gives up after this many evaluations in all.
inline constexpr int continuation_evaluation_limit = 200;
// It bisects geometrically while the bounds differ by more than this factor,
// and takes the lower bound as this fraction of the upper one while no trial
// has fallen short of the root.
inline constexpr double geometric_bisection_ratio = 16.0;
inline constexpr double empty_side_fraction = 0x1p-60;

// Where the safeguarded continuation stands: its bracket, which never
// reaches past the bound of the root, the last two step lengths, the last
// trial's evaluation and the one with the smallest time error, and the
// evaluations made in all.
template <class Real>
struct ContinuationOf {
    BracketOf<Real> bracket;
    Real step;
    Real step_before;
    EvaluationOf<Real> current;
    EvaluationOf<Real> best;
    Real evaluations;
};
using Continuation = ContinuationOf<double>;

// The part of the bound of the root that holds for sure: the bound is at
// least 2|t|/r0, since the periapsis is no farther than r0, and only a psi
// beyond that needs it worked out.
//
// Inputs: t (time); r0, the start's distance (length).
// Returns 2|t|/r0 (time/length).
// Failure: none.
template <class Real>
inline Real sure_root_bound(const Real& t, const Real& r0) {
    return root_bound_within(t, r0);
}
// Whether psi (time/length) lies within sure_bound, sure_root_bound's.
//
// Returns true for |psi| not above it. Failure: none; a NaN psi lies within.
inline bool within_sure_root_bound(double psi, double sure_bound) {
    return !(std::fabs(psi) > sure_bound);
}

// Two evaluations merged by a mask.
//
// Inputs: m; a, b. Returns a where m is true, else b, field by field.
// Failure: none.
template <class Real>
EvaluationOf<Real> select(const MaskOf<Real>& m, const EvaluationOf<Real>& a, const EvaluationOf<Real>& b) {
    return EvaluationOf<Real>{select(m, a.psi, b.psi), select(m, a.s0, b.s0), select(m, a.c1, b.c1),
                              select(m, a.c2, b.c2),   select(m, a.c3, b.c3), select(m, a.g, b.g),
                              select(m, a.dt, b.dt),   select(m, a.r, b.r),   select(m, a.finite, b.finite)};
}

// Takes in the evaluation of a continuation's trial.
//
// Inputs: t (time); current, the evaluation of the trial; going, the
// lanes stepping.
// Outputs: c: its evaluations counted; its bracket narrowed (narrow_beyond
// for a trial that overflowed, which lies beyond the root; narrow for a
// finite one); its best evaluation, where the trial's time error is the
// smallest so far.
// Returns the lanes now solved: on a time error of zero, or on a Newton
// correction below the rounding of psi.
// Failure: none of its own; the lanes not solved go on.
template <class Real>
MaskOf<Real> take_continuation_trial(const Real& t, const EvaluationOf<Real>& current, ContinuationOf<Real>& c,
                                     const MaskOf<Real>& going) {
    using Mask = MaskOf<Real>;
    const Real zero = 0.0;
    BracketOf<Real>& b = c.bracket;
    c.evaluations = select(going, c.evaluations + Real(1.0), c.evaluations);
    const Mask overflowed = going & !current.finite;
    if (any(overflowed)) {
        narrow_beyond(b, current.psi, t, overflowed);
    }

    const Mask taken = going & current.finite;
    const Mask no_best = !c.best.finite;
    const Mask closer = absolute(current.dt) < absolute(c.best.dt);
    const Mask better = taken & (no_best | closer);
    c.best = select(better, current, c.best);
    const Mask dt_zero = taken & (current.dt == zero);
    const Mask narrowing = taken & !dt_zero;
    narrow(b, current, narrowing);
    const Mask below_rounding = narrowing & (current.r > zero) & (newton_trial(current) == current.psi);
    return dt_zero | below_rounding;
}

// The next trial of the continuation: a Newton step from current where
// it lies inside the bracket and shrinks fast enough (to half the step
// before, or any while the far side is unbounded), else a split of the
// bracket: an expansion away from zero while the far side is unbounded, a
// geometric mean while the bounds differ by orders of magnitude, else the
// midpoint.
//
// Inputs: t (time); current, the evaluation of the last trial; c; going,
// the lanes stepping.
// Outputs: psi, the next trial (time/length), in the lanes with one; c's
// last two steps; solved, the lanes that ended solved: no double is left
// inside the bracket and a finite evaluation was made.
// Returns the lanes with a trial.
// Failure: the lanes that end unsolved: no double left inside the bracket
// and no finite evaluation, or continuation_evaluation_limit evaluations
// made.
template <class Real>
MaskOf<Real> next_continuation_trial(const Real& t, const EvaluationOf<Real>& current, ContinuationOf<Real>& c,
                                     const MaskOf<Real>& going, Real& psi, MaskOf<Real>& solved) {
    using Mask = MaskOf<Real>;
    const Real zero = 0.0;
    const Real half = 0.5;
    const BracketOf<Real>& b = c.bracket;
    const Mask on = going & !(c.evaluations >= Real(continuation_evaluation_limit));
    const Mask forward = t > zero;
    const Mask backward = !forward;
    const Mask unbounded_side = far_side_unbounded(b, t);

    // The Newton step, where it is taken.
    const Real newton = newton_trial(current);
    const Real newton_step = absolute(newton - current.psi);
    const Mask newton_taken = current.finite & (current.r > zero) & strictly_inside(b, newton) &
                              (unbounded_side | (newton_step <= half * c.step_before));
    Real next = newton;
    Real step = newton_step;

    // Else the split.
    const Mask split_taken = on & !newton_taken;
    if (any(split_taken)) {
        const Real expansion = doubled_near_bound(b, t);
        const Real low = select(b.psi_low > zero, b.psi_low, b.psi_high * Real(empty_side_fraction));
        const Real high = select(b.psi_high < zero, b.psi_high, b.psi_low * Real(empty_side_fraction));
        const Mask bounded = split_taken & !unbounded_side;
        const Mask geometric_up = bounded & forward & (b.psi_high > Real(geometric_bisection_ratio) * low);
        const Mask geometric_down = bounded & backward & (b.psi_low < Real(geometric_bisection_ratio) * high);
        Real split = bracket_midpoint(b);
        if (any(geometric_up)) {
            split = select(geometric_up, square_root(low) * square_root(b.psi_high), split);
        }
        if (any(geometric_down)) {
            split = select(geometric_down, -(square_root(-high) * square_root(-b.psi_low)), split);
        }
        split = select(unbounded_side, expansion, split);
        next = select(newton_taken, newton, split);
        step = select(newton_taken, newton_step,
                      select(unbounded_side, Real(INFINITY), half * (b.psi_high - b.psi_low)));
    }

    // The continuation ends where no double is left inside the bracket.
    const Mask trial = on & strictly_inside(b, next);
    solved = on & !trial & c.best.finite;
    c.step_before = select(trial, c.step, c.step_before);
    c.step = select(trial, step, c.step);
    psi = select(trial, next, psi);
    return trial;
}

// Cuts the bracket back to the bound of the root: trials beyond it may have
// moved either bound there.
//
// Inputs: t (time); psi_bound, the bound of |psi| at the root
// (time/length).
// Outputs: b: the bound on the side of t, where it lies beyond psi_bound,
// becomes psi_bound with a time error unbounded_psi of the sign of t; the
// bound on the side of zero, where it lies at psi_bound or beyond, becomes
// zero with a time error of -t.
// Failure: none; a NaN bound cuts nothing.
template <class Real>
void cut_to_root_bound(BracketOf<Real>& b, const Real& t, const Real& psi_bound) {
    using Mask = MaskOf<Real>;
    const Real zero = 0.0;
    const Real unbounded = unbounded_psi;
    const Real minus_t = -t;
    const Real minus_bound = -psi_bound;
    const Mask forward = t > zero;
    const Mask backward = !forward;
    const Mask low_to_zero = forward & (b.psi_low >= psi_bound);
    const Mask high_to_bound = forward & (b.psi_high > psi_bound);
    const Mask high_to_zero = backward & (b.psi_high <= minus_bound);
    const Mask low_to_bound = backward & (b.psi_low < minus_bound);
    b.psi_low = select(low_to_zero, zero, select(low_to_bound, minus_bound, b.psi_low));
    b.dt_low = select(low_to_zero, minus_t, select(low_to_bound, -unbounded, b.dt_low));
    b.psi_high = select(high_to_bound, psi_bound, select(high_to_zero, zero, b.psi_high));
    b.dt_high = select(high_to_bound, unbounded, select(high_to_zero, minus_t, b.dt_high));
}

// The continuation set up where the bracketed iteration left the time
// equation unsolved: the iteration's bracket, narrowed beyond its last
// trial where that overflowed and cut back to the bound of the root
// (cut_to_root_bound); the steps before, the bracket's width (infinite
// while its far side is unbounded); the last trial, the best so far.
//
// Inputs: t (time); psi_bound, the bound of the root (time/length);
// bracket, last and passes, where the iteration ended (last not finite
// where it overflowed, or lies beyond the bound of the root).
// Outputs: c, but c.current, which the steps are given apart.
// Failure: none.
template <class Real>
void set_up_continuation(const Real& t, const Real& psi_bound, const BracketOf<Real>& bracket,
                         const EvaluationOf<Real>& last, const Real& passes, ContinuationOf<Real>& c) {
    c.bracket = bracket;
    narrow_beyond(c.bracket, last.psi, t, !last.finite);
    cut_to_root_bound(c.bracket, t, psi_bound);
    const Real width = c.bracket.psi_high - c.bracket.psi_low;
    c.step = select(far_side_unbounded(c.bracket, t), Real(INFINITY), width);
    c.step_before = c.step;
    c.best = last;
    c.evaluations = passes;
}

// The first trial of a continuation set up by set_up_continuation: the
// estimate of the root where there is one (estimated) strictly inside the
// bracket, as a trial that is no step of the iteration (any Newton step
// from it inside the bracket is taken); else next_continuation_trial's.
//
// Inputs: t (time); last, the iteration's last evaluation; c; estimated,
// the lanes with an estimate; estimate (time/length).
// Outputs: psi, the trial (time/length), in the lanes with one; c's
// steps; solved, as next_continuation_trial's.
// Returns the lanes with a trial.
// Failure: as next_continuation_trial.
template <class Real>
MaskOf<Real> first_trial_from_estimate(const Real& t, const EvaluationOf<Real>& last, ContinuationOf<Real>& c,
                                       const MaskOf<Real>& estimated, const Real& estimate, Real& psi,
                                       MaskOf<Real>& solved) {
    using Mask = MaskOf<Real>;
    const Mask at_estimate = estimated & strictly_inside(c.bracket, estimate);
    c.step_before = select(at_estimate, c.step, c.step_before);
    c.step = select(at_estimate, Real(INFINITY), c.step);
    psi = select(at_estimate, estimate, psi);
    solved = Mask(false);
    if (all(at_estimate)) {
        return at_estimate;
    }
    return at_estimate | next_continuation_trial(t, last, c, !at_estimate, psi, solved);
}

// The end of the solve: the bracketed iteration's result, as solved when it
// is solved within the bound of the root (root_bound); otherwise the time
// equation solved from there by the safeguarded continuation
// (start_continuation, first_continuation_trial, then
// evaluate_time_equation, take_continuation_trial and
// next_continuation_trial in turn, end_continuation), never beyond the
// bound of the root, to double precision.
//
// Inputs: p, the problem; s, its start (length, length/time); iteration,
// the bracketed iteration's result.
// Outputs: solution: the final evaluation, the evaluations in all, the psi
// to write back and whether it is solved.
// Failure: solution.solved false: the continuation ended unsolved.
// Notes:
// 1. Trials that overflow only narrow the bracket.
void continue_solve(const PropagationProblem& p, const StateVector& s, const BracketedIteration& iteration,
                    TimeEquationSolution& solution);

// continue_solve in steps, for a caller that evaluates the trials itself
// (side by side with other problems', say).
//
// start_continuation: inputs as continue_solve's. Outputs: solution, where
// the iteration's result stands; else c, set up. Returns true when the
// continuation is to run. Failure: none of its own.
// The caller then steps c with first_continuation_trial, then
// take_continuation_trial of each trial's evaluation and
// next_continuation_trial from it until it ends.
// end_continuation: inputs c's best evaluation and evaluations, and solved,
// where the steps ended. Outputs: solution, bit for bit continue_solve's.
// Failure: solution.solved false where the continuation ended unsolved.
// continuation_root_bound: the bound of the root start_continuation cuts
// the bracket to, root_bound of s where the iteration left the root
// unsolved or solved it beyond sure_root_bound, else infinite.
// start_continuation_within: start_continuation with that bound given as
// psi_bound (time/length).
bool start_continuation(const PropagationProblem& p, const StateVector& s, const BracketedIteration& iteration,
                        Continuation& c, TimeEquationSolution& solution);
double continuation_root_bound(const PropagationProblem& p, const StateVector& s,
                               const BracketedIteration& iteration);
bool start_continuation_within(const PropagationProblem& p, double psi_bound, const BracketedIteration& iteration,
                               Continuation& c, TimeEquationSolution& solution);
inline void end_continuation(const TimeEquationEvaluation& best, double evaluations, bool solved,
                             TimeEquationSolution& solution) {
    solution.final = best;
    solution.evaluations = static_cast<int>(evaluations);
    solution.psi = best.psi;
    solution.solved = solved;
}

// Whether the bracketed iteration from psi is sure to end short of the root
// of a hyperbolic flight: where r0, sign(t) sigma0 and mu are none below
// zero, t(psi) / t'(psi) is less than 1/sqrt(alpha) on the side of t, so
// each of the iteration's Newton steps from beyond the root shortens psi by
// less than that; a start more than bracketed_pass_limit + 2 such steps
// beyond an upper bound of the root (hyperbolic_root_bound) cannot reach
// it.
//
// Inputs: p, alpha above 0; start, the starting bracket; psi, the start
// (time/length).
// Outputs: iteration, when it falls short, for continue_solve to go on
// from: an iteration of no pass whose last trial is the bound, beyond the
// root with its time error unknown (as a trial that overflowed), and whose
// next trial (iteration.psi) is the estimate of the root (NaN where there
// is none).
// Returns true when it falls short.
// Failure: false otherwise, with iteration as it was.
// Notes:
// 1. No evaluation of the time equation is made.
bool iteration_falls_short(const PropagationProblem& p, const Bracket& start, double psi,
                           BracketedIteration& iteration);

// The parts of iteration_falls_short. skip_margin: the margin, bracketed_pass_limit + 2 steps of
// 1/sqrt(alpha), by which the start must lie beyond the bound of the root;
// sign receives sign(t). bound_leaves_start_short: whether psi lies beyond
// the bound by more than margin with the bound, u on the side of t,
// strictly inside the bracket start. iteration_short_of_root: the
// iteration that falls short, as iteration_falls_short gives it, from u and
// the estimate.
template <class Real>
Real skip_margin(const ProblemOf<Real>& p, Real& sign) {
    const Real one = 1.0;
    sign = sign_of_time(p.t);
    const Real newton_step_max = one / square_root(p.alpha);
    return Real(bracketed_pass_limit + 2) * newton_step_max;
}

template <class Real>
MaskOf<Real> bound_leaves_start_short(const BracketOf<Real>& start, const Real& psi, const Real& sign,
                                      const Real& margin, const Real& bound, Real& u) {
    u = sign * bound;
    return (sign * psi - bound > margin) & strictly_inside(start, u);
}

inline BracketedIteration iteration_short_of_root(const Bracket& start, double u, double estimate) {
    // The bound stands as a trial beyond the root whose time error is not
    // known, as one that overflowed; the estimate is the next trial.
    TimeEquationEvaluation beyond{};
    beyond.psi = u;
    beyond.finite = false;
    return BracketedIteration{beyond, start, 0, estimate, false};
}

// iteration_falls_short in lanes, where the asymptotic form settles the
// bound of the root (root_bound_from_growth).
//
// Inputs: p, start and psi, as for iteration_falls_short, in each lane.
// Outputs: falls_short, in the lanes returned, whether the iteration falls
// short; there, u and estimate, the bound on the side of t and the
// estimate, for iteration_short_of_root.
// Returns the lanes settled.
// Failure: none of its own; the other lanes need iteration_falls_short.
template <class Real>
MaskOf<Real> falls_short_by_growth(const ProblemOf<Real>& p, const BracketOf<Real>& start, const Real& psi,
                                   MaskOf<Real>& falls_short, Real& u, Real& estimate) {
    Real sign;
    const Real margin = skip_margin(p, sign);
    Real bound;
    const MaskOf<Real> settled = root_bound_from_growth(p, sign * psi - margin, bound, estimate);
    falls_short = bound_leaves_start_short(start, psi, sign, margin, bound, u);
    return settled;
}

// Whether iteration_falls_short may find a flight short of its root, as a
// test with no square root.
//
// Inputs: p; psi, the start (time/length).
// Returns the mask of the lanes of a hyperbolic flight with sigma0 of the
// sign of t (or 0), mu not below 0, and psi on the side of t more than 10
// steps of 1/sqrt(alpha) from zero (alpha psi^2 above 100).
// Failure: none.
// Notes:
// 1. iteration_falls_short needs 12 such steps (the bound of the root lies
//    on that side); rounding cannot carry a psi the test passes past 12.
template <class Real>
MaskOf<Real> may_fall_short(const ProblemOf<Real>& p, const Real& psi) {
    const Real zero = 0.0;
    const Real sign = sign_of_time(p.t);
    return (p.alpha > zero) & (sign * p.sigma0 >= zero) & (p.mu >= zero) & (sign * psi > zero) &
           ((p.alpha * psi) * psi > Real(100.0));
}

// The first trial of a continuation set up by start_continuation, as
// next_continuation_trial gives the others: the estimate of the root from
// the conic's Kepler equation (estimate_root; iteration.psi where the
// iteration made no pass) where it lies strictly inside the bracket,
// unless the Newton step from the iteration's last trial lies inside it too
// and is below 2^-20 of psi; else next_continuation_trial's.
//
// Inputs: p; iteration; c, as start_continuation set it up.
// Outputs: psi, the trial (time/length); c's steps; solved, as
// next_continuation_trial's.
// Returns true when there is a trial.
// Failure: as next_continuation_trial.
// Notes:
// 1. The continuation's Newton steps go on from there.
bool first_continuation_trial(const PropagationProblem& p, const BracketedIteration& iteration, Continuation& c,
                              double& psi, bool& solved);

}  // namespace twobody
