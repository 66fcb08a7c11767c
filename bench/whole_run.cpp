// Times whole runs of programs: each run is a posix_spawn of the program
// with standard input read from a file and standard output and error thrown
// away, timed from the spawn to the end of the wait. The programs take turns,
// run after run, so that a change in the machine's load falls on all alike.
//
// Usage: whole_run RUNS INPUT PROGRAM...
// Prints, for each program (by its file name), the median and the mean of its runs in
// microseconds, and the ratio of its median to the first program's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

extern char** environ;

namespace {

double now_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// One run of program; its time in microseconds, or a negative value when it
// could not be started or did not exit with status 0.
double time_one_run(const char* program, const char* input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const double start = now_us();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    int status = 0;
    if (spawned == 0) {
        waitpid(child, &status, 0);
    }
    const double end = now_us();
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return end - start;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: whole_run RUNS INPUT PROGRAM...\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* input = argv[2];
    const int programs = argc - 3;
    std::vector<std::vector<double>> times(static_cast<std::size_t>(programs));

    // A few untimed rounds first, to bring the programs into the page cache.
    for (int round = -10; round < runs; ++round) {
        for (int k = 0; k < programs; ++k) {
            const double t = time_one_run(argv[3 + k], input);
            if (t < 0.0) {
                std::fprintf(stderr, "whole_run: %s did not run to a normal end\n", argv[3 + k]);
                return 1;
            }
            if (round >= 0) {
                times[static_cast<std::size_t>(k)].push_back(t);
            }
        }
    }

    double first_median = 0.0;
    for (int k = 0; k < programs; ++k) {
        std::vector<double>& t = times[static_cast<std::size_t>(k)];
        std::sort(t.begin(), t.end());
        const double median = t[t.size() / 2];
        double sum = 0.0;
        for (const double x : t) {
            sum += x;
        }
        if (k == 0) {
            first_median = median;
        }
        const char* slash = std::strrchr(argv[3 + k], '/');
        const char* name = slash != nullptr ? slash + 1 : argv[3 + k];
        std::printf("%-20s median %8.1f us  mean %8.1f us  ratio %5.2f\n", name, median,
                    sum / static_cast<double>(t.size()), median / first_median);
    }
    return 0;
}
