// The end of the solve: the check of the bracketed iteration's root against
// the bound of the root, and the safeguarded continuation where the
// iteration left the time equation unsolved.
#pragma once

#include <cmath>

#include "common/records.h"
#include "propagate/bracketed_iteration.h"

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
struct Continuation {
    Bracket bracket;
    double step;
    double step_before;
    TimeEquationEvaluation current;
    TimeEquationEvaluation best;
    int evaluations;
};

// What a step of the continuation leads to: a trial to evaluate, or its end.
enum class ContinuationStep { trial, solved, unsolved };

// Whether psi lies within the bound of the root for sure: the bound is at
// least 2|t|/r0, since the periapsis is no farther than r0, and only a psi
// beyond that needs it worked out.
inline bool within_sure_root_bound(double psi, double t, double r0) {
    return !(std::fabs(psi) > 2.0 * std::fabs(t) / r0);
}

// Takes the bracketed iteration's result for the flight of s, as solved
// when it is solved within the bound of the root; otherwise solves the time
// equation from there by a safeguarded continuation (Newton steps taken
// while they shrink fast enough, else an expansion, a geometric mean or a
// bisection of the bracket, never beyond the bound of the root), to double
// precision. Trials that overflow only narrow the bracket; the fault flags
// they raise are left for the caller to clear.
void complete_solve(const PropagationProblem& p, const StateVector& s, const BracketedIteration& iteration,
                    TimeEquationSolution& solution);

// complete_solve in steps, for a caller that evaluates the trials itself
// (side by side with other problems', say): start_solve_completion gives
// solution and false where the iteration's result stands, else sets c up
// and gives true; then next_continuation_trial gives each trial psi, the
// caller evaluates the time equation there into c.current, and
// take_continuation_trial takes it in, until either returns the end; then
// end_solve_completion gives solution, bit for bit complete_solve's.
bool start_solve_completion(const PropagationProblem& p, const StateVector& s, const BracketedIteration& iteration,
                            Continuation& c, TimeEquationSolution& solution);
ContinuationStep next_continuation_trial(const PropagationProblem& p, Continuation& c, double& psi);
ContinuationStep take_continuation_trial(const PropagationProblem& p, Continuation& c);
void end_solve_completion(const Continuation& c, ContinuationStep end, TimeEquationSolution& solution);

}  // namespace twobody
