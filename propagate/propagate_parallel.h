// Two-body propagation of many states on many threads.
#pragma once

#include <cstddef>
#include <span>

#include "common/records.h"
#include "propagate/propagate_universal.h"

namespace twobody {

// The number of problems a thread of propagate_parallel takes at a time.
inline constexpr std::size_t propagation_chunk = 4096;

// Propagates every problem of inputs as the batch propagate_universal(inputs,
// outputs, reports, faults) does, on up to threads threads (0: one for each
// hardware thread; 1: the calling thread alone), each taking the next
// chunk of propagation_chunk problems as it finishes its last. Every
// problem gets, bit for bit, what the batch gives it, whatever the number
// of threads: the state, the psi written back, the report and its faults.
// The calling thread's flags come back as they were, with every problem's
// faults added, as after the batch.
//
// Inputs: inputs, as for the batch; threads, the most threads to use.
// Outputs: outputs, reports and faults, as the batch writes them.
// Returns the number of problems solved.
// Failure: as the batch's; each problem's own in its report and faults.
//
// Notes:
// 1. A batch of no more than one chunk starts no thread.
// 2. reports and faults may be empty when they are not wanted; otherwise
//    every span has the length of inputs. Spans of other lengths are the
//    batch's misuse: nothing is written, and the call returns
//    propagation_spans_mismatched.
// 3. The call allocates only the threads it starts; when one cannot be
//    started, the others do its share.
std::size_t propagate_parallel(std::span<PropagationInput> inputs, std::span<StateVector> outputs,
                               std::span<PropagationReport> reports, std::span<int> faults,
                               unsigned threads);

}  // namespace twobody
