// The words for why a propagation gave no state, which the propagate
// program and the twobody command both print.
#pragma once

#include <string>

namespace twobody {

// Why a flight whose time equation was not solved has no state.
inline constexpr const char* unsolved_wording = "the time equation could not be solved";

// Why a result estimated too uncertain is not given.
//
// Inputs: error_estimate, relative to the result's size.
// Returns "rounding leaves it uncertain by 0.02 of its size" below 1 (the
// estimate to one significant digit), "rounding leaves none of its digits"
// from 1 on.
// Failure: none; an estimate that is not a number gives "rounding leaves
// none of its digits".
std::string describe_uncertainty(double error_estimate);

}  // namespace twobody
