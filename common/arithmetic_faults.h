// Arithmetic faults in the programs' own formulas (a division by zero, an
// invalid operation such as zero divided by zero, an overflow beyond the
// largest double) are caught through the floating-point exception flags:
// a driver clears them before an algorithm call and tests them after it.
// Underflow is never a fault.
//
// This is the only way the library routines report such a fault: none of
// them exits, throws, or writes anything but its own notices and the lines
// of a math function handed an argument outside its domain. A program that
// calls them does what the drivers do: clear the flags, call, test the flags
// and the routine's own result (false from propagate_universal for a time
// equation left unsolved, -1 from elements_to_state for a refused orbit).
// The flags belong to the calling thread.
#pragma once

#include <cfenv>
#include <string>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace twobody {

// The floating-point exception flags of the three arithmetic faults.
inline constexpr int arithmetic_fault_flags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// Clears the flags of the three arithmetic faults, on the calling thread.
//
// Failure: none.
// Notes:
// 1. The other flags (inexact, underflow) are left as they are.
void clear_arithmetic_faults();

// Clears the flags of the arithmetic faults raised, other than those of
// kept.
//
// Inputs: kept, a set of flags as raised_arithmetic_faults() gives.
// Failure: none.
// Notes:
// 1. On x86-64 only what is raised is written: a call that clears nothing
//    reads the status words and changes nothing.
void clear_arithmetic_faults_except(int kept);

#if defined(__x86_64__)
namespace arithmetic_fault_status {

// On x86-64 the doubles are worked in the SSE unit, whose sticky status
// flags sit in the low bits of MXCSR in the order of the FE_ constants; the
// x87 unit (long double arithmetic, some math functions) keeps its own in
// its status word, in the same order. Reading either costs a few cycles,
// where feclearexcept rewrites the whole floating-point environment.
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08,
              "the FE_ constants are the status bits of MXCSR and of the x87 status word");

// The x87 unit's status word, whose low bits are its sticky flags.
//
// Returns the word. Failure: none.
inline unsigned x87_status() {
    unsigned short status = 0;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return status;
}

}  // namespace arithmetic_fault_status
#endif

// The arithmetic faults raised on the calling thread since the last clear.
//
// Returns them as a set of flags (FE_DIVBYZERO, FE_INVALID, FE_OVERFLOW), 0
// when there were none.
// Failure: none.
// Notes:
// 1. On x86-64 it reads the flags of the SSE unit and of the x87 unit
//    together, a few cycles: the library reads them after every flight.
inline int raised_arithmetic_faults() {
#if defined(__x86_64__)
    return static_cast<int>((_mm_getcsr() | arithmetic_fault_status::x87_status()) & arithmetic_fault_flags);
#else
    return std::fetestexcept(arithmetic_fault_flags);
#endif
}

// For the length of a library call that relies on the exceptions being
// masked (a trial evaluation may overflow, and the flags it raises are
// cleared): where the caller has a trap enabled for any exception (in MXCSR
// or the x87 control word), the call runs with every exception masked and
// its flags cleared, and at its end the caller's environment comes back
// with the flags the call raised added (feupdateenv), so that a trap the
// caller asked for fires then, once, for a flag the problem itself left
// raised, and not at all for one the call cleared. Where no trap is enabled
// (the default), it reads the two control words and changes nothing. It
// reads the arithmetic faults raised as the call begins with them (MXCSR
// holds both the traps and the SSE flags): raised() gives them to the
// call's FaultScope, which need not read them again.
class TrapsMaskedForCall {
public:
    TrapsMaskedForCall();
    ~TrapsMaskedForCall();
    TrapsMaskedForCall(const TrapsMaskedForCall&) = delete;
    TrapsMaskedForCall& operator=(const TrapsMaskedForCall&) = delete;

    // The arithmetic faults raised as the call began (none where the
    // caller's environment was held), as raised_arithmetic_faults() gives
    // them.
    int raised() const {
        return raised_;
    }

private:
    bool held_;
    int raised_;
    std::fenv_t caller_;
};

// The fault flags of one computation, as a scope. It saves the flags the
// caller had raised; discard() puts them back as they were, with what the
// computation kept (keep()) since, dropping what else was raised (by trial
// evaluations, say); drop_kept() drops what was kept too. The flags are
// read where the scope begins, keeps and discards, and written only where
// something is dropped.
class FaultScope {
public:
    FaultScope() : FaultScope(raised_arithmetic_faults()) {}
    // A scope begun where the flags raised are raised, as read just before
    // (TrapsMaskedForCall::raised()).
    explicit FaultScope(int raised) : caller_(raised), kept_(raised) {}

    // Keeps the flags raised by now (the faults of a result).
    void keep() {
        kept_ = raised_arithmetic_faults();
    }
    // Drops what was raised since the last keep (since the scope began when
    // there was none).
    void discard() {
        clear_arithmetic_faults_except(kept_);
    }
    // Drops what was kept too: the flags are the caller's again.
    void drop_kept() {
        kept_ = caller_;
        clear_arithmetic_faults_except(kept_);
    }
    // Whether the flags are the caller's still: nothing raised since the
    // scope began but what the caller had raised.
    bool none_raised() const {
        return raised_arithmetic_faults() == caller_;
    }
    // The flags kept beyond the caller's.
    int kept() const {
        return kept_ & ~caller_;
    }
    // The flags the caller had raised.
    int caller() const {
        return caller_;
    }
    // Puts the flags back as the caller had them, with raised added (the
    // faults of the results of a computation that cleared them).
    void give_back_with(int raised) const;

private:
    int caller_;
    int kept_;
};

// Words for the most telling fault of a set of flags.
//
// Inputs: faults, a set of flags as raised_arithmetic_faults() gives.
// Returns "a division by zero", "a result beyond the largest double" or
// "an invalid operation (such as zero divided by zero)", in that order of
// precedence, since the later ones usually follow from the first.
// Failure: none; a set without any of the three gives "an arithmetic
// fault", the words for a result found not finite with no flag raised.
const char* describe_arithmetic_faults(int faults);

// Reports on standard error that what could not be computed, for the reason
// in faults: "PROGRAM: cannot compute WHAT: a division by zero".
//
// Inputs: program, the program's name; what, what was being computed
// ("the state at t = 1576.780105"); faults, as describe_arithmetic_faults.
// Returns failure_status, for the caller to return.
// Failure: none; a failed write to standard error goes unreported.
int report_arithmetic_fault(const char* program, const std::string& what, int faults);

}  // namespace twobody
