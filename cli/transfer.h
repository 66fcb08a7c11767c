// The transfers of `twobody lambert`: the Lambert solutions of one record,
// with the reason as text when it has none.
#pragma once

#include <functional>
#include <string>

#include "lambert/lambert.h"

namespace twobody {

// What the options ask of every record.
struct TransferRequest {
    double mu = 0.0;
    LambertDirection direction = LambertDirection::prograde;
    Vector3 normal{0.0, 0.0, 1.0};
    bool normal_given = false;   // --normal: it also gives opposite positions their plane
    double revolutions = 0.0;    // --revolutions N, or with --all the most
    bool all = false;            // --all: every N from 0 to revolutions
    bool both_branches = true;   // without --branch: both branches of N >= 1
    LambertBranch branch = LambertBranch::left;
};

// One transfer found.
struct Transfer {
    int revolutions;
    int branch;  // 0 for N = 0; -1 left, 1 right
    LambertSolution solution;
    LambertReport report;
};

// The most revolutions a record may ask for.
inline constexpr double transfer_revolutions_max = 1e6;

// The transfers of one record.
//
// Inputs: request; values: r1 (three, length), r2 (three, length), t
// (time) and N, the record's own revolutions (with --all its most), or NaN
// when the record gives none and the request's hold; found, called for
// each transfer.
// Returns true once found was called for each transfer, in order of N, the
// left branch before the right.
// Failure: false, with reason, for a request for one N that has no
// solution, or a record with no transfer at all ("no transfer of 2
// revolutions takes as little as t = 3: the least is 7.72").
// Notes:
// 1. With --all the N without a transfer are passed over.
bool for_each_transfer(const TransferRequest& request, const double* values,
                       const std::function<void(const Transfer&)>& found, std::string& reason);

}  // namespace twobody
