#include "propagate/batch_lanes.h"

#include <cstdint>

#include "common/arithmetic_faults.h"
#include "propagate/lane_pack.h"
#include "propagate/propagation_stages.h"

namespace twobody {

#if defined(TWOBODY_HAS_AVX2_LANES)

namespace {

// The scheduler of the lanes: it fills them with problems, steps the
// kernel's templates in all of them at once, and gathers and scatters what
// the problems need of the scalar stages. Every function here is compiled
// for AVX2 (TWOBODY_AVX2): legacy SSE code run between AVX2 code, with the
// upper halves of the registers left dirty, was measured to cost about
// 100 ns a problem. The ones that step the kernel have it inlined whole
// (TWOBODY_LANES), so that the packs stay in registers.
using Real = Lanes12;
using Mask = MaskOf<Real>;
constexpr int lanes = Real::lanes;

// The problems in the lanes: their constants, the next trial, where the
// bracketed iteration or the continuation of each stands, and per lane the
// problem's index and its flight as prepared for the solve.
struct Lanes {
    ProblemOf<Real> problem;
    Real psi;  // the next trial; where the iteration has ended, the psi it left
    EvaluationOf<Real> last;
    // The bracketed iteration.
    Mask iterating;
    Real passes;
    BracketOf<Real> bracket;
    Mask solved;
    // The continuation of a problem the iteration left unsolved.
    Mask continuing;
    ContinuationOf<Real> continuation;

    std::size_t index[lanes];
    PreparedPropagation prepared[lanes];
};

// One problem's lane of a pack of evaluations, and back.
TWOBODY_AVX2_INLINE TimeEquationEvaluation lane_of(const EvaluationOf<Real>& e, int j) {
    return TimeEquationEvaluation{e.psi[j], e.s0[j], e.c1[j], e.c2[j], e.c3[j],
                                  e.g[j],   e.dt[j], e.r[j],  e.finite[j]};
}

TWOBODY_AVX2_INLINE void set_lane(EvaluationOf<Real>& e, int j, const TimeEquationEvaluation& ev) {
    e.psi.set(j, ev.psi);
    e.s0.set(j, ev.s0);
    e.c1.set(j, ev.c1);
    e.c2.set(j, ev.c2);
    e.c3.set(j, ev.c3);
    e.g.set(j, ev.g);
    e.dt.set(j, ev.dt);
    e.r.set(j, ev.r);
    e.finite.set(j, ev.finite);
}

TWOBODY_AVX2_INLINE void set_lane(BracketOf<Real>& b, int j, const Bracket& bracket) {
    b.psi_low.set(j, bracket.psi_low);
    b.psi_high.set(j, bracket.psi_high);
    b.dt_low.set(j, bracket.dt_low);
    b.dt_high.set(j, bracket.dt_high);
}

TWOBODY_AVX2_INLINE void set_lane(ProblemOf<Real>& q, int j, const PropagationProblem& p) {
    q.r0.set(j, p.r0);
    q.sigma0.set(j, p.sigma0);
    q.alpha.set(j, p.alpha);
    q.mu.set(j, p.mu);
    q.t.set(j, p.t);
}

TWOBODY_AVX2_INLINE void set_lane(LaneState<Real>& s, int j, const StateVector& state) {
    s.rx.set(j, state.rx);
    s.ry.set(j, state.ry);
    s.rz.set(j, state.rz);
    s.vx.set(j, state.vx);
    s.vy.set(j, state.vy);
    s.vz.set(j, state.vz);
}

// An idle lane evaluates the unit circle at z = 0, which costs no
// quartering and raises no fault.
constexpr PropagationProblem idle_problem{1.0, 0.0, 0.0, 0.0, 1.0};
constexpr StateVector idle_state{1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
constexpr TimeEquationEvaluation idle_evaluation{0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, true};

// Puts the next problem that reaches the solve into lane j; problems whose
// set-up fails are finished on the way. The lane is left idle when there
// are none.
TWOBODY_AVX2 void fill_lane(Lanes& l, int j, std::span<PropagationInput> inputs, std::size_t& next,
                            const BatchOutputs& out, int& all_raised) {
    while (next < inputs.size()) {
        const std::size_t k = next++;
        // A set-up that succeeds raises no fault of its own, and the flags
        // of a solve are dropped at its end; a set-up that fails is made
        // once more with the flags cleared, to read its own.
        PreparedPropagation& prepared = l.prepared[j];
        if (!prepare_propagation(inputs[k], prepared)) {
            clear_arithmetic_faults();
            prepare_propagation(inputs[k], prepared);
            record_problem(out, k, false, PropagationReport{PropagationOutcome::unsolved, 0, 0.0},
                           raised_arithmetic_faults(), all_raised);
            continue;
        }
        l.index[j] = k;
        set_lane(l.problem, j, prepared.problem);
        set_lane(l.bracket, j, prepared.bracket);
        l.psi.set(j, prepared.psi);
        l.passes.set(j, 0.0);
        l.iterating.set(j, true);
        return;
    }
    set_lane(l.problem, j, idle_problem);
    set_lane(l.bracket, j, starting_bracket(1.0));
    l.psi.set(j, 0.0);
    l.passes.set(j, 0.0);
    l.iterating.set(j, false);
}

// Where the bracketed iteration of lane j ended.
TWOBODY_AVX2 BracketedIteration lane_iteration(const Lanes& l, int j) {
    const BracketOf<Real>& b = l.bracket;
    BracketedIteration iteration;
    iteration.last = lane_of(l.last, j);
    iteration.bracket = Bracket{b.psi_low[j], b.psi_high[j], b.dt_low[j], b.dt_high[j]};
    iteration.passes = static_cast<int>(l.passes[j]);
    iteration.psi = l.psi[j];
    iteration.solved = l.solved[j];
    return iteration;
}

// Takes the end of the bracketed iteration of lane j: where the solve has
// ended (solved within the bound of the root, or the continuation needs no
// trial), solution receives it; otherwise the lane goes on with the
// continuation from its first trial, and the return is true.
TWOBODY_AVX2 bool go_on_from_iteration(Lanes& l, int j, std::span<PropagationInput> inputs,
                                       TimeEquationSolution& solution) {
    const PreparedPropagation& prepared = l.prepared[j];
    const PropagationProblem& p = prepared.problem;
    if (l.solved[j] && within_sure_root_bound(l.last.psi[j], p.t, p.r0)) {
        // Solved for sure, as start_continuation finds it.
        solution = TimeEquationSolution{lane_of(l.last, j), static_cast<int>(l.passes[j]), l.psi[j], true};
        return false;
    }
    Continuation c;
    if (!start_continuation(p, solved_start(prepared, inputs[l.index[j]]), lane_iteration(l, j), c, solution)) {
        return false;
    }
    double psi = 0.0;
    bool solved = false;
    if (!next_continuation_trial(p.t, c, true, psi, solved)) {
        end_continuation(c, solved, solution);
        return false;
    }
    ContinuationOf<Real>& lane = l.continuation;
    set_lane(lane.bracket, j, c.bracket);
    lane.step.set(j, c.step);
    lane.step_before.set(j, c.step_before);
    set_lane(lane.best, j, c.best);
    lane.evaluations.set(j, c.evaluations);
    l.psi.set(j, psi);
    l.continuing.set(j, true);
    return true;
}

// How the solve of lane j ended, its continuation over.
TWOBODY_AVX2 void continued_solution(const Lanes& l, int j, bool solved, TimeEquationSolution& solution) {
    const Continuation c{{}, 0.0, 0.0, {}, lane_of(l.continuation.best, j), l.continuation.evaluations[j]};
    end_continuation(c, solved, solution);
}

// Solved problems wait here to have their states and estimates formed in
// lanes: per slot the start of the problem solved, its constants, the
// evaluation that solved it and the errors it inherits; besides, the
// problem's index, evaluations and psi to write back. An empty slot holds
// the idle problem.
struct SolvedQueue {
    int count;
    LaneState<Real> start;
    ProblemOf<Real> problem;
    EvaluationOf<Real> final;
    InheritedErrorsOf<Real> inherited;
    std::size_t index[lanes];
    int evaluations[lanes];
    double psi[lanes];
    double psi_offset[lanes];
};

TWOBODY_AVX2 void empty_queue(SolvedQueue& q) {
    const StateVector& s = idle_state;
    const PropagationProblem& p = idle_problem;
    const TimeEquationEvaluation& ev = idle_evaluation;
    q.count = 0;
    q.start = LaneState<Real>{s.rx, s.ry, s.rz, s.vx, s.vy, s.vz};
    q.problem = ProblemOf<Real>{p.r0, p.sigma0, p.alpha, p.mu, p.t};
    q.final = EvaluationOf<Real>{ev.psi, ev.s0, ev.c1, ev.c2, ev.c3, ev.g, ev.dt, ev.r, ev.finite};
    q.inherited = InheritedErrorsOf<Real>{0.0, -1.0, false, 0.0, 0.0};
}

// Moves the solved problem k, prepared as prepared, into the next slot of q.
TWOBODY_AVX2 void add_solved(SolvedQueue& q, const PreparedPropagation& prepared, const PropagationInput& input,
                             std::size_t k, const TimeEquationSolution& solution) {
    const int n = q.count++;
    q.index[n] = k;
    q.evaluations[n] = solution.evaluations;
    q.psi[n] = solution.psi;
    q.psi_offset[n] = prepared.psi_offset;
    set_lane(q.start, n, solved_start(prepared, input));
    set_lane(q.problem, n, prepared.problem);
    set_lane(q.final, n, solution.final);
    const InheritedErrors inherited = inherited_errors(prepared, input);
    q.inherited.time.set(n, inherited.time);
    q.inherited.alpha.set(n, inherited.alpha);
    q.inherited.from_periapsis.set(n, inherited.from_periapsis);
    q.inherited.state_error.set(n, inherited.state_error);
    q.inherited.periods_time.set(n, inherited.periods_time);
}

// Forms the states and estimates of the problems in q in lanes, with the
// fault flags cleared before and read after: where none was raised, each
// state raised none. Otherwise each state is formed once more, on its own,
// to tell its faults. Empties q; returns the number solved.
TWOBODY_LANES std::size_t form_queued_states(SolvedQueue& q, std::span<PropagationInput> inputs, const BatchOutputs& out,
                                        int& all_raised, LaneCounts& counts) {
    clear_arithmetic_faults();
    const LagrangeOf<Real> fg = lagrange_coefficients(q.problem, q.final);
    LaneState<Real> states;
    state_from_f_and_g(q.start, q.problem, q.final, fg, q.inherited.from_periapsis, states);
    const Real errors = estimate_error(q.start, q.problem, q.final, fg, states, q.inherited);
    const bool faulted = raised_arithmetic_faults() != 0;
    std::size_t solved = 0;
    for (int n = 0; n < q.count; ++n) {
        const std::size_t k = q.index[n];
        PropagationReport report{PropagationOutcome::unsolved, q.evaluations[n], errors[n]};
        if (!faulted) {
            out.states[k] = StateVector{states.rx[n], states.ry[n], states.rz[n],
                                        states.vx[n], states.vy[n], states.vz[n]};
            const bool given_out = give_out(inputs[k], q.psi_offset[n], q.psi[n], report);
            solved += record_problem(out, k, given_out, report, 0, all_raised) ? 1 : 0;
            continue;
        }
        clear_arithmetic_faults();
        FaultScope faults;
        const StateVector start{q.start.rx[n], q.start.ry[n], q.start.rz[n],
                                q.start.vx[n], q.start.vy[n], q.start.vz[n]};
        const PropagationProblem p{q.problem.r0[n], q.problem.sigma0[n], q.problem.alpha[n], q.problem.mu[n],
                                   q.problem.t[n]};
        const InheritedErrors inherited{q.inherited.time[n], q.inherited.alpha[n], q.inherited.from_periapsis[n],
                                        q.inherited.state_error[n], q.inherited.periods_time[n]};
        report.error_estimate = form_state(start, p, lane_of(q.final, n), inherited, out.states[k], faults);
        const bool given_out = give_out(inputs[k], q.psi_offset[n], q.psi[n], report);
        if (!given_out) {
            faults.drop_kept();
        }
        solved += record_problem(out, k, given_out, report, faults.kept(), all_raised) ? 1 : 0;
    }
    counts.formed_in_lanes += faulted ? 0 : static_cast<std::size_t>(q.count);
    empty_queue(q);
    return solved;
}

// Finishes the problem of lane j, whose solve ended in solution: a solved
// one waits in q to be finished with others. Returns the number of
// problems solved.
TWOBODY_AVX2 std::size_t take_solve_end(const Lanes& l, int j, const TimeEquationSolution& solution, SolvedQueue& q,
                                     std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised,
                                     LaneCounts& counts) {
    const std::size_t k = l.index[j];
    counts.solved_in_lanes += 1;
    if (!solution.solved) {
        PropagationReport report{PropagationOutcome::unsolved, solution.evaluations, 0.0};
        return record_problem(out, k, false, report, 0, all_raised) ? 1 : 0;
    }
    add_solved(q, l.prepared[j], inputs[k], k, solution);
    return q.count == lanes ? form_queued_states(q, inputs, out, all_raised, counts) : 0;
}

// One step of every busy lane: the evaluation at its trial, then a pass of
// the bracketed iteration or a step of the continuation. Returns the lanes
// whose solve has ended or left the iteration, and of these in
// continued_solved the ones whose continuation ended solved.
TWOBODY_LANES int step_lanes(Lanes& l, int& continued_ended, int& continued_solved) {
    // The step works on copies of the lanes, which stay in registers, and
    // writes them back at its end; the continuations, seldom all busy, stay
    // where they are.
    const ProblemOf<Real> problem = l.problem;
    const Mask was_iterating = l.iterating;
    Real psi = l.psi;
    Real passes = l.passes;
    BracketOf<Real> bracket = l.bracket;
    EvaluationOf<Real> last;
    evaluate_time_equation(problem, psi, last);
    Mask iteration_solved;
    const Mask iterating = bracketed_pass(bracket, last, problem.t, was_iterating, passes, psi, iteration_solved);
    continued_ended = 0;
    continued_solved = 0;
    if (any(l.continuing)) {
        const Mask continuing = l.continuing;
        ContinuationOf<Real>& c = l.continuation;
        c.current = last;
        const Mask solved_now = take_continuation_trial(problem.t, c, continuing);
        Mask no_double_left_solved;
        const Mask trial = next_continuation_trial(problem.t, c, continuing & !solved_now, psi, no_double_left_solved);
        continued_ended = lane_bits(continuing & !trial);
        continued_solved = lane_bits(solved_now | no_double_left_solved);
        l.continuing = trial;
    }
    l.psi = psi;
    l.passes = passes;
    l.bracket = bracket;
    l.last = last;
    l.iterating = iterating;
    l.solved = iteration_solved;
    return lane_bits(was_iterating & !iterating) | continued_ended;
}

}  // namespace

bool lanes_available() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

TWOBODY_AVX2 std::size_t propagate_in_lanes(std::span<PropagationInput> inputs, const BatchOutputs& out,
                                            int& all_raised, LaneCounts* counts) {
    LaneCounts ignored;
    LaneCounts& counted = counts != nullptr ? *counts : ignored;
    Lanes l{};
    SolvedQueue queue;
    empty_queue(queue);
    std::size_t next = 0;
    std::size_t solved = 0;
    for (int j = 0; j < lanes; ++j) {
        fill_lane(l, j, inputs, next, out, all_raised);
    }
    while (any(l.iterating | l.continuing)) {
        int continued_ended = 0;
        int continued_solved = 0;
        const int ended = step_lanes(l, continued_ended, continued_solved);
        for (int bits = ended; bits != 0; bits &= bits - 1) {
            const int j = __builtin_ctz(static_cast<unsigned>(bits));
            TimeEquationSolution solution;
            if ((continued_ended >> j) & 1) {
                continued_solution(l, j, ((continued_solved >> j) & 1) != 0, solution);
            } else if (go_on_from_iteration(l, j, inputs, solution)) {
                continue;
            }
            solved += take_solve_end(l, j, solution, queue, inputs, out, all_raised, counted);
            fill_lane(l, j, inputs, next, out, all_raised);
        }
    }
    if (queue.count != 0) {
        solved += form_queued_states(queue, inputs, out, all_raised, counted);
    }
    return solved;
}

#else

bool lanes_available() {
    return false;
}

std::size_t propagate_in_lanes(std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised,
                               LaneCounts* counts) {
    (void)counts;
    return propagate_one_by_one(inputs, out, all_raised);
}

#endif

}  // namespace twobody
