// anomaly: converts a built-in eccentric anomaly to the true anomaly, and the
// result back to the eccentric anomaly, printing both conversions.
#include <cmath>
#include <cstdio>

#include "anomaly/convert_anomaly.h"
#include "common/arithmetic_faults.h"
#include "common/real_field.h"
#include "common/report.h"

namespace {

constexpr const char* program = "anomaly";

// The built-in inputs: an eccentric anomaly in degrees and an eccentricity.
constexpr double built_in_anomaly = 302.4241917;
constexpr double built_in_eccentricity = 6.769996759e-05;

// Prints the inputs of one conversion; direction_line names the direction.
void print_inputs(double x, double e, const char* direction_line) {
    std::fputs("Inputs: \n", stdout);
    twobody::print_labelled_real("    x = ", x, "\n");
    twobody::print_labelled_real("    e = ", e, "\n");
    std::fputs(direction_line, stdout);
}

}  // namespace

int main() {
    using namespace twobody;

    double x = built_in_anomaly;
    const double e = built_in_eccentricity;

    // Eccentric to true anomaly.
    print_inputs(x, e, "    i = 1\n");
    clear_arithmetic_faults();
    const double t = convert_anomaly(x, e, eccentric_to_true);
    int faults = raised_arithmetic_faults();
    if (faults != 0 || !std::isfinite(t)) {
        return report_arithmetic_fault(program, "the true anomaly", faults);
    }
    print_labelled_real("output true anomaly      = ", t, " \n");

    // The true anomaly back to the eccentric anomaly.
    x = t;
    print_inputs(x, e, "    i = 0\n");
    clear_arithmetic_faults();
    const double E = convert_anomaly(x, e, true_to_eccentric);
    faults = raised_arithmetic_faults();
    if (faults != 0 || !std::isfinite(E)) {
        return report_arithmetic_fault(program, "the eccentric anomaly", faults);
    }
    print_labelled_real("output eccentric anomaly = ", E, " \n");

    return finish_output(program);
}
