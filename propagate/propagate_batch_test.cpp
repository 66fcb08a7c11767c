#include "propagate/propagate_batch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <bit>
#include <cfenv>
#include <csignal>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "common/arithmetic_faults.h"
#include "propagate/batch_lanes.h"
#include "propagate/propagate_parallel.h"
#include "tests/support/reference_table.h"

namespace twobody {
namespace {

constexpr double earth_mu = 398600.4418;

// What a propagation leaves behind, the scalar routine's way or the batch's.
struct Result {
    double psi;
    StateVector output;
    bool returned;
    PropagationReport report;
    int faults;
};

// The bits every output starts from, so that an output left unwritten is
// seen to be so.
constexpr StateVector unwritten{-1.25, -2.5, -5.0, -10.0, -20.0, -40.0};

std::vector<Result> scalar_results(const std::vector<PropagationInput>& problems) {
    std::vector<Result> results;
    results.reserve(problems.size());
    for (PropagationInput input : problems) {
        Result r{0.0, unwritten, false, {}, 0};
        clear_arithmetic_faults();
        r.returned = propagate_universal(input, r.output, &r.report);
        r.faults = raised_arithmetic_faults();
        r.psi = input.psi;
        results.push_back(r);
    }
    clear_arithmetic_faults();
    return results;
}

// The ways a batch runs: the entry point, in lanes where the processor has
// them; problem by problem, as it runs elsewhere; and in chunks on three
// threads, or on one for each hardware thread.
enum class Way { entry_point, one_by_one, lanes, three_threads, all_threads };

// The width of the lanes Way::lanes runs, and what they took in its last
// batch.
LaneWidth lane_width = LaneWidth::avx2;
LaneCounts lane_counts;

std::vector<Result> batch_results(const std::vector<PropagationInput>& problems, Way way, std::size_t& solved) {
    std::vector<PropagationInput> inputs = problems;
    std::vector<StateVector> outputs(problems.size(), unwritten);
    std::vector<PropagationReport> reports(problems.size());
    std::vector<int> faults(problems.size(), -1);
    clear_arithmetic_faults();
    if (way == Way::entry_point) {
        solved = propagate_universal(inputs, outputs, reports, faults);
    } else if (way == Way::one_by_one) {
        int all_raised = 0;
        solved = propagate_one_by_one(inputs, BatchOutputs{outputs, reports, faults}, all_raised);
    } else if (way == Way::lanes) {
        int all_raised = 0;
        lane_counts = LaneCounts{};
        solved = propagate_in_lanes(inputs, BatchOutputs{outputs, reports, faults}, all_raised, lane_width,
                                    &lane_counts);
    } else {
        solved = propagate_parallel(inputs, outputs, reports, faults, way == Way::three_threads ? 3 : 0);
    }
    clear_arithmetic_faults();
    std::vector<Result> results;
    results.reserve(problems.size());
    for (std::size_t k = 0; k < problems.size(); ++k) {
        results.push_back(Result{inputs[k].psi, outputs[k],
                                 reports[k].outcome == PropagationOutcome::solved, reports[k], faults[k]});
    }
    return results;
}

bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The fields in which two results differ, by name; empty when they agree
// bit for bit.
std::string differences(const Result& a, const Result& b) {
    std::string names;
    const auto check = [&names](bool same, const char* name) {
        if (!same) {
            names += names.empty() ? name : std::string(", ") + name;
        }
    };
    check(same_bits(a.psi, b.psi), "psi");
    check(same_bits(a.output.rx, b.output.rx) && same_bits(a.output.ry, b.output.ry) &&
              same_bits(a.output.rz, b.output.rz),
          "position");
    check(same_bits(a.output.vx, b.output.vx) && same_bits(a.output.vy, b.output.vy) &&
              same_bits(a.output.vz, b.output.vz),
          "velocity");
    check(a.returned == b.returned, "return value");
    check(a.report.outcome == b.report.outcome, "outcome");
    check(a.report.evaluations == b.report.evaluations, "evaluations");
    check(same_bits(a.report.error_estimate, b.report.error_estimate), "error estimate");
    check(a.faults == b.faults, "faults");
    return names;
}

// Compares the batch with the scalar routine on every problem and reports
// the first few that differ.
void expect_bit_identical(const std::vector<PropagationInput>& problems, Way way = Way::entry_point) {
    const std::vector<Result> scalar = scalar_results(problems);
    std::size_t solved = 0;
    const std::vector<Result> batch = batch_results(problems, way, solved);
    std::size_t scalar_solved = 0;
    int reported = 0;
    for (std::size_t k = 0; k < problems.size(); ++k) {
        scalar_solved += scalar[k].returned ? 1 : 0;
        const std::string names = differences(scalar[k], batch[k]);
        if (!names.empty() && reported < 10) {
            reported += 1;
            const PropagationInput& p = problems[k];
            ADD_FAILURE() << "problem " << k << " differs in " << names << ": state " << p.state.rx << " "
                          << p.state.ry << " " << p.state.rz << " " << p.state.vx << " " << p.state.vy
                          << " " << p.state.vz << ", t " << p.t << ", mu " << p.mu << ", psi " << p.psi;
        }
    }
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(solved, scalar_solved);
}

// Appends the flights of table, from psi 0 and from a psi close to the root.
void append_reference_problems(const ReferenceTable& table, std::vector<PropagationInput>& problems) {
    for (const std::vector<std::string>& row : table.rows) {
        const StateVector s{field_value(table, row, "rx"), field_value(table, row, "ry"),
                            field_value(table, row, "rz"), field_value(table, row, "vx"),
                            field_value(table, row, "vy"), field_value(table, row, "vz")};
        PropagationInput input{s, field_value(table, row, "t"), field_value(table, row, "mu"), 0.0};
        problems.push_back(input);
        StateVector ignored{};
        propagate_universal(input, ignored);
        input.psi *= 1.001;
        problems.push_back(input);
    }
}

// The flights of the reference tables (of every conic, and of very
// eccentric ellipses from far out, flown from periapsis), from psi 0 and
// again from a psi close to the root, as the program's later steps start.
std::vector<PropagationInput> reference_problems() {
    std::vector<PropagationInput> problems;
    for (const char* name : {"propagation.tsv", "propagation_far_ellipses.tsv"}) {
        append_reference_problems(read_reference_table(name), problems);
    }
    return problems;
}

// A seeded mix of every conic at every scale, with every kind of starting
// estimate, and the edge states among them: a zero position, radial
// flights, states and estimates whose evaluations overflow, mu of zero and
// below, a time of flight of zero, a huge psi, non-finite inputs.
std::vector<PropagationInput> random_problems(std::size_t count) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> normal(0.0, 1.0);
    const auto power_of_ten = [&](double low, double high) { return std::pow(10.0, low + (high - low) * unit(random)); };
    const auto direction = [&](double& x, double& y, double& z) {
        x = normal(random);
        y = normal(random);
        z = normal(random);
        const double n = std::sqrt(x * x + y * y + z * z);
        x /= n;
        y /= n;
        z /= n;
    };

    std::vector<PropagationInput> problems;
    problems.reserve(count);
    while (problems.size() < count) {
        // An orbit: a distance, mu, a speed against the circular one.
        const double r = power_of_ten(-3.0, 9.0);
        const double mu = unit(random) < 0.3 ? earth_mu : (unit(random) < 0.3 ? 1.0 : power_of_ten(-6.0, 21.0));
        const double circular = std::sqrt(mu / r);
        const double kind = unit(random);
        double speed_factor = 0.0;
        if (kind < 0.5) {
            speed_factor = 0.05 + 1.35 * unit(random);  // ellipses
        } else if (kind < 0.6) {
            speed_factor = std::sqrt(2.0) * (1.0 + (unit(random) - 0.5) * power_of_ten(-16.0, -4.0));
        } else if (kind < 0.62) {
            speed_factor = std::sqrt(2.0);  // parabolas, as nearly as the doubles allow
        } else {
            speed_factor = 1.42 + 8.0 * unit(random);  // hyperbolas
        }
        PropagationInput p{};
        direction(p.state.rx, p.state.ry, p.state.rz);
        direction(p.state.vx, p.state.vy, p.state.vz);
        const double v = speed_factor * circular;
        p.state = StateVector{r * p.state.rx, r * p.state.ry, r * p.state.rz,
                              v * p.state.vx, v * p.state.vy, v * p.state.vz};
        p.mu = mu;
        const double period = two_pi * std::sqrt(r * r * r / mu);
        p.t = (unit(random) < 0.5 ? -1.0 : 1.0) * period * power_of_ten(-4.0, 2.3);
        const double estimate = unit(random);
        if (estimate < 0.4) {
            p.psi = 0.0;
        } else if (estimate < 0.8) {
            p.psi = p.t / r * power_of_ten(-1.0, 1.0);
        } else if (estimate < 0.9) {
            p.psi = -p.t / r;
        } else {
            p.psi = (unit(random) < 0.5 ? 1.0 : -1.0) * power_of_ten(0.0, 308.0);
        }

        // One problem in five is bent into an edge state.
        if (unit(random) < 0.2) {
            switch (random() % 12) {
                case 0: p.state.rx = p.state.ry = p.state.rz = 0.0; break;
                case 1: {  // radial
                    const double s = (unit(random) - 0.5) * 3.0 * circular / r;
                    p.state.vx = s * p.state.rx;
                    p.state.vy = s * p.state.ry;
                    p.state.vz = s * p.state.rz;
                    break;
                }
                case 2: p.mu = 0.0; break;
                case 3: p.mu = -p.mu; break;
                case 4: p.t = unit(random) < 0.5 ? 0.0 : -0.0; break;
                case 5: p.psi = (unit(random) < 0.5 ? 1.0 : -1.0) * DBL_MAX; break;
                case 6: p.psi = p.t > 0.0 ? 1e300 : -1e300; break;
                case 7: {  // squares that overflow
                    const double scale = power_of_ten(150.0, 160.0);
                    p.state.rx *= scale;
                    p.state.vx *= scale;
                    break;
                }
                case 8: p.t = (unit(random) < 0.5 ? -1.0 : 1.0) * power_of_ten(100.0, 308.0); break;
                case 9: p.state.vz = INFINITY; break;
                case 10: p.t = NAN; break;
                default: p.psi = NAN; break;
            }
        }
        problems.push_back(p);
    }
    return problems;
}

TEST(PropagateBatch, BitIdenticalToTheScalarRoutineOnTheReferenceFlights) {
    expect_bit_identical(reference_problems());
}

TEST(PropagateBatch, BitIdenticalToTheScalarRoutineOnARandomMix) {
    expect_bit_identical(random_problems(100'000));
}

// The loop that runs on processors without the lanes.
TEST(PropagateBatch, ProblemByProblemBitIdenticalToo) {
    expect_bit_identical(reference_problems(), Way::one_by_one);
    expect_bit_identical(random_problems(5000), Way::one_by_one);
}

// On a processor with AVX2 the batch takes the lanes. The solves of the mix
// run in the lanes of each width the processor has (AVX2, AVX-512), most
// of its states are formed there too, and the hyperbolas that skip the
// bracketed iteration start their continuation in the lanes' set-up, bit
// for bit the scalar routine's. The test says which widths it ran.
TEST(PropagateBatch, TheLanesOfEachWidthTheProcessorHasSolveAndForm) {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2")) {
        GTEST_SKIP() << "the processor has no AVX2";
    }
    ASSERT_TRUE(lanes_available());
    EXPECT_EQ(lanes_available(LaneWidth::avx512),
              __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"));
    const std::vector<PropagationInput> problems = random_problems(20'000);
    for (const LaneWidth width : {LaneWidth::avx2, LaneWidth::avx512}) {
        if (!lanes_available(width)) {
            std::printf("lanes of %s: not on this processor, not run\n", lane_width_name(width));
            continue;
        }
        SCOPED_TRACE(lane_width_name(width));
        lane_width = width;
        expect_bit_identical(problems, Way::lanes);
        std::printf("lanes of %s: %zu of %zu solved, %zu formed, %zu continued from the set-up\n",
                    lane_width_name(width), lane_counts.solved_in_lanes, problems.size(),
                    lane_counts.formed_in_lanes, lane_counts.continued_from_set_up);
        EXPECT_GT(lane_counts.solved_in_lanes, problems.size() / 2);
        EXPECT_GT(lane_counts.formed_in_lanes, problems.size() / 4);
        EXPECT_GT(lane_counts.continued_from_set_up, 0u);
        // Batches shorter than the lanes, or ending part-way through them.
        for (const std::size_t n : {1, 11, 13, 23, 25}) {
            SCOPED_TRACE(n);
            expect_bit_identical(std::vector<PropagationInput>(problems.begin(), problems.begin() + n), Way::lanes);
        }
    }
    std::printf("the batch runs the lanes of %s\n", lane_width_name(batch_lane_width()));
}

// Batches shorter than the lanes, or ending part-way through them.
TEST(PropagateBatch, BitIdenticalOnShortBatches) {
    const std::vector<PropagationInput> all = random_problems(64);
    for (const std::size_t n : {0, 1, 2, 3, 5, 7, 9}) {
        SCOPED_TRACE(n);
        expect_bit_identical(std::vector<PropagationInput>(all.begin(), all.begin() + n));
    }
}

// Chunks taken by the threads in any order, the last one short.
TEST(PropagateBatch, BitIdenticalOnAnyNumberOfThreads) {
    const std::vector<PropagationInput> problems = random_problems(5 * propagation_chunk + 123);
    expect_bit_identical(problems, Way::three_threads);
    expect_bit_identical(problems, Way::all_threads);
}

// A fault raised on another thread is the caller's after the call, and the
// caller's own flags stay.
TEST(PropagateBatch, FlagsRaisedOnTheThreadsComeBackToTheCaller) {
    const PropagationInput leo{{7000.0, 100.0, -50.0, 0.5, 7.5, 1.0}, 1576.780105, earth_mu, 0.0};
    std::vector<PropagationInput> inputs(3 * propagation_chunk, leo);
    inputs.back().state = StateVector{0.0, 0.0, 0.0, 0.5, 7.5, 1.0};  // a division by zero
    std::vector<StateVector> outputs(inputs.size());

    clear_arithmetic_faults();
    volatile double largest = DBL_MAX;
    volatile double overflowed = largest * 2.0;
    (void)overflowed;
    EXPECT_EQ(propagate_parallel(inputs, outputs, {}, {}, 3), inputs.size() - 1);
    EXPECT_EQ(raised_arithmetic_faults(), FE_OVERFLOW | FE_DIVBYZERO);
    clear_arithmetic_faults();
}

TEST(PropagateBatch, TheCallersFlagsComeBackWithTheStatesFaultsAdded) {
    const StateVector leo{7000.0, 100.0, -50.0, 0.5, 7.5, 1.0};
    std::vector<PropagationInput> inputs = {
        {leo, 1576.780105, earth_mu, 0.0},
        {{0.0, 0.0, 0.0, 0.5, 7.5, 1.0}, 1576.780105, earth_mu, 0.0},  // zero position: a division by zero
        {leo, -1576.780105, earth_mu, 0.0},
    };
    std::vector<StateVector> outputs(inputs.size());

    clear_arithmetic_faults();
    EXPECT_EQ(propagate_universal(inputs, outputs), 2U);
    EXPECT_EQ(raised_arithmetic_faults(), FE_DIVBYZERO);

    clear_arithmetic_faults();
    volatile double largest = DBL_MAX;
    volatile double overflowed = largest * 2.0;
    (void)overflowed;
    inputs.erase(inputs.begin() + 1);
    outputs.pop_back();
    EXPECT_EQ(propagate_universal(inputs, outputs), 2U);
    EXPECT_EQ(raised_arithmetic_faults(), FE_OVERFLOW) << "the caller's overflow is kept";
    clear_arithmetic_faults();
}

// Spans of the wrong lengths are refused before anything is read or
// written: each span is a view of the first n - 1 (or n + 1) entries of a
// longer vector, whose entries beyond the span must stay as they were. The
// entry points used to run over such spans and corrupt the heap.
TEST(PropagateBatch, SpansOfTheWrongLengthsAreRefusedAndNothingIsWritten) {
    const PropagationInput leo{{7000.0, 100.0, -50.0, 0.5, 7.5, 1.0}, 1576.780105, earth_mu, 0.25};
    constexpr std::size_t n = 5;
    enum class Wrong { outputs_short, outputs_empty, outputs_long, reports_short, reports_long, faults_short };
    struct Case {
        const char* what;
        Wrong wrong;
    };
    const Case cases[] = {
        {"outputs one short", Wrong::outputs_short},   {"outputs empty", Wrong::outputs_empty},
        {"outputs one long", Wrong::outputs_long},     {"reports one short", Wrong::reports_short},
        {"reports one long", Wrong::reports_long},     {"faults one short", Wrong::faults_short},
    };
    for (const bool threads : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (threads ? ", on threads" : ""));
            std::vector<PropagationInput> inputs(n, leo);
            std::vector<StateVector> outputs(n + 1, unwritten);
            std::vector<PropagationReport> reports(n + 1, PropagationReport{PropagationOutcome::too_inaccurate, -7, -7.0});
            std::vector<int> faults(n + 1, -7);
            const std::size_t outputs_length = c.wrong == Wrong::outputs_short   ? n - 1
                                               : c.wrong == Wrong::outputs_empty ? 0
                                               : c.wrong == Wrong::outputs_long  ? n + 1
                                                                                 : n;
            const std::size_t reports_length = c.wrong == Wrong::reports_short  ? n - 1
                                               : c.wrong == Wrong::reports_long ? n + 1
                                                                                : n;
            const std::size_t faults_length = c.wrong == Wrong::faults_short ? n - 1 : n;
            const std::span<StateVector> o(outputs.data(), outputs_length);
            const std::span<PropagationReport> r(reports.data(), reports_length);
            const std::span<int> f(faults.data(), faults_length);
            clear_arithmetic_faults();
            const std::size_t got = threads ? propagate_parallel(inputs, o, r, f, 3) : propagate_universal(inputs, o, r, f);
            EXPECT_EQ(got, propagation_spans_mismatched);
            EXPECT_EQ(raised_arithmetic_faults(), 0);
            for (std::size_t k = 0; k <= n; ++k) {
                EXPECT_EQ(std::memcmp(&outputs[k], &unwritten, sizeof unwritten), 0) << "output " << k;
                EXPECT_EQ(reports[k].evaluations, -7) << "report " << k;
                EXPECT_EQ(faults[k], -7) << "faults " << k;
                EXPECT_EQ(k < n ? inputs[k].psi : 0.25, 0.25) << "psi " << k;
            }
        }
    }
}

#if defined(__GLIBC__)
// A death by SIGFPE; under AddressSanitizer, which catches the signal, its
// report of one and a failure status.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif
bool died_of_a_trap(int status) {
    return sanitized ? WIFEXITED(status) && WEXITSTATUS(status) != 0
                     : WIFSIGNALED(status) && WTERMSIG(status) == SIGFPE;
}
const char* const trap_message = sanitized ? "FPE" : "";

// Regression: with the caller's traps enabled, a flight whose trials
// overflow but which ends clean died with SIGFPE. The calls now run with
// the traps masked and give the caller's environment back: a clean flight
// returns its state with the traps still enabled, and a flight that leaves
// a fault raised traps once, at the end of the call.
TEST(PropagateBatch, TheCallersTrapsFireOnlyForAFaultTheFlightLeaves) {
    const PropagationInput clean{{7000.0, 0.0, 0.0, 0.0, 20.0, 0.0}, 1e9, earth_mu, 0.0};
    const PropagationInput faulty{{0.0, 0.0, 0.0, 0.5, 7.5, 1.0}, 100.0, earth_mu, 0.0};  // a division by zero
    constexpr int traps = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;
    const std::vector<Result> expected = scalar_results({clean, clean});
    enum class Call { scalar, batch, threads };
    const auto call = [](Call how, std::vector<PropagationInput>& inputs, std::vector<StateVector>& outputs) {
        if (how == Call::scalar) {
            propagate_universal(inputs[0], outputs[0]);
        } else if (how == Call::batch) {
            propagate_universal(inputs, outputs);
        } else {
            propagate_parallel(inputs, outputs, {}, {}, 2);
        }
    };
    for (const Call how : {Call::scalar, Call::batch, Call::threads}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Two chunks, so that the threads run.
        const std::size_t n = how == Call::threads ? 2 * propagation_chunk : 2;
        std::vector<PropagationInput> inputs(n, clean);
        std::vector<StateVector> outputs(n, unwritten);
        clear_arithmetic_faults();
        feenableexcept(traps);
        call(how, inputs, outputs);
        const int enabled = fegetexcept();
        const int raised = raised_arithmetic_faults();
        fedisableexcept(traps);
        EXPECT_EQ(enabled, traps) << "the caller's traps come back";
        EXPECT_EQ(raised, 0);
        EXPECT_EQ(std::memcmp(&outputs[0], &expected[0].output, sizeof outputs[0]), 0);
        if (how != Call::scalar) {
            EXPECT_EQ(std::memcmp(&outputs[n - 1], &expected[0].output, sizeof outputs[0]), 0);
        }

        EXPECT_EXIT(
            {
                std::vector<PropagationInput> bad(n, clean);
                bad[n - 1] = faulty;
                bad[0] = how == Call::scalar ? faulty : clean;
                std::vector<StateVector> out(n, unwritten);
                clear_arithmetic_faults();
                feenableexcept(traps);
                call(how, bad, out);
                std::_Exit(0);
            },
            died_of_a_trap, trap_message);
    }
}
#endif

}  // namespace
}  // namespace twobody
