// Times the batch, on a given number of threads, on problems read from a
// file (n problems of nine doubles each: rx ry rz vx vy vz t mu psi), for
// bench/python to set beside the same problems propagated from Python.
// Prints the seconds of each repetition, one a line.
//
// Usage: batch_timer PROBLEMS THREADS REPETITIONS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "propagate/propagate_parallel.h"

int main(int argc, char** argv) {
    using namespace twobody;
    if (argc != 4) {
        std::fputs("usage: batch_timer PROBLEMS THREADS REPETITIONS\n", stderr);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (in == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<PropagationInput> problems;
    double p[9];
    while (std::fread(p, sizeof p, 1, in) == 1) {
        problems.push_back(PropagationInput{{p[0], p[1], p[2], p[3], p[4], p[5]}, p[6], p[7], p[8]});
    }
    std::fclose(in);
    const auto threads = static_cast<unsigned>(std::atoi(argv[2]));
    const int repetitions = std::atoi(argv[3]);

    std::vector<PropagationInput> inputs(problems.size());
    std::vector<StateVector> outputs(problems.size());
    std::vector<PropagationReport> reports(problems.size());
    std::vector<int> faults(problems.size());
    for (int k = 0; k < repetitions; ++k) {
        inputs = problems;
        const auto start = std::chrono::steady_clock::now();
        propagate_parallel(inputs, outputs, reports, faults, threads);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.9f\n", took.count());
    }
}
