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
// outputs[k], &reports[k]) would, bit for bit: the same output state (left
// unwritten where the scalar call leaves it so), the same psi written back,
// the same outcome, evaluations and error estimate. faults[k] receives the
// arithmetic faults that the scalar call leaves raised when the flags are
// cleared before it (what raised_arithmetic_faults() gives after it); the
// calling thread's flags come back as they were, with each state's faults
// added, as after the scalar calls in a loop; the caller's traps are masked
// for the length of the call, as for the scalar call. reports and faults may be
// empty when they are not wanted; otherwise every span has the length of
// inputs. The problems are independent of one another; psi is not carried
// from one to the next.
//
// On a processor with AVX2 (found at run time) the solves of twelve
// problems at a time run side by side in vector lanes (the bracketed
// iteration and the continuation), and the states and estimates of twelve
// solved problems at a time, each lane doing exactly the scalar routine's
// operations; the set-up and the rarer paths go through the scalar
// routine's stages. Elsewhere the problems are propagated one after another. Either way the
// call keeps no state, allocates nothing and may run on several threads at
// once on spans of their own.
//
// Returns the number of problems solved (those for which the scalar call
// returns true).
//
// Failure: outputs of another length than inputs, or reports or faults
// neither empty nor of the length of inputs, is a misuse: nothing is read
// or written, the flags are left as they are, and the call returns
// propagation_spans_mismatched.
std::size_t propagate_universal(std::span<PropagationInput> inputs, std::span<StateVector> outputs,
                                std::span<PropagationReport> reports = {}, std::span<int> faults = {});

}  // namespace twobody
