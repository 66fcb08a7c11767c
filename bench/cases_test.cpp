// The problems the benchmarks time (bench/cases.h): each is solved (but
// the few flights of the mix that rounding leaves too inaccurate: nearly
// parabolic ones over up to 1e16 time units), and what it takes is
// printed, as the performance page shows it: the evaluations of the time
// equation of each propagation, and for each set of problems of the batch
// the evaluations a problem and the share of problems that the
// continuation finished (more than the eleven bracketed evaluations).
#include "bench/cases.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "propagate/propagate_batch.h"

namespace twobody::bench_cases {
namespace {

TEST(BenchmarkCases, EveryPropagationIsSolved) {
    std::printf("  %-28s %11s\n", "propagation", "evaluations");
    for (const NamedPropagation& c : propagations()) {
        PropagationInput input = c.input;
        StateVector output{};
        PropagationReport report{};
        EXPECT_TRUE(propagate_universal(input, output, &report)) << c.name;
        EXPECT_EQ(report.outcome, PropagationOutcome::solved) << c.name;
        std::printf("  %-28s %11d\n", c.name, report.evaluations);
    }
}

TEST(BenchmarkCases, EveryProblemOfTheSetsIsSolvedByTheBatch) {
    std::printf("  %-24s %8s %8s %21s %9s\n", "set", "problems", "refused", "evaluations a problem", "continued");
    for (NamedProblems& set : problem_sets()) {
        const std::size_t n = set.problems.size();
        std::vector<StateVector> outputs(n);
        std::vector<PropagationReport> reports(n);
        std::vector<int> faults(n);
        const std::size_t solved = propagate_universal(set.problems, outputs, reports, faults);
        long evaluations = 0;
        long continued = 0;
        for (const PropagationReport& report : reports) {
            EXPECT_NE(report.outcome, PropagationOutcome::unsolved) << set.name;
            evaluations += report.evaluations;
            continued += report.evaluations > 11 ? 1 : 0;
        }
        std::printf("  %-24s %8zu %8zu %21.2f %8.1f%%\n", set.name, n, n - solved,
                    static_cast<double>(evaluations) / static_cast<double>(n),
                    100.0 * static_cast<double>(continued) / static_cast<double>(n));
    }
}

}  // namespace
}  // namespace twobody::bench_cases
