#include "common/arithmetic_faults.h"

#include <cfenv>

#include "common/report.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace twobody {

namespace {

constexpr int arithmetic_fault_flags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

#if defined(__x86_64__)
// On x86-64 the doubles are worked in the SSE unit, whose sticky status
// flags sit in the low bits of MXCSR in the order of the FE_ constants; the
// x87 unit (long double arithmetic, some math functions) keeps its own in
// its status word, in the same order. Reading either costs a few cycles,
// where feclearexcept rewrites the whole floating-point environment.
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08,
              "the FE_ constants are the status bits of MXCSR and of the x87 status word");

unsigned x87_status() {
    unsigned short status = 0;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return status;
}
#endif

}  // namespace

void clear_arithmetic_faults() {
    clear_arithmetic_faults_except(0);
}

void clear_arithmetic_faults_except(int kept) {
    const int cleared = arithmetic_fault_flags & ~kept;
#if defined(__x86_64__)
    // Test first and write only what is raised: the SSE flags are cleared
    // in MXCSR alone; x87 flags, which are rare, through the environment.
    const unsigned csr = _mm_getcsr();
    if ((csr & static_cast<unsigned>(cleared)) != 0) {
        _mm_setcsr(csr & ~static_cast<unsigned>(cleared));
    }
    const unsigned x87 = x87_status() & static_cast<unsigned>(cleared);
    if (x87 != 0) {
        std::feclearexcept(static_cast<int>(x87));
    }
#else
    const int raised = std::fetestexcept(cleared);
    if (raised != 0) {
        std::feclearexcept(raised);
    }
#endif
}

int raised_arithmetic_faults() {
#if defined(__x86_64__)
    return static_cast<int>((_mm_getcsr() | x87_status()) & arithmetic_fault_flags);
#else
    return std::fetestexcept(arithmetic_fault_flags);
#endif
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
