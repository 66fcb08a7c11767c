// The start of a computation whose arithmetic faults are to be told from
// those of the ones before it.
#pragma once

#include "common/arithmetic_faults.h"

namespace twobody {

// Clears the arithmetic fault flags, as clear_arithmetic_faults does, but
// only when one is raised: clearing costs far more than testing (it saves
// and loads the whole floating-point environment), and over a stream of
// records the flags are almost never raised.
inline void start_fault_watch() {
    if (raised_arithmetic_faults() != 0) {
        clear_arithmetic_faults();
    }
}

}  // namespace twobody
