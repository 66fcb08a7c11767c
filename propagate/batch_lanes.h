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

// The end of one problem of the batch.
//
// Inputs: out; k, the problem's place; solved, report and faults, what its
// propagation gave.
// Outputs: out.reports[k] and out.faults[k] where they are wanted;
// all_raised, with faults added.
// Returns solved.
// Failure: none.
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

// Each problem of the batch through propagate_universal, its flags cleared
// before it and read after it.
//
// Inputs: inputs, as for the batch.
// Outputs: out, as the batch writes it; inputs[k].psi, written back as the
// scalar call writes it; all_raised, the union of the problems' faults.
// Returns the number solved.
// Failure: each problem's own, in its report and faults.
// Notes:
// 1. The flags are left as the last problem left them.
std::size_t propagate_one_by_one(std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised);

// The widths of the lanes: twelve problems in three AVX2 registers of four
// doubles, or twenty-four in three AVX-512 registers of eight.
enum class LaneWidth { avx2, avx512 };

// Whether the processor runs propagate_in_lanes with lanes of a width, and
// whether it runs them at all (AVX2), found at run time.
//
// Inputs: width. Returns true where the processor and the build have it.
// Failure: none; false on a processor or a build without the instructions.
bool lanes_available(LaneWidth width);
bool lanes_available();

// The lanes the batch runs, where lanes_available().
//
// Returns avx512 where the processor has AVX-512, else avx2, found once at
// run time.
// Failure: none.
// Notes:
// 1. Both widths give the same bits; the lanes of AVX-512 took 0.4 to 0.85
//    of the time of those of AVX2 (bench: lanes_case).
LaneWidth batch_lane_width();

// The name of a width of the lanes.
//
// Inputs: width. Returns "AVX2" or "AVX-512". Failure: none.
const char* lane_width_name(LaneWidth width);

// How many problems the lanes took: solved in them, of those the ones
// whose states and estimates were formed in them too, and the ones whose
// continuation was started in the lanes' set-up; and how busy they were:
// the steps of the lanes, and the lanes busy in them, summed.
struct LaneCounts {
    std::size_t solved_in_lanes = 0;
    std::size_t formed_in_lanes = 0;
    std::size_t continued_from_set_up = 0;
    std::size_t steps = 0;
    std::size_t busy_lanes = 0;
};

// What propagate_one_by_one gives, bit for bit, with the solves of a pack
// of problems at a time stepped side by side in vector lanes (the kernel's
// templates over the lane pack, each lane doing exactly the scalar
// operations, so that every width gives the same bits).
//
// Inputs: inputs, as for the batch; width, twelve or twenty-four lanes, one
// with lanes_available(width).
// Outputs: out, inputs[k].psi and all_raised, as propagate_one_by_one;
// counts, when given, how many the lanes took.
// Returns the number solved.
// Failure: each problem's own, in its report and faults.
// Notes:
// 1. A lane is refilled with the next problem as soon as its problem's
//    solve has ended. The problems are set up in lanes a pack at a time,
//    and the states and estimates of solved problems formed in lanes too;
//    a problem flown from periapsis, with whole periods taken out or left
//    short of its root by the bracketed iteration where the lanes' set-up
//    does not settle that, and the start of a continuation after the
//    bracketed iteration, go through the scalar stages; a hyperbola whose
//    set-up finds it beyond the bound of its root starts its continuation
//    in the set-up's lanes.
// 2. Only where lanes_available(width).
std::size_t propagate_in_lanes(std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised,
                               LaneWidth width, LaneCounts* counts = nullptr);

}  // namespace twobody
