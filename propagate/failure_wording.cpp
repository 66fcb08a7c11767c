/*
 * Picks the phrase for a relative error estimate, split at 1.
 */
#include "propagate/failure_wording.h"

#include <cstdio>

namespace twobody {

std::string describe_uncertainty(double error_estimate) {
    if (error_estimate < 1.0) {
        char why[96];
        // One significant digit can round up: 0.97 prints as 1.
        std::snprintf(why, sizeof why, "rounding leaves it uncertain by %.1g of its size", error_estimate);
        return why;
    }
    return "rounding leaves none of its digits";
}

}  // namespace twobody
