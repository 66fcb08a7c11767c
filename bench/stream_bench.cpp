// Whole streams through the twobody command: 1,000,000 LEO-like states,
// written once to a file, fed to `twobody propagate --format csv` with one
// time each and to `twobody elements` (text and csv), standard output thrown
// away. Each run is one process from spawn to exit: reading, parsing,
// computing, formatting and writing, timed from spawn to exit and by the
// processor time it took. The parts are timed on their own as
// well, per state, so that the whole can be laid out.
//
// Usage: stream_bench [benchmark options]   (bench/stream builds and runs it)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cli/conversions.h"
#include "cli/flight.h"
#include "cli/numbers.h"
#include "cli/records.h"
#include "common/real_field.h"

extern char** environ;

namespace {

using namespace twobody;

constexpr int stream_states = 1000000;
constexpr double earth_mu = 398600.4418;
constexpr const char* mu_text = "398600.4418";

// LEO-like states: radius 6600 to 7600, any direction, a speed within a few
// percent of the circular one, perpendicular to the radius. Fixed seed.
std::vector<StateVector> leo_like_states(int count) {
    std::mt19937_64 bits(20261222);
    std::uniform_real_distribution<double> radius(6600.0, 7600.0);
    std::uniform_real_distribution<double> speed_factor(0.98, 1.03);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<StateVector> states;
    states.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const double r = radius(bits);
        double u[3] = {normal(bits), normal(bits), normal(bits)};
        double w[3] = {normal(bits), normal(bits), normal(bits)};
        const double nu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (double& c : u) {
            c /= nu;
        }
        const double along = u[0] * w[0] + u[1] * w[1] + u[2] * w[2];
        for (int j = 0; j < 3; ++j) {
            w[j] -= along * u[j];
        }
        const double nw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        const double v = std::sqrt(earth_mu / r) * speed_factor(bits);
        states.push_back(StateVector{r * u[0], r * u[1], r * u[2], v * w[0] / nw, v * w[1] / nw,
                                     v * w[2] / nw});
    }
    return states;
}

// The states as a stream file, one a line, the numbers as the shortest text.
std::string write_states_file(const std::vector<StateVector>& states) {
    char path[] = "/tmp/twobody-stream-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) {
        std::perror("stream_bench: mkstemp");
        std::exit(1);
    }
    std::string text;
    for (const StateVector& s : states) {
        const double values[] = {s.rx, s.ry, s.rz, s.vx, s.vy, s.vz};
        for (int k = 0; k < 6; ++k) {
            char number[shortest_text_capacity];
            text.append(number, write_shortest(number, values[k]));
            text += k < 5 ? ' ' : '\n';
        }
    }
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::perror("stream_bench: write");
        std::exit(1);
    }
    ::close(fd);
    return path;
}

struct Inputs {
    std::vector<StateVector> states = leo_like_states(stream_states);
    std::string path = write_states_file(states);
    ~Inputs() { ::unlink(path.c_str()); }
};

Inputs& inputs() {
    static Inputs kept;
    return kept;
}

// The times of one whole run: from spawn to exit, and the processor time
// the process took (user and system), which leaves out the time its cores
// gave to other work.
struct StreamTimes {
    double wall;
    double processor;
};

// One whole run of twobody with arguments, the stream file as standard
// input; its times in seconds, or a negative wall time if it did not end
// well.
StreamTimes time_one_stream(const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputs().path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(TWOBODY_PROGRAM)};
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, TWOBODY_PROGRAM, &actions, nullptr, argv.data(), environ);
    int status = 0;
    rusage usage{};
    if (spawned == 0) {
        wait4(child, &status, 0, &usage);
    }
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return StreamTimes{-1.0, 0.0};
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return StreamTimes{std::chrono::duration<double>(end - start).count(),
                       seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// The time is from spawn to exit; the counter processor_ns_per_state is
// the processor time the runs took, per state.
void whole_stream(benchmark::State& st, std::vector<std::string> arguments) {
    inputs();
    double processor = 0.0;
    for (auto _ : st) {
        const StreamTimes times = time_one_stream(arguments);
        if (times.wall < 0.0) {
            st.SkipWithError("twobody did not end with status 0");
            return;
        }
        st.SetIterationTime(times.wall);
        processor += times.processor;
    }
    st.SetItemsProcessed(st.iterations() * stream_states);
    st.counters["processor_ns_per_state"] = 1e9 * processor / static_cast<double>(st.iterations() * stream_states);
}

BENCHMARK_CAPTURE(whole_stream, propagate_csv,
                  {"propagate", "--mu", mu_text, "--to", "600", "--format", "csv"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// The same stream on more threads (--jobs), wall-clock time: unpinned, or
// pinned to as many cores as it has threads.
BENCHMARK_CAPTURE(whole_stream, propagate_csv_jobs_2,
                  {"propagate", "--mu", mu_text, "--to", "600", "--format", "csv", "--jobs", "2"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(whole_stream, propagate_csv_jobs_4,
                  {"propagate", "--mu", mu_text, "--to", "600", "--format", "csv", "--jobs", "4"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(whole_stream, propagate_csv_jobs_8,
                  {"propagate", "--mu", mu_text, "--to", "600", "--format", "csv", "--jobs", "8"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(whole_stream, elements_text, {"elements", "--mu", mu_text})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(whole_stream, elements_csv, {"elements", "--mu", mu_text, "--format", "csv"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The parts, per state, on the first states of the stream.
constexpr int part_states = 4096;

void read_records(benchmark::State& st) {
    constexpr const char* names[] = {"rx", "ry", "rz", "vx", "vy", "vz"};
    const RecordLayout layout{names, 6};
    auto stream = std::make_unique<RecordStream>();
    double values[record_values_max];
    RecordPlace fault;
    long read = 0;
    for (auto _ : st) {
        st.PauseTiming();
        close_record_stream(*stream);
        stream = std::make_unique<RecordStream>();
        open_record_file(*stream, inputs().path);
        st.ResumeTiming();
        for (int k = 0; k < part_states; ++k) {
            read_record(*stream, layout, values, fault);
            benchmark::DoNotOptimize(values);
        }
        read += part_states;
    }
    close_record_stream(*stream);
    st.SetItemsProcessed(read);
}
BENCHMARK(read_records);

void propagate_flights(benchmark::State& st) {
    const std::vector<StateVector>& states = inputs().states;
    long done = 0;
    for (auto _ : st) {
        for (int k = 0; k < part_states; ++k) {
            double psi = 0.0;
            StateVector output{};
            benchmark::DoNotOptimize(propagate_flight(states[static_cast<std::size_t>(k)], earth_mu,
                                                      600.0, psi, output));
            benchmark::DoNotOptimize(output);
        }
        done += part_states;
    }
    st.SetItemsProcessed(done);
}
BENCHMARK(propagate_flights);

// The same flights through the batch calls, flight_batch_max states a call,
// as a stream of records with one time each propagates them.
void propagate_flights_in_batches(benchmark::State& st) {
    const std::vector<StateVector>& states = inputs().states;
    long done = 0;
    for (auto _ : st) {
        for (int k = 0; k < part_states; k += flight_batch_max) {
            double psi[flight_batch_max] = {};
            StateVector outputs[flight_batch_max];
            Flight flights[flight_batch_max];
            propagate_flights(&states[static_cast<std::size_t>(k)], flight_batch_max, earth_mu, 600.0,
                              psi, outputs, flights);
            benchmark::DoNotOptimize(outputs);
            benchmark::DoNotOptimize(flights);
        }
        done += part_states;
    }
    st.SetItemsProcessed(done);
}
BENCHMARK(propagate_flights_in_batches);

void elements_of_states(benchmark::State& st) {
    const std::vector<StateVector>& states = inputs().states;
    long done = 0;
    for (auto _ : st) {
        for (int k = 0; k < part_states; ++k) {
            OrbitalElements el{};
            DerivedQuantities dq{};
            Messages messages{};
            std::string reason;
            benchmark::DoNotOptimize(compute_elements(states[static_cast<std::size_t>(k)], earth_mu,
                                                      el, dq, messages, reason));
            benchmark::DoNotOptimize(el);
        }
        done += part_states;
    }
    st.SetItemsProcessed(done);
}
BENCHMARK(elements_of_states);

// The numbers of one csv row of propagate (seven) written by write: as
// the shortest text by write_shortest, and the same text by std::to_chars in
// its shortest form (fixed where write_shortest writes plain decimal), for
// comparison.
char* to_chars_shortest(char* text, double value) {
    const double size = std::fabs(value);
    const bool plain = size >= 1e-4 && size < 1e16;
    return std::to_chars(text, text + shortest_text_capacity, value,
                         plain ? std::chars_format::fixed : std::chars_format::scientific)
        .ptr;
}

void numbers_of_a_row(benchmark::State& st, char* (*write)(char*, double)) {
    const std::vector<StateVector>& states = inputs().states;
    long done = 0;
    char text[shortest_text_capacity];
    for (auto _ : st) {
        for (int k = 0; k < part_states; ++k) {
            const StateVector& s = states[static_cast<std::size_t>(k)];
            const double row[] = {s.rx, s.ry, s.rz, s.vx, s.vy, s.vz, 600.0};
            for (const double value : row) {
                benchmark::DoNotOptimize(write(text, value));
            }
        }
        done += part_states;
    }
    st.SetItemsProcessed(done);
}
BENCHMARK_CAPTURE(numbers_of_a_row, write_shortest, write_shortest);
BENCHMARK_CAPTURE(numbers_of_a_row, to_chars, to_chars_shortest);

// The ten real fields of one text row of elements, written into a line as
// the row writes them.
void real_fields_of_a_row(benchmark::State& st) {
    const std::vector<StateVector>& states = inputs().states;
    long done = 0;
    char line[10 * (real_field_capacity + 1)];
    for (auto _ : st) {
        for (int k = 0; k < part_states; ++k) {
            const StateVector& s = states[static_cast<std::size_t>(k)];
            const double row[] = {s.rx, s.ry, s.rz, s.vx, s.vy, s.vz, s.rx, s.ry, s.rz, s.vx};
            char* end = line;
            for (const double value : row) {
                end += format_real_into(value, end);
                *end++ = ' ';
            }
            benchmark::DoNotOptimize(end);
            benchmark::ClobberMemory();
        }
        done += part_states;
    }
    st.SetItemsProcessed(done);
}
BENCHMARK(real_fields_of_a_row);

}  // namespace

BENCHMARK_MAIN();
