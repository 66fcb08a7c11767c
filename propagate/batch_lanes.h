// The ways the batch propagation runs: problem by problem through the
// scalar routine, and in lockstep over the vector lanes of a processor with
// AVX2 or AVX-512. All give what propagate_universal gives, problem by
// problem.
#pragma once

#include <cstddef>
#include <span>

#include "propagate/propagate_universal.h"

namespace twobody {

// What the batch writes for each problem besides its state and psi.
struct BatchOutputs {
    std::span<StateVector> states;
    std::span<PropagationReport> reports;  // empty when not wanted
    std::span<int> faults;                 // empty when not wanted
};

// The end of one problem: its report and faults stored where they are
// wanted, and its faults added to all raised; true when it was solved.
inline bool record_problem(const BatchOutputs& out, std::size_t k, bool solved, const PropagationReport& report,
                           int faults, int& all_raised) {
    if (!out.reports.empty()) {
        out.reports[k] = report;
    }
    if (!out.faults.empty()) {
        out.faults[k] = faults;
    }
    all_raised |= faults;
    return solved;
}

// Each problem through propagate_universal, its flags cleared before it and
// read after it. Returns the number solved; all_raised receives the union
// of the problems' faults. The flags are left as the last problem left them.
std::size_t propagate_one_by_one(std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised);

// The widths of the lanes: twelve problems in three AVX2 registers of four
// doubles, or twenty-four in three AVX-512 registers of eight.
enum class LaneWidth { avx2, avx512 };

// Whether the processor runs propagate_in_lanes with lanes of that width
// (found at run time), and whether it runs them at all (AVX2).
bool lanes_available(LaneWidth width);
bool lanes_available();

// The lanes the batch runs, where lanes_available(): AVX2. The lanes of
// AVX-512 give the same bits but took 1.2 to 2 times as long (bench:
// lanes_case): the work of the scheduler for one lane (refills, moves of a
// lane, the continuation's steps, which run in every lane when any lane
// continues) grows with the lanes, and packs of twenty-four do not stay in
// registers.
LaneWidth batch_lane_width();

// "AVX2" or "AVX-512".
const char* lane_width_name(LaneWidth width);

// How many problems the lanes took: solved in them, and of those the ones
// whose states and estimates were formed in them too.
struct LaneCounts {
    std::size_t solved_in_lanes = 0;
    std::size_t formed_in_lanes = 0;
};

// The same as propagate_one_by_one, with the solves of a pack of problems
// at a time (twelve or twenty-four, as width says) stepped side by side in
// vector lanes (the kernel's templates over the lane pack, each lane doing
// exactly the scalar operations, so that every width gives the same bits);
// a lane is refilled with the next problem as soon as its problem's solve
// has ended. The states and estimates of solved problems are formed in
// lanes too, a pack at a time; the set-up and the start of a continuation
// run through the scalar stages. counts, when given, receives how many the
// lanes took. Only where lanes_available(width).
std::size_t propagate_in_lanes(std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised,
                               LaneWidth width, LaneCounts* counts = nullptr);

}  // namespace twobody
