// Two-body propagation of many states in one call.
#pragma once

#include <cstddef>
#include <span>

#include "common/records.h"
#include "propagate/propagate_universal.h"

namespace twobody {

// What the batch returns, in place of a count, when its spans' lengths do
// not match (see below).
inline constexpr std::size_t propagation_spans_mismatched = static_cast<std::size_t>(-1);

// Propagates every problem of inputs as propagate_universal(inputs[k],
// outputs[k], &reports[k]) would, bit for bit.
// Inputs: inputs, as for the scalar call (psi of each is its own starting
// estimate; none is carried from one problem to the next).
// Outputs: outputs[k], inputs[k].psi and reports[k] as the scalar call
// writes them (an output left unwritten where the scalar call leaves it
// so); faults[k], the arithmetic faults that the scalar call leaves raised
// when the flags are cleared before it. reports and faults may be empty
// when they are not wanted.
// Returns the number of problems solved (those for which the scalar call
// returns true).
// Failure: outputs of another length than inputs, or reports or faults
// neither empty nor of the length of inputs, is a misuse: nothing is read
// or written, the flags are left as they are, and the call returns
// propagation_spans_mismatched.
// Notes:
// 1. The calling thread's flags come back as they were, with each state's
//    faults added, as after the scalar calls in a loop; the caller's traps
//    are masked for the length of the call, as for the scalar call.
// 2. On a processor with AVX2 (found at run time) the problems are
//    scheduled through the propagation's templates over the lane pack:
//    the set-ups and the solves of twelve at a time side by side, and the
//    states and estimates of twelve solved ones at a time; the flights
//    flown from periapsis or with whole periods taken out, and the start of
//    a continuation, go through the scalar stages. Elsewhere the problems
//    are propagated one after another.
// 3. The call keeps no state, allocates nothing and may run on several
//    threads at once on spans of their own.
std::size_t propagate_universal(std::span<PropagationInput> inputs, std::span<StateVector> outputs,
                                std::span<PropagationReport> reports = {}, std::span<int> faults = {});

}  // namespace twobody
