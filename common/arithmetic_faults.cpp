#include "common/arithmetic_faults.h"

#include <cfenv>

#include "common/report.h"


namespace twobody {

namespace {

#if defined(__x86_64__)
using arithmetic_fault_status::x87_status;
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

namespace {

// Whether a trap is enabled for any exception, where csr is the MXCSR word
// read (x86-64; unused elsewhere).
bool any_trap_enabled([[maybe_unused]] unsigned csr) {
#if defined(__x86_64__)
    // The mask bits of MXCSR are its status bits shifted by 7; those of the
    // x87 control word are in its low bits. A clear mask bit is a trap.
    unsigned short control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    const unsigned sse_masks = (csr >> 7) & FE_ALL_EXCEPT;
    const unsigned x87_masks = control & FE_ALL_EXCEPT;
    return (sse_masks & x87_masks) != static_cast<unsigned>(FE_ALL_EXCEPT);
#elif defined(__GLIBC__)
    return fegetexcept() != 0;
#else
    return true;
#endif
}

}  // namespace

TrapsMaskedForCall::TrapsMaskedForCall() : held_(false), raised_(0), caller_{} {
#if defined(__x86_64__)
    // One read of MXCSR, for its traps and its flags.
    const unsigned csr = _mm_getcsr();
    held_ = any_trap_enabled(csr);
    raised_ = static_cast<int>((csr | x87_status()) & arithmetic_fault_flags);
#else
    held_ = any_trap_enabled(0);
    raised_ = raised_arithmetic_faults();
#endif
    if (held_) {
        // The environment is held with its flags cleared.
        std::feholdexcept(&caller_);
        raised_ = 0;
    }
}

TrapsMaskedForCall::~TrapsMaskedForCall() {
    if (held_) {
        std::feupdateenv(&caller_);
    }
}

void FaultScope::give_back_with(int raised) const {
    clear_arithmetic_faults();
    const int flags = caller_ | raised;
    if (flags != 0) {
        std::feraiseexcept(flags);
    }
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
