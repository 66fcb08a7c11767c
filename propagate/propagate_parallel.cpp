#include "propagate/propagate_parallel.h"

#include <atomic>

#include "common/arithmetic_faults.h"
#include "common/parallel_chunks.h"
#include "propagate/propagate_batch.h"

namespace twobody {

namespace {

// The part [begin, end) of a span that is either empty or as long as the
// problems.
template <typename T>
std::span<T> part(std::span<T> whole, std::size_t begin, std::size_t end) {
    return whole.empty() ? whole : whole.subspan(begin, end - begin);
}

}  // namespace

std::size_t propagate_parallel(std::span<PropagationInput> inputs, std::span<StateVector> outputs,
                               std::span<PropagationReport> reports, std::span<int> faults,
                               unsigned threads) {
    const std::size_t n = inputs.size();
    const bool whole_spans = outputs.size() == n && (reports.empty() || reports.size() == n) &&
                             (faults.empty() || faults.size() == n);
    if (!whole_spans || n <= propagation_chunk || threads == 1) {
        return propagate_universal(inputs, outputs, reports, faults);
    }

    // Each chunk starts from clear flags on whichever thread runs it, and
    // adds what it raised to the union; the calling thread gets the union
    // on top of the flags it had.
    const TrapsMaskedForCall masked;
    const FaultScope caller_flags(masked.raised());
    std::atomic<std::size_t> solved{0};
    std::atomic<int> raised{0};
    run_in_chunks(n, threads, propagation_chunk, [&](std::size_t begin, std::size_t end) {
        clear_arithmetic_faults();
        solved.fetch_add(propagate_universal(part(inputs, begin, end), part(outputs, begin, end),
                                             part(reports, begin, end), part(faults, begin, end)),
                         std::memory_order_relaxed);
        raised.fetch_or(raised_arithmetic_faults(), std::memory_order_relaxed);
    });
    caller_flags.give_back_with(raised.load());
    return solved.load();
}

}  // namespace twobody
