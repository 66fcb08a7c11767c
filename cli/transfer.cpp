#include "cli/transfer.h"

#include <algorithm>
#include <cmath>

#include "cli/flight.h"
#include "cli/numbers.h"
#include "propagate/failure_wording.h"

namespace twobody {

namespace {

std::string shortest(double x) {
    char text[shortest_text_capacity + 1] = {};
    *write_shortest(text, x) = '\0';
    return text;
}

std::string revolutions_text(int n) {
    return std::to_string(n) + (n == 1 ? " revolution" : " revolutions");
}

constexpr const char* opposite_without_plane =
    "r1 and r2 are opposite and the transfer has no plane: give it with --normal";

// Whether the squared length of the nonzero position r, as the solve forms
// it, underflows to 0.
bool length_underflows(const Vector3& r) {
    const bool zero = r.x == 0.0 && r.y == 0.0 && r.z == 0.0;
    return !zero && r.x * r.x + r.y * r.y + r.z * r.z == 0.0;
}

// Why inputs that are finite and not zero were refused: positions so short
// that their squared lengths underflow, or lengths beyond the doubles.
std::string describe_out_of_range(const LambertProblem& p) {
    const bool r1_under = length_underflows(p.r1);
    const bool r2_under = length_underflows(p.r2);
    if (r1_under && r2_under) return "r1 and r2 are too short: their squared lengths underflow to 0";
    if (r1_under) return "r1 is too short: its squared length underflows to 0";
    if (r2_under) return "r2 is too short: its squared length underflows to 0";
    return "the inputs overflow";
}

// Why a problem has no transfer, as the record's error line says it.
std::string describe_failure(const LambertProblem& p, const LambertReport& report) {
    const Vector3 d{p.r2.x - p.r1.x, p.r2.y - p.r1.y, p.r2.z - p.r1.z};
    const bool r1_zero = p.r1.x == 0.0 && p.r1.y == 0.0 && p.r1.z == 0.0;
    const bool r2_zero = p.r2.x == 0.0 && p.r2.y == 0.0 && p.r2.z == 0.0;
    const bool along = p.r1.x * p.r2.x + p.r1.y * p.r2.y + p.r1.z * p.r2.z > 0.0;
    const bool named_way = p.direction == LambertDirection::short_way || p.direction == LambertDirection::long_way;
    switch (report.outcome) {
    case LambertOutcome::solved:
        return "";
    case LambertOutcome::invalid_input:
        if (!(p.t > 0.0)) return "the time of flight must be above 0";
        if (r1_zero || r2_zero) return "r1 and r2 must not be of zero length";
        return describe_out_of_range(p);
    case LambertOutcome::no_plane:
        if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0) return "r1 and r2 are the same position";
        if (along) return "r2 lies along r1: only the radial transfer of 0 revolutions joins them";
        if (named_way) return opposite_without_plane;
        return "r1 and r2 are opposite and the normal lies along them: it gives no plane";
    case LambertOutcome::no_solution:
        return "no transfer of " + revolutions_text(p.revolutions) + " takes as little as t = " + shortest(p.t) +
               ": the least is " + shortest(report.least_time);
    case LambertOutcome::unsolved:
        return unsolved_wording;
    case LambertOutcome::too_inaccurate:
        return describe_uncertainty(report.error_estimate);
    }
    return "";
}

// Solves problem and hands the transfer on; false with reason when it has
// none. Opposite positions take their plane only from a normal given.
bool solve_one(const TransferRequest& request, const LambertProblem& problem, int branch,
               const std::function<void(const Transfer&)>& found, std::string& reason) {
    Transfer transfer{problem.revolutions, branch, {}, {}};
    if (!solve_lambert(problem, transfer.solution, &transfer.report)) {
        reason = describe_failure(problem, transfer.report);
        return false;
    }
    if (transfer.report.plane == LambertPlane::of_normal && !request.normal_given) {
        reason = opposite_without_plane;
        return false;
    }
    found(transfer);
    return true;
}

// The branches of N revolutions asked for; false with reason when N has no
// transfer.
bool solve_revolutions(const TransferRequest& request, LambertProblem problem,
                       const std::function<void(const Transfer&)>& found, std::string& reason) {
    if (problem.revolutions == 0) {
        return solve_one(request, problem, 0, found, reason);
    }
    if (request.both_branches || request.branch == LambertBranch::left) {
        problem.branch = LambertBranch::left;
        if (!solve_one(request, problem, -1, found, reason)) {
            return false;
        }
    }
    if (request.both_branches || request.branch == LambertBranch::right) {
        problem.branch = LambertBranch::right;
        return solve_one(request, problem, 1, found, reason);
    }
    return true;
}

}  // namespace

bool for_each_transfer(const TransferRequest& request, const double* values,
                       const std::function<void(const Transfer&)>& found, std::string& reason) {
    const double n = std::isnan(values[7]) ? request.revolutions : values[7];
    if (!(n >= 0.0 && n <= transfer_revolutions_max && n == std::floor(n))) {
        reason = "the revolutions must be a whole number from 0 to 1000000, found " + shortest(n);
        return false;
    }
    LambertProblem problem{{values[0], values[1], values[2]}, {values[3], values[4], values[5]}, values[6],
                           request.mu};
    problem.direction = request.direction;
    problem.normal = request.normal;
    problem.revolutions = static_cast<int>(n);
    if (!request.all) {
        return solve_revolutions(request, problem, found, reason);
    }
    // Every N that has a transfer: N = 0 always has one when the problem has
    // any.
    const int most = lambert_revolutions_max(problem);
    problem.revolutions = 0;
    if (!solve_revolutions(request, problem, found, reason)) {
        return false;
    }
    for (int k = 1; k <= std::min(most, static_cast<int>(n)); ++k) {
        problem.revolutions = k;
        if (!solve_revolutions(request, problem, found, reason)) {
            return false;
        }
    }
    return true;
}

}  // namespace twobody
