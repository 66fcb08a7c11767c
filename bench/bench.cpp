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
#include <string>
#include <vector>

#include "anomaly/convert_anomaly.h"
#include "common/arithmetic_faults.h"
#include "common/deck.h"
#include "common/messages.h"
#include "common/real_field.h"
#include "common/records.h"
#include "elem2rv/elements_to_state.h"
#include "elem2rv/solve_kepler.h"
#include "propagate/propagate_batch.h"
#include "propagate/propagate_universal.h"
#include "rv2elem/state_to_elements.h"

namespace {

using namespace twobody;

constexpr double earth_mu = 398600.4418;
constexpr double time_step = 1576.780105;
constexpr StateVector leo_state{7000.0, 100.0, -50.0, 0.5, 7.5, 1.0};
constexpr StateVector hyperbolic_state{7000.0, 0.0, 0.0, 0.0, 12.0, 0.0};

// Fifty and a quarter revolutions of the LEO orbit.
double fifty_revolutions() {
    const StateVector& s = leo_state;
    const double r = std::sqrt(s.rx * s.rx + s.ry * s.ry + s.rz * s.rz);
    const double v2 = s.vx * s.vx + s.vy * s.vy + s.vz * s.vz;
    const double a = 1.0 / (2.0 / r - v2 / earth_mu);
    return 50.25 * (two_pi * std::sqrt(a * a * a / earth_mu));
}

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

BENCHMARK_CAPTURE(propagate_case, leo, PropagationInput{leo_state, time_step, earth_mu, 0.0});
BENCHMARK_CAPTURE(propagate_case, hyperbola,
                  PropagationInput{hyperbolic_state, time_step, earth_mu, 0.0});
BENCHMARK_CAPTURE(propagate_case, ellipse_50_revolutions,
                  PropagationInput{leo_state, fifty_revolutions(), earth_mu, 0.0});
BENCHMARK_CAPTURE(propagate_case, leo_backward,
                  PropagationInput{leo_state, -time_step, earth_mu, 0.0});
BENCHMARK_CAPTURE(propagate_case, hyperbola_t20000_psi0,
                  PropagationInput{hyperbolic_state, 20000.0, earth_mu, 0.0});
BENCHMARK_CAPTURE(propagate_case, hyperbola_t20000_psi200,
                  PropagationInput{hyperbolic_state, 20000.0, earth_mu, 200.0});

// Many problems at once: the batch beside a loop of scalar calls on the
// same problems, each timed per problem. Every problem starts from the psi
// it was given.

// A state at the periapsis of an ellipse of eccentricity e whose periapsis
// distance is rp, and its period.
StateVector periapsis_state(double rp, double e, double& period) {
    const double a = rp / (1.0 - e);
    period = two_pi * std::sqrt(a * a * a / earth_mu);
    return StateVector{rp, 0.0, 0.0, 0.0, std::sqrt(earth_mu * (1.0 + e) / rp), 0.0};
}

std::vector<PropagationInput> copies(const PropagationInput& p) {
    return std::vector<PropagationInput>(1024, p);
}

std::vector<PropagationInput> eccentric_copies() {
    double period = 0.0;
    const StateVector s = periapsis_state(7000.0, 0.9, period);
    return copies(PropagationInput{s, 3.3 * period, earth_mu, 0.0});
}

// A seeded mix of every conic about the Earth: ellipses of every
// eccentricity below 0.99 (seven in ten), near-parabolic orbits (one in
// twenty) and hyperbolas, at distances of 6600 to 100000 km in every
// direction, over a hundredth of a period to three periods (the period of
// |a| for a hyperbola), either way in time.
std::vector<PropagationInput> conic_mix() {
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<PropagationInput> problems;
    while (problems.size() < 100000) {
        const double r = 6600.0 * std::pow(100000.0 / 6600.0, unit(random));
        const double kind = unit(random);
        double speed_factor = 0.0;
        if (kind < 0.7) {
            speed_factor = std::sqrt(1.0 + (unit(random) * 2.0 - 1.0) * 0.99);  // e below 0.99
        } else if (kind < 0.75) {
            speed_factor = std::sqrt(2.0) * (1.0 + (unit(random) - 0.5) * 1e-6);
        } else {
            speed_factor = std::sqrt(2.0) * (1.0 + 2.0 * unit(random));
        }
        const double v = speed_factor * std::sqrt(earth_mu / r);
        double d[6];
        for (double& x : d) {
            x = normal(random);
        }
        const double rn = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double vn = std::sqrt(d[3] * d[3] + d[4] * d[4] + d[5] * d[5]);
        const StateVector s{r * d[0] / rn, r * d[1] / rn, r * d[2] / rn, v * d[3] / vn, v * d[4] / vn, v * d[5] / vn};
        const double a = std::fabs(1.0 / (2.0 / r - v * v / earth_mu));
        const double period = two_pi * std::sqrt(a * a * a / earth_mu);
        const double t = (unit(random) < 0.5 ? -1.0 : 1.0) * period * std::pow(10.0, -2.0 + 2.5 * unit(random));
        problems.push_back(PropagationInput{s, t, earth_mu, 0.0});
    }
    return problems;
}

// Hyperbolic flybys: from 100000 to 1000000 km out, heading in past a
// periapsis of 6600 to 50000 km at 1 to 10 km/s at infinity, for half to
// twice the time to periapsis.
std::vector<PropagationInput> flyby_mix() {
    std::mt19937_64 random(16);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<PropagationInput> problems;
    while (problems.size() < 10000) {
        const double r = 1e5 * std::pow(10.0, unit(random));
        const double rp = 6600.0 + (50000.0 - 6600.0) * unit(random);
        const double v_infinity = 1.0 + 9.0 * unit(random);
        const double a = -earth_mu / (v_infinity * v_infinity);
        const double e = 1.0 - rp / a;
        const double p = a * (1.0 - e * e);
        const double nu = -std::acos((p / r - 1.0) / e);
        const double vp = std::sqrt(earth_mu / p);
        const StateVector s{r * std::cos(nu), r * std::sin(nu), 0.0, -vp * std::sin(nu), vp * (e + std::cos(nu)), 0.0};
        const double f = std::acosh((e + std::cos(nu)) / (1.0 + e * std::cos(nu)));
        const double to_periapsis = (e * std::sinh(f) - f) * std::sqrt(-a * a * a / earth_mu);
        problems.push_back(PropagationInput{s, to_periapsis * (0.5 + 1.5 * unit(random)), earth_mu, 0.0});
    }
    return problems;
}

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

#define TWOBODY_BATCH_CASE(name, problems)                  \
    BENCHMARK_CAPTURE(scalar_loop_case, name, problems);    \
    BENCHMARK_CAPTURE(batch_case, name, problems)

TWOBODY_BATCH_CASE(leo, copies(PropagationInput{leo_state, time_step, earth_mu, 0.0}));
TWOBODY_BATCH_CASE(e_0_9_over_3_3_periods, eccentric_copies());
TWOBODY_BATCH_CASE(ellipse_50_revolutions, copies(PropagationInput{leo_state, fifty_revolutions(), earth_mu, 0.0}));
TWOBODY_BATCH_CASE(hyperbola, copies(PropagationInput{hyperbolic_state, time_step, earth_mu, 0.0}));
TWOBODY_BATCH_CASE(conic_mix, conic_mix());
TWOBODY_BATCH_CASE(flyby_mix, flyby_mix());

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
// enabled (two reads of the control words) and with the three faults'
// traps enabled (the environment held and given back).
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
// A planetary flyby: periapsis 7000 km, v-infinity 3 km/s, from 500000 km
// in to 500000 km out, flown from the periapsis; the outbound half of it
// from the periapsis, flown as it stands; and a flyby that heads in from
// 50000000 km to pass 0.5 km from the centre.
constexpr StateVector flyby_far_state{-418714.53580311686, -273273.00910844083, 0.0,
                                      2.807472741132255, 1.6469664765863734, 0.0};
constexpr StateVector flyby_periapsis_state{7000.0, 0.0, 0.0, 0.0, 11.085388604567983, 0.0};
constexpr StateVector near_collision_state{0.0, 0.5, 5e7, 0.0, 0.0, -30000.0};
BENCHMARK_CAPTURE(propagate_case, flyby_through_periapsis,
                  PropagationInput{flyby_far_state, 271104.15763264085, earth_mu, 0.0});
BENCHMARK_CAPTURE(propagate_case, flyby_out_from_periapsis,
                  PropagationInput{flyby_periapsis_state, 135552.07881632043, earth_mu, 0.0});
BENCHMARK_CAPTURE(propagate_case, flyby_near_collision,
                  PropagationInput{near_collision_state, 3153.56021, earth_mu, 0.0});
// Ten thousand revolutions of the LEO orbit.
BENCHMARK_CAPTURE(propagate_case, ellipse_10000_revolutions,
                  PropagationInput{leo_state, 200.0 * fifty_revolutions(), earth_mu, 0.0});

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
std::vector<PropagationInput> conic_mix();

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

BENCHMARK_MAIN();
