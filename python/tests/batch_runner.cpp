// Runs the C++ batch on problems read from a file and writes what it gives,
// for the Python tests to compare with: the input file holds n problems of
// nine doubles each (rx ry rz vx vy vz t mu psi), the output file for each
// the six doubles of the state, the error estimate, the psi written back
// and, as doubles, the outcome (0 solved, 1 unsolved, 2 too inaccurate) and
// the faults raised.
//
// Usage: twobody_batch_runner INPUT OUTPUT
#include <cstdio>
#include <vector>

#include "common/arithmetic_faults.h"
#include "propagate/propagate_batch.h"

int main(int argc, char** argv) {
    using namespace twobody;
    if (argc != 3) {
        std::fputs("usage: twobody_batch_runner INPUT OUTPUT\n", stderr);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (in == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<PropagationInput> inputs;
    double p[9];
    while (std::fread(p, sizeof p, 1, in) == 1) {
        inputs.push_back(PropagationInput{{p[0], p[1], p[2], p[3], p[4], p[5]}, p[6], p[7], p[8]});
    }
    std::fclose(in);

    std::vector<StateVector> outputs(inputs.size(), StateVector{0, 0, 0, 0, 0, 0});
    std::vector<PropagationReport> reports(inputs.size());
    std::vector<int> faults(inputs.size());
    clear_arithmetic_faults();
    propagate_universal(inputs, outputs, reports, faults);

    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const StateVector& s = outputs[k];
        const double row[10] = {s.rx, s.ry, s.rz, s.vx, s.vy, s.vz, reports[k].error_estimate, inputs[k].psi,
                                static_cast<double>(reports[k].outcome), static_cast<double>(faults[k])};
        std::fwrite(row, sizeof row, 1, out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
