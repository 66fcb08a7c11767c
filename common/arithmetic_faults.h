// Arithmetic faults in the programs' own formulas (a division by zero, an
// invalid operation such as zero divided by zero, an overflow beyond the
// largest double) are caught through the floating-point exception flags:
// a driver clears them before an algorithm call and tests them after it.
// Underflow is never a fault.
#pragma once

#include <string>

namespace twobody {

// Clears the flags of the three arithmetic faults.
void clear_arithmetic_faults();

// The arithmetic faults raised since the last clear, as a set of flags; 0
// when there were none.
int raised_arithmetic_faults();

// Words for the most telling fault in a non-zero set of flags: a division by
// zero before an overflow before an invalid operation, since the later ones
// usually follow from the first.
const char* describe_arithmetic_faults(int faults);

// Reports that what could not be computed, for the reason in faults, and
// returns failure_status: "program: cannot compute WHAT: a division by zero".
int report_arithmetic_fault(const char* program, const std::string& what, int faults);

}  // namespace twobody
