#include "common/arithmetic_faults.h"

#include <cfenv>

#include "common/report.h"

namespace twobody {

namespace {

constexpr int arithmetic_fault_flags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

}  // namespace

void clear_arithmetic_faults() {
    std::feclearexcept(arithmetic_fault_flags);
}

int raised_arithmetic_faults() {
    return std::fetestexcept(arithmetic_fault_flags);
}

const char* describe_arithmetic_faults(int faults) {
    if ((faults & FE_DIVBYZERO) != 0) {
        return "a division by zero";
    }
    if ((faults & FE_OVERFLOW) != 0) {
        return "a result beyond the largest double";
    }
    if ((faults & FE_INVALID) != 0) {
        return "an invalid operation (such as zero divided by zero)";
    }
    return "an arithmetic fault";
}

int report_arithmetic_fault(const char* program, const std::string& what, int faults) {
    return report_error(program, "cannot compute " + what + ": " + describe_arithmetic_faults(faults));
}

}  // namespace twobody
