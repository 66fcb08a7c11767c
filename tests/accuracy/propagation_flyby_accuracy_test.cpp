// propagate_universal on the flights whose distance changes by a large
// ratio (propagation_flybys.tsv) and on flights of 1e3 to 1e5 revolutions
// (propagation_revolutions.tsv), against their 50-digit references.
#include "propagate/propagate_universal.h"
#include "tests/support/reference_table.h"
#include "tests/support/state_difference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace twobody {
namespace {

struct Flight {
    int row;
    std::string family;
    StateVector start;
    double mu;
    double t;
    StateVector reference;
    double sensitivity;  // largest relative change of the end for one ulp of an input
};

std::vector<Flight> read_flights(const char* table_name) {
    const ReferenceTable table = read_reference_table(table_name);
    std::vector<Flight> flights;
    for (const auto& row : table.rows) {
        const auto value = [&](const char* name) { return field_value(table, row, name); };
        flights.push_back(Flight{
            static_cast<int>(flights.size()) + 1,
            row[column_index(table, "class")],
            {value("rx"), value("ry"), value("rz"), value("vx"), value("vy"), value("vz")},
            value("mu"),
            value("t"),
            {value("px"), value("py"), value("pz"), value("qx"), value("qy"), value("qz")},
            value("sensitivity")});
    }
    return flights;
}

std::string describe(const char* table, const Flight& f) {
    char text[240];
    std::snprintf(text, sizeof text, "%s row %d (%s, t %.17g, sensitivity %.3g)", table, f.row, f.family.c_str(),
                  f.t, f.sensitivity);
    return text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each flight must be solved, within 50 times its one-ulp condition
// estimate (or 4e-15, the rounding of a state of a few dozen operations),
// with an accuracy estimate that is never below its error and, at the
// median, within a factor of 1000 of it. A flight whose conditioning alone
// exceeds the accuracy limit over 50 cannot be given that accurately: it
// may be refused as too inaccurate, its estimate still not below its error
// (or above 1, where nothing of the state is left).
constexpr double conditioning_allowance = 50.0;
constexpr double rounding_floor = 4e-15;
constexpr double estimate_median_limit = 1000.0;
constexpr double refusable_conditioning = propagation_accuracy_limit / conditioning_allowance;

void expect_every_flight_solved_to_its_conditioning(const char* table) {
    const std::vector<Flight> flights = read_flights(table);
    ASSERT_FALSE(flights.empty());
    struct Family {
        int count = 0;
        int refused = 0;
        double worst_over_conditioning = 0.0;
        std::vector<double> estimate_over_error;
    };
    std::map<std::string, Family> families;
    std::vector<double> estimate_over_error;
    for (const Flight& f : flights) {
        PropagationInput input{f.start, f.t, f.mu, 0.0};
        StateVector end{};
        PropagationReport report{};
        const bool solved = propagate_universal(input, end, &report);
        const double error = relative_state_error(f.reference, end);
        Family& family = families[f.family];
        family.count += 1;
        if (!solved && f.sensitivity > refusable_conditioning) {
            EXPECT_EQ(report.outcome, PropagationOutcome::too_inaccurate) << describe(table, f);
            EXPECT_GE(report.error_estimate, std::fmin(error, 1.0)) << describe(table, f);
            family.refused += 1;
            continue;
        }
        ASSERT_EQ(report.outcome, PropagationOutcome::solved) << describe(table, f);
        ASSERT_TRUE(solved) << describe(table, f);
        EXPECT_LE(error, std::fmax(conditioning_allowance * f.sensitivity, rounding_floor)) << describe(table, f);
        EXPECT_GE(report.error_estimate, error) << describe(table, f);
        family.worst_over_conditioning = std::fmax(family.worst_over_conditioning, error / f.sensitivity);
        if (error > 0.0) {  // an exact answer has no ratio
            family.estimate_over_error.push_back(report.error_estimate / error);
            estimate_over_error.push_back(report.error_estimate / error);
        }
    }
    EXPECT_LE(median(estimate_over_error), estimate_median_limit) << table;
    std::printf("  %-20s %7s %7s %22s %24s %24s\n", "family", "flights", "refused", "worst error/condition",
                "lowest estimate/error", "median estimate/error");
    for (const auto& [name, family] : families) {
        const std::vector<double>& ratios = family.estimate_over_error;
        std::printf("  %-20s %7d %7d %22.2f %24.3g %24.3g\n", name.c_str(), family.count, family.refused,
                    family.worst_over_conditioning,
                    ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end()),
                    ratios.empty() ? 0.0 : median(ratios));
    }
}

// Regression: flights heading in from far out lost digits as the square of
// the distance ratio and more (through a periapsis from 1e5 periapsis
// distances, 2.7e6 times their conditioning), and 37% of such flights were
// refused, a third of them accurate to 1e-15.
TEST(PropagationFlybyAccuracy, EveryFlybyIsSolvedToItsConditioning) {
    expect_every_flight_solved_to_its_conditioning("propagation_flybys.tsv");
}

// Regression: flights of thousands of revolutions were refused as
// inaccurate by an estimate that grew with the square of the angle swept,
// though they are as accurate as their conditioning.
TEST(PropagationFlybyAccuracy, ThousandsOfRevolutionsAreSolvedToTheirConditioning) {
    expect_every_flight_solved_to_its_conditioning("propagation_revolutions.tsv");
}

// Regression: very eccentric ellipses (1 - e from 1e-3 to 1e-12) started at,
// next to or away from apoapsis beyond the periapsis path's threshold, and
// flown through one periapsis passage or many, were refused although
// well-conditioned: "none of its digits" from 1 - e of 1e-8 on. The first
// rows are the flights from apoapsis for 1.02, 3.3 and 40.25 periods at
// periapsis 7000 km and 1 - e of 1e-4, 1e-6, 1e-8 and 1e-10.
TEST(PropagationFlybyAccuracy, EccentricEllipsesFromFarOutAreSolvedToTheirConditioning) {
    expect_every_flight_solved_to_its_conditioning("propagation_far_ellipses.tsv");
}

}  // namespace
}  // namespace twobody
