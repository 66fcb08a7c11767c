// Benchmarks of the suite's routines: each call on inputs fixed at start-up,
// timed in a loop. The propagation cases start every call from the same
// estimate of psi, as a program's first step does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "anomaly/convert_anomaly.h"
#include "bench/cases.h"
#include "common/arithmetic_faults.h"
#include "common/deck.h"
#include "common/messages.h"
#include "common/real_field.h"
#include "common/records.h"
#include "conics/conic_anomaly.h"
#include "conics/periapsis_time.h"
#include "elem2rv/elements_to_state.h"
#include "elem2rv/solve_kepler.h"
#include "lambert/lambert.h"
#include "propagate/batch_lanes.h"
#include "propagate/lane_pack.h"
#include "propagate/propagate_batch.h"
#include "propagate/propagate_parallel.h"
#include "propagate/propagate_universal.h"
#include "rv2elem/state_to_elements.h"

namespace {

using namespace twobody;
using namespace twobody::bench_cases;

void propagate_case(benchmark::State& st, PropagationInput start) {
    StateVector output{};
    PropagationInput input = start;
    PropagationReport report{};
    if (!propagate_universal(input, output, &report)) {
        st.SkipWithError("the time equation was not solved");
        return;
    }
    for (auto _ : st) {
        input = start;
        benchmark::DoNotOptimize(input);
        benchmark::DoNotOptimize(propagate_universal(input, output));
        benchmark::DoNotOptimize(output);
    }
    st.counters["evaluations"] = report.evaluations;
}

// Many problems at once: the batch beside a loop of scalar calls on the
// same problems, each timed per problem. Every problem starts from the psi
// it was given.

void batch_case(benchmark::State& st, const std::vector<PropagationInput>& problems) {
    std::vector<PropagationInput> inputs = problems;
    std::vector<StateVector> outputs(problems.size());
    std::vector<PropagationReport> reports(problems.size());
    std::vector<int> faults(problems.size());
    for (auto _ : st) {
        for (std::size_t k = 0; k < problems.size(); ++k) {
            inputs[k].psi = problems[k].psi;
        }
        benchmark::DoNotOptimize(inputs.data());
        benchmark::DoNotOptimize(propagate_universal(inputs, outputs, reports, faults));
        benchmark::DoNotOptimize(outputs.data());
    }
    // The evaluations per problem, and the share that the continuation
    // finished.
    double evaluations = 0.0;
    double continued = 0.0;
    for (const PropagationReport& report : reports) {
        evaluations += report.evaluations;
        continued += report.evaluations > 11 ? 1.0 : 0.0;
    }
    st.counters["evaluations"] = evaluations / static_cast<double>(problems.size());
    st.counters["continued"] = continued / static_cast<double>(problems.size());
    st.counters["per_state"] = benchmark::Counter(static_cast<double>(problems.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void scalar_loop_case(benchmark::State& st, const std::vector<PropagationInput>& problems) {
    std::vector<StateVector> outputs(problems.size());
    std::vector<PropagationReport> reports(problems.size());
    for (auto _ : st) {
        for (std::size_t k = 0; k < problems.size(); ++k) {
            PropagationInput input = problems[k];
            benchmark::DoNotOptimize(input);
            benchmark::DoNotOptimize(propagate_universal(input, outputs[k], &reports[k]));
        }
        benchmark::DoNotOptimize(outputs.data());
    }
    st.counters["per_state"] = benchmark::Counter(static_cast<double>(problems.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

// Times call(inputs, outputs) on copies of problems, each problem from the
// psi it was given, per state.
template <class Call>
void time_batch_calls(benchmark::State& st, const std::vector<PropagationInput>& problems, Call call) {
    std::vector<PropagationInput> inputs = problems;
    std::vector<StateVector> outputs(problems.size());
    for (auto _ : st) {
        for (std::size_t k = 0; k < problems.size(); ++k) {
            inputs[k].psi = problems[k].psi;
        }
        benchmark::DoNotOptimize(inputs.data());
        benchmark::DoNotOptimize(call(inputs, outputs));
        benchmark::DoNotOptimize(outputs.data());
    }
    st.counters["per_state"] = benchmark::Counter(static_cast<double>(problems.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

// The lanes of one width on a set of problems, as the batch runs them (the
// batch itself runs those of batch_lane_width()), and how busy they were:
// the steps of the lanes per problem, and the share of the lanes busy in
// them.
void lanes_case(benchmark::State& st, const std::vector<PropagationInput>& problems, LaneWidth width) {
    LaneCounts counts;
    time_batch_calls(st, problems,
                     [width, &counts](std::span<PropagationInput> inputs, std::span<StateVector> outputs) {
                         int all_raised = 0;
                         counts = LaneCounts{};
                         return propagate_in_lanes(inputs, BatchOutputs{outputs, {}, {}}, all_raised, width, &counts);
                     });
    const double lanes = width == LaneWidth::avx512 ? Lanes24::lanes : Lanes12::lanes;
    st.counters["steps"] = static_cast<double>(counts.steps) / static_cast<double>(problems.size());
    st.counters["busy"] = static_cast<double>(counts.busy_lanes) / (lanes * static_cast<double>(counts.steps));
}

#if defined(TWOBODY_HAS_AVX2_LANES)
// The divider at full throughput: a step divides three lane packs (or takes
// their square roots), nine instructions of four lanes (AVX2) or eight
// (AVX-512) on which nothing waits; per_instruction is the time of one. The
// batch's divisions and square roots, counted, times these give the time
// they alone would take: the batch's divider floor (docs/performance.md).
template <class Pack>
inline void divide_packs(benchmark::State& st, bool square_roots) {
    Pack x[3] = {Pack(1.2345), Pack(2.5), Pack(3.75)};
    const Pack divisor(0.987);
    for (auto _ : st) {
        Pack y[3];
        for (int k = 0; k < 3; ++k) {
            benchmark::DoNotOptimize(x[k]);
            y[k] = square_roots ? square_root(x[k]) : x[k] / divisor;
            benchmark::DoNotOptimize(y[k]);
        }
    }
    st.counters["per_instruction"] = benchmark::Counter(
        3.0 * lane_registers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
TWOBODY_LANES void divider_case(benchmark::State& st, bool square_roots) {
    divide_packs<Lanes12>(st, square_roots);
}
TWOBODY_AVX512_LANES void divider_case_avx512(benchmark::State& st, bool square_roots) {
    divide_packs<Lanes24>(st, square_roots);
}
#endif

// Every case of bench/cases.h: the scalar routine on each propagation, and
// the scalar calls in a loop beside the batch on each set of problems, and
// the lanes of each width the processor has.
const bool cases_registered = [] {
    for (const NamedPropagation& c : propagations()) {
        benchmark::RegisterBenchmark((std::string("propagate_case/") + c.name).c_str(), propagate_case, c.input);
    }
    for (const NamedProblems& set : problem_sets()) {
        benchmark::RegisterBenchmark((std::string("scalar_loop_case/") + set.name).c_str(), scalar_loop_case,
                                     set.problems);
        benchmark::RegisterBenchmark((std::string("batch_case/") + set.name).c_str(), batch_case, set.problems);
        for (const LaneWidth width : {LaneWidth::avx2, LaneWidth::avx512}) {
            if (lanes_available(width)) {
                benchmark::RegisterBenchmark(
                    (std::string("lanes_case/") + set.name + "/" + lane_width_name(width)).c_str(), lanes_case,
                    set.problems, width);
            }
        }
    }
#if defined(TWOBODY_HAS_AVX2_LANES)
    if (lanes_available()) {
        benchmark::RegisterBenchmark("divider_case/division", divider_case, false);
        benchmark::RegisterBenchmark("divider_case/square_root", divider_case, true);
    }
    if (lanes_available(LaneWidth::avx512)) {
        benchmark::RegisterBenchmark("divider_case/division/AVX-512", divider_case_avx512, false);
        benchmark::RegisterBenchmark("divider_case/square_root/AVX-512", divider_case_avx512, true);
    }
#endif
    return true;
}();

// propagate_parallel on threads threads, wall-clock time per state, on the
// mix of conics repeated to 1,000,000 problems (245 chunks, so that the
// last round of chunks leaves few threads idle). Unpinned: the threads need
// cores of their own (taskset -c 0-7 gives them eight).
void parallel_case(benchmark::State& st, unsigned threads) {
    static const std::vector<PropagationInput> problems = [] {
        const std::vector<NamedProblems> sets = problem_sets();
        const std::vector<PropagationInput>* mix = nullptr;
        for (const NamedProblems& set : sets) {
            mix = set.name == std::string("conic_mix") ? &set.problems : mix;
        }
        std::vector<PropagationInput> all;
        while (mix != nullptr && all.size() < 1000000) {
            all.insert(all.end(), mix->begin(), mix->end());
        }
        return all;
    }();
    time_batch_calls(st, problems, [threads](std::span<PropagationInput> inputs, std::span<StateVector> outputs) {
        return propagate_parallel(inputs, outputs, {}, {}, threads);
    });
}
BENCHMARK_CAPTURE(parallel_case, threads_1, 1u)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parallel_case, threads_2, 2u)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parallel_case, threads_4, 4u)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parallel_case, threads_8, 8u)->UseRealTime()->Unit(benchmark::kMillisecond);

// The library's protocol around a call: clear the fault flags, call, test
// them.
void propagate_protocol_leo(benchmark::State& st) {
    const PropagationInput start{leo_state, time_step, earth_mu, 0.0};
    StateVector output{};
    for (auto _ : st) {
        PropagationInput input = start;
        benchmark::DoNotOptimize(input);
        clear_arithmetic_faults();
        benchmark::DoNotOptimize(propagate_universal(input, output));
        benchmark::DoNotOptimize(raised_arithmetic_faults());
        benchmark::DoNotOptimize(output);
    }
}
BENCHMARK(propagate_protocol_leo);

// The two calls of the protocol alone, with no flag raised and with a
// division by zero raised before each clear.
void fault_flags_clear_and_test(benchmark::State& st) {
    for (auto _ : st) {
        clear_arithmetic_faults();
        benchmark::DoNotOptimize(raised_arithmetic_faults());
    }
}
BENCHMARK(fault_flags_clear_and_test);

void fault_flags_raise_clear_and_test(benchmark::State& st) {
    volatile double zero = 0.0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(1.0 / zero);
        clear_arithmetic_faults();
        benchmark::DoNotOptimize(raised_arithmetic_faults());
    }
}
BENCHMARK(fault_flags_raise_clear_and_test);

// The scope that masks the caller's traps for a propagation: with none
// enabled (the control words and the flags raised read, once each, for the
// call's fault scope too) and with the three faults' traps enabled (the
// environment held and given back).
void traps_masked_for_call(benchmark::State& st, int traps) {
    feenableexcept(traps);
    for (auto _ : st) {
        const TrapsMaskedForCall masked;
        benchmark::ClobberMemory();
    }
    fedisableexcept(traps);
}
BENCHMARK_CAPTURE(traps_masked_for_call, none_enabled, 0);
BENCHMARK_CAPTURE(traps_masked_for_call, faults_trapped, FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);

void state_to_elements_leo(benchmark::State& st) {
    StateVector state = leo_state;
    OrbitalElements elements{};
    DerivedQuantities derived{};
    for (auto _ : st) {
        benchmark::DoNotOptimize(state);
        state_to_elements(state, earth_mu, elements, derived);
        benchmark::DoNotOptimize(elements);
        benchmark::DoNotOptimize(derived);
    }
}
BENCHMARK(state_to_elements_leo);

void elements_to_state_leo(benchmark::State& st) {
    OrbitalElements elements{};
    DerivedQuantities derived{};
    state_to_elements(leo_state, earth_mu, elements, derived);
    elements.i = elements.i * degrees_to_radians;
    elements.lan = elements.lan * degrees_to_radians;
    elements.w = elements.w * degrees_to_radians;
    elements.m = elements.m * degrees_to_radians;
    StateVector state{};
    for (auto _ : st) {
        benchmark::DoNotOptimize(elements);
        benchmark::DoNotOptimize(elements_to_state(elements, earth_mu, state));
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(elements_to_state_leo);

// The conversions over many states, in a loop: the elliptic states of the
// conic mix, and their elements (angles in radians).

void state_to_elements_mix(benchmark::State& st) {
    std::vector<StateVector> states;
    for (const PropagationInput& p : conic_mix()) {
        const StateVector& s = p.state;
        const double r = std::sqrt(s.rx * s.rx + s.ry * s.ry + s.rz * s.rz);
        if (s.vx * s.vx + s.vy * s.vy + s.vz * s.vz < 2.0 * earth_mu / r && states.size() < 10000) {
            states.push_back(s);
        }
    }
    std::vector<OrbitalElements> elements(states.size());
    std::vector<DerivedQuantities> derived(states.size());
    for (auto _ : st) {
        for (std::size_t k = 0; k < states.size(); ++k) {
            state_to_elements(states[k], earth_mu, elements[k], derived[k]);
        }
        benchmark::DoNotOptimize(elements.data());
    }
    st.counters["per_state"] = benchmark::Counter(static_cast<double>(states.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(state_to_elements_mix);

void elements_to_state_mix(benchmark::State& st) {
    std::vector<OrbitalElements> elements;
    for (const PropagationInput& p : conic_mix()) {
        const StateVector& s = p.state;
        const double r = std::sqrt(s.rx * s.rx + s.ry * s.ry + s.rz * s.rz);
        if (s.vx * s.vx + s.vy * s.vy + s.vz * s.vz < 2.0 * earth_mu / r && elements.size() < 10000) {
            OrbitalElements el{};
            DerivedQuantities derived{};
            state_to_elements(s, earth_mu, el, derived);
            el.i = el.i * degrees_to_radians;
            el.lan = el.lan * degrees_to_radians;
            el.w = el.w * degrees_to_radians;
            el.m = el.m * degrees_to_radians;
            elements.push_back(el);
        }
    }
    std::vector<StateVector> states(elements.size());
    for (auto _ : st) {
        for (std::size_t k = 0; k < elements.size(); ++k) {
            benchmark::DoNotOptimize(elements_to_state(elements[k], earth_mu, states[k]));
        }
        benchmark::DoNotOptimize(states.data());
    }
    st.counters["per_state"] = benchmark::Counter(static_cast<double>(elements.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(elements_to_state_mix);
// The elements as state_to_elements gives them, in degrees; with a record
// for the messages, as a caller converting many sets in a loop passes it.
void elements_to_state_degrees_leo(benchmark::State& st) {
    OrbitalElements elements{};
    DerivedQuantities derived{};
    state_to_elements(leo_state, earth_mu, elements, derived);
    StateVector state{};
    Messages messages{};
    for (auto _ : st) {
        benchmark::DoNotOptimize(elements);
        benchmark::DoNotOptimize(elements_to_state_degrees(elements, earth_mu, state, &messages));
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(elements_to_state_degrees_leo);

// The mean anomaly 30 degrees, solved from itself with the step cap and the
// tolerance that elements_to_state uses.
void solve_kepler_case(benchmark::State& st, double e) {
    double m_deg = 30.0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(m_deg);
        benchmark::DoNotOptimize(eccentric_anomaly_degrees(m_deg, e));
    }
}
BENCHMARK_CAPTURE(solve_kepler_case, e_0_1, 0.1);
BENCHMARK_CAPTURE(solve_kepler_case, e_0_9, 0.9);
BENCHMARK_CAPTURE(solve_kepler_case, e_0_999, 0.999);

// Kepler's equation of the hyperbola, e sinh F - F = N, solved by
// hyperbolic_anomaly_of_mean: N of 30 degrees (0.5236) at e 1.1, 1.5 and
// 10, a nearly parabolic one (e - 1 = 1e-6) and one far out (N = 1e4, about
// 4.5e4 periapsis distances on e = 1.5).
void hyperbolic_kepler_case(benchmark::State& st, double N, double e) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(N);
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(hyperbolic_anomaly_of_mean(N, e));
    }
}
BENCHMARK_CAPTURE(hyperbolic_kepler_case, N_30deg_e_1_1, 0.5235987755982988, 1.1);
BENCHMARK_CAPTURE(hyperbolic_kepler_case, N_30deg_e_1_5, 0.5235987755982988, 1.5);
BENCHMARK_CAPTURE(hyperbolic_kepler_case, N_30deg_e_10, 0.5235987755982988, 10.0);
BENCHMARK_CAPTURE(hyperbolic_kepler_case, N_30deg_e_1_plus_1e-6, 0.5235987755982988, 1.0 + 1e-6);
BENCHMARK_CAPTURE(hyperbolic_kepler_case, N_1e4_e_1_5, 1e4, 1.5);

// Kepler's equation of every conic as conic_anomaly_of_mean solves it, for
// the mean anomaly 30 degrees: an ellipse next to the parabola (its root
// polished), and Barker's cubic.
void conic_kepler_case(benchmark::State& st, double mean, double e) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(mean);
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(conic_anomaly_of_mean(mean, e));
    }
}
BENCHMARK_CAPTURE(conic_kepler_case, ellipse_e_0_999, 0.5235987755982988, 0.999);
BENCHMARK_CAPTURE(conic_kepler_case, parabola, 0.5235987755982988, 1.0);

// The time from periapsis of a state: the flyby of the docs 500000 km out,
// a state 30 degrees past periapsis of a hyperbola (e 2.4, 7000 km), and
// the LEO state.
constexpr StateVector flyby_start{500000.0, 0.0, 0.0, -4.99730836330975, 0.1640400012022336, 0.0};
void time_from_periapsis_case(benchmark::State& st, StateVector s) {
    PeriapsisTime t{};
    for (auto _ : st) {
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(time_from_periapsis(s, earth_mu, t));
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK_CAPTURE(time_from_periapsis_case, flyby, flyby_start);
BENCHMARK_CAPTURE(time_from_periapsis_case, hyperbola_near_periapsis, hyperbolic_state);
BENCHMARK_CAPTURE(time_from_periapsis_case, leo, leo_state);

// The anomaly program's built-in conversion, both ways.
void convert_anomaly_case(benchmark::State& st, double x_deg, std::int16_t direction) {
    double e = 6.769996759e-05;
    for (auto _ : st) {
        benchmark::DoNotOptimize(x_deg);
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(convert_anomaly(x_deg, e, direction));
    }
}
BENCHMARK_CAPTURE(convert_anomaly_case, eccentric_to_true, 302.4241917, std::int16_t{1});
BENCHMARK_CAPTURE(convert_anomaly_case, true_to_eccentric, 302.4209174359100, std::int16_t{0});

void format_real_case(benchmark::State& st, double value) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(value);
        std::string text = format_real(value);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK_CAPTURE(format_real_case, 7562_154602926214, 7562.154602926214);
BENCHMARK_CAPTURE(format_real_case, 0_0797301947033025, 0.0797301947033025);

// The field written into the caller's buffer, as the printed lines write it.
void format_real_into_case(benchmark::State& st, double value) {
    char field[real_field_capacity];
    for (auto _ : st) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(format_real_into(value, field));
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(format_real_into_case, 7562_154602926214, 7562.154602926214);
BENCHMARK_CAPTURE(format_real_into_case, 0_0797301947033025, 0.0797301947033025);

// The propagator's example deck, written to a new temporary file whose name
// goes into path; false when it cannot be written.
bool write_deck(char (&path)[32]) {
    const std::string text =
        "    7000.0000000000000000      100.0000000000000000      -50.0000000000000000\n"
        "       0.5000000000000000        7.5000000000000000        1.0000000000000000\n"
        "       0.0000000000000000\n"
        "  398600.4418000000000000\n"
        "       0.0000000000000000\n"
        "0\n";
    std::snprintf(path, sizeof path, "/tmp/twobody-bench-XXXXXX");
    const int file = ::mkstemp(path);
    const bool written =
        file >= 0 && ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (file >= 0) {
        ::close(file);
    }
    return written;
}

// Reading the propagator's deck, ten numbers, from a file: open, the reads,
// close.
void read_deck(benchmark::State& st) {
    static constexpr const char* meanings[] = {"rx", "ry", "rz", "vx", "vy", "vz", "t", "mu", "psi", "flag"};
    char path[32];
    if (!write_deck(path)) {
        st.SkipWithError("cannot write the deck");
        return;
    }
    for (auto _ : st) {
        Deck deck;
        deck.layout = DeckLayout{meanings, 10};
        deck.descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
        PropagationInput input{};
        std::int16_t flag = 0;
        read_three_reals(deck, input.state.rx, input.state.ry, input.state.rz);
        read_three_reals(deck, input.state.vx, input.state.vy, input.state.vz);
        read_real(deck, input.t);
        read_real(deck, input.mu);
        read_real(deck, input.psi);
        read_integer(deck, flag);
        ::close(deck.descriptor);
        if (deck_failed(deck)) {
            st.SkipWithError("the deck could not be read");
            break;
        }
        benchmark::DoNotOptimize(input);
        benchmark::DoNotOptimize(flag);
    }
    ::unlink(path);
}
BENCHMARK(read_deck);

// What the system calls of read_deck cost alone: open, read to the end,
// close.
void open_read_close_deck(benchmark::State& st) {
    char path[32];
    if (!write_deck(path)) {
        st.SkipWithError("cannot write the deck");
        return;
    }
    char buffer[deck_buffer_size];
    for (auto _ : st) {
        const int file = ::open(path, O_RDONLY | O_CLOEXEC);
        while (::read(file, buffer, sizeof buffer) > 0) {
        }
        ::close(file);
        benchmark::DoNotOptimize(buffer);
    }
    ::unlink(path);
}
BENCHMARK(open_read_close_deck);

}  // namespace

// Lambert's problem: one problem solved again and again, and a seeded mix
// of single-revolution problems solved in a loop, time per problem.

void lambert_case(benchmark::State& st, LambertProblem problem) {
    LambertSolution solution{};
    LambertReport report{};
    if (!solve_lambert(problem, solution, &report)) {
        st.SkipWithError("the transfer was not solved");
        return;
    }
    for (auto _ : st) {
        benchmark::DoNotOptimize(problem);
        benchmark::DoNotOptimize(solve_lambert(problem, solution, &report));
        benchmark::DoNotOptimize(solution);
    }
    st.counters["evaluations"] = report.iterations;
}

LambertProblem lambert_problem(Vector3 r1, Vector3 r2, double t, double mu, int revolutions = 0,
                               LambertBranch branch = LambertBranch::left) {
    LambertProblem p{r1, r2, t, mu};
    p.revolutions = revolutions;
    p.branch = branch;
    return p;
}

// From 1 AU to 1.52 AU, 150 degrees on, in 0.7 year (mu 1).
BENCHMARK_CAPTURE(lambert_case, earth_to_mars, lambert_problem({1, 0, 0}, {-1.32, 0.762, 0.03}, 4.4, 1.0));
// 180 degrees about the default normal, nearly the Hohmann time.
BENCHMARK_CAPTURE(lambert_case, opposite_about_normal, lambert_problem({1, 0, 0}, {-1.524, 0, 0}, 4.454, 1.0));
// The long way, 300 degrees, LEO to GEO radius in 20 hours.
BENCHMARK_CAPTURE(lambert_case, leo_to_geo_long_way,
                  lambert_problem({7000, 0, 0}, {21082, -36515, 0}, 72000, earth_mu));
// A hyperbola: 90 degrees in a tenth of the circular quarter period.
BENCHMARK_CAPTURE(lambert_case, hyperbola, lambert_problem({1, 0, 0}, {0, 1.5, 0}, 0.157, 1.0));
// Two revolutions, both branches, of 20 time units.
BENCHMARK_CAPTURE(lambert_case, two_revolutions_left, lambert_problem({1, 0, 0}, {0, 1.2, 0}, 20.0, 1.0, 2));
BENCHMARK_CAPTURE(lambert_case, two_revolutions_right,
                  lambert_problem({1, 0, 0}, {0, 1.2, 0}, 20.0, 1.0, 2, LambertBranch::right));

// Single-revolution problems of every conic: transfer angles of 1 to 359
// degrees about +z (inclined up to 30 degrees), radii from a third to three
// times r1, times log-uniform from 0.02 to 10 periods of the circular orbit
// at r1, in canonical and Earth units.
std::vector<LambertProblem> lambert_mix() {
    std::mt19937_64 rng(20261225);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<LambertProblem> problems;
    for (int k = 0; k < 4096; ++k) {
        const bool earth = k % 2 == 1;
        const double mu = earth ? earth_mu : 1.0;
        const double r1 = earth ? 7000.0 : 1.0;
        const double r2 = r1 * std::pow(3.0, 2.0 * unit(rng) - 1.0);
        const double theta = (1.0 + 358.0 * unit(rng)) * degrees_to_radians;
        const double tilt = 30.0 * (2.0 * unit(rng) - 1.0) * degrees_to_radians;
        const double period = two_pi * std::sqrt(r1 * r1 * r1 / mu);
        const double t = period * 0.02 * std::pow(500.0, unit(rng));
        const Vector3 end{r2 * std::cos(theta), r2 * std::sin(theta) * std::cos(tilt),
                          r2 * std::sin(theta) * std::sin(tilt)};
        problems.push_back(lambert_problem({r1, 0, 0}, end, t, mu));
    }
    return problems;
}

void lambert_mix_case(benchmark::State& st) {
    const std::vector<LambertProblem> problems = lambert_mix();
    std::vector<LambertSolution> solutions(problems.size());
    long evaluations = 0;
    for (std::size_t k = 0; k < problems.size(); ++k) {
        LambertReport report{};
        if (!solve_lambert(problems[k], solutions[k], &report)) {
            st.SkipWithError("a transfer of the mix was not solved");
            return;
        }
        evaluations += report.iterations;
    }
    for (auto _ : st) {
        for (std::size_t k = 0; k < problems.size(); ++k) {
            benchmark::DoNotOptimize(solve_lambert(problems[k], solutions[k]));
        }
        benchmark::DoNotOptimize(solutions.data());
    }
    st.counters["per_problem"] = benchmark::Counter(static_cast<double>(problems.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    st.counters["evaluations"] = static_cast<double>(evaluations) / static_cast<double>(problems.size());
}
BENCHMARK(lambert_mix_case);

BENCHMARK_MAIN();
