// The anomalies, Kepler's equation, the time from periapsis and elements to
// state of every conic against the 50-digit tables of tools/reference
// (conics.py), each value within 50 times its one-ulp conditioning or
// 4e-15 of its size, whichever is larger.
#include "tests/support/reference_table.h"
#include "tests/support/state_difference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "conics/conic_anomaly.h"
#include "conics/conic_state.h"
#include "conics/periapsis_time.h"

namespace twobody {
namespace {

// The bound on each value is the larger of two terms: this multiple of the row's conditioning and
// the floor times the reference's size. The floor keeps a very well conditioned row from demanding
// less than a few roundings of error.
constexpr double conditioning_multiple = 50.0;
constexpr double relative_floor = 4e-15;

// Both arguments are in the units of the result. For reference 2 and cond 1e-16 the terms are
// 5e-15 and 8e-15, so the floor decides; at cond 1e-15 the first is 5e-14 and wins. At reference 0
// only the conditioning term is left.
double allowed(double reference, double cond) {
    return std::fmax(conditioning_multiple * cond, relative_floor * std::fabs(reference));
}

// The band of e a row belongs to, for the printed summary.
std::string band(double e) {
    // The tests run in rising order of e, so each one relies on those before it having failed:
    // 0.9995 passes the first and stops at the second. Only an e of exactly 1 counts as a
    // parabola.
    if (e < 0.999) return "ellipse";
    if (e < 1.0) return "ellipse 1-e <= 1e-3";
    if (e == 1.0) return "parabola";
    if (e <= 1.001) return "hyperbola e-1 <= 1e-3";
    if (e < 10.0) return "hyperbola";
    return "hyperbola e >= 10";
}

// The worst of a group of rows: the error over the conditioning (rows with
// a conditioning above 0 and an error beyond the floor) and over the size.
struct Worst {
    int cases = 0;
    double over_conditioning = 0.0;
    double relative = 0.0;
};

// The error is absolute, in the units of reference and cond, and must not be negative.
void record(std::map<std::string, Worst>& groups, const std::string& group, double error, double reference,
            double cond) {
    // The first row of a group creates its entry here, with all fields at zero.
    Worst& w = groups[group];
    w.cases += 1;
    // Errors within the floor stay out of this ratio, as a tiny cond would inflate it: at
    // reference 1 and cond 1e-18, an allowed error of 1e-15 would show as 1000. The test of cond
    // also guards the division.
    if (cond > 0.0 && error > relative_floor * std::fabs(reference)) {
        w.over_conditioning = std::fmax(w.over_conditioning, error / cond);
    }
    // A row with reference 0 has no relative error, but it is still counted in cases.
    if (reference != 0.0) {
        w.relative = std::fmax(w.relative, error / std::fabs(reference));
    }
}

void print(const char* heading, const std::map<std::string, Worst>& groups) {
    std::printf("  %-44s %6s %22s %15s\n", heading, "cases", "worst error/condition", "worst relative");
    for (const auto& [name, w] : groups) {
        std::printf("  %-44s %6d %22.2f %15.2g\n", name.c_str(), w.cases, w.over_conditioning, w.relative);
    }
}

// k counts from 0, the row number in the message from 1.
std::string where(const ReferenceTable& table, std::size_t k) {
    return table.rows[k][column_index(table, "class")] + ", row " + std::to_string(k + 1);
}

// The state in the columns rx .. vz of a row.
StateVector state_in(const ReferenceTable& table, const std::vector<std::string>& row) {
    return StateVector{field_value(table, row, "rx"), field_value(table, row, "ry"), field_value(table, row, "rz"),
                       field_value(table, row, "vx"), field_value(table, row, "vy"), field_value(table, row, "vz")};
}

ConicValue converted(const std::string& kind, double x, double e) {
    if (kind == "true_to_anomaly") return conic_anomaly_of_true(x, e);
    if (kind == "anomaly_to_true") return true_anomaly_of_conic(x, e);
    if (kind == "anomaly_to_mean") return mean_anomaly_of_conic(x, e);
    // Whatever is not one of the three kinds above ends up here, the solve of Kepler's equation.
    return conic_anomaly_of_mean(x, e);
}

TEST(ConicsAccuracy, AnomaliesAndKeplersEquationOfEveryConic) {
    const ReferenceTable table = read_reference_table("conic_anomalies.tsv");
    // Without this a truncated table would pass, since the loop would check few rows or none.
    ASSERT_GT(table.rows.size(), 800u);
    std::map<std::string, Worst> groups;
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const auto& row = table.rows[k];
        const std::string kind = row[column_index(table, "kind")];
        const double e = field_value(table, row, "e");
        const double x = field_value(table, row, "x");
        const double reference = field_value(table, row, "result");
        const double cond = field_value(table, row, "cond");
        const ConicValue got = converted(kind, x, e);
        // A notice ends the whole test at this row, before the summary is printed, while a value
        // out of bounds below is reported and the loop goes on.
        ASSERT_EQ(got.notice, ConicNotice::none) << kind << " " << where(table, k);
        EXPECT_NEAR(got.value, reference, allowed(reference, cond))
            << kind << " of " << x << " at e = " << e << ", " << where(table, k);
        record(groups, kind + ", " + band(e), std::fabs(got.value - reference), reference, cond);
    }
    print("conversion or solve, conic", groups);
}

TEST(ConicsAccuracy, TimeFromPeriapsisOfEveryConic) {
    const ReferenceTable table = read_reference_table("conic_times.tsv");
    ASSERT_GT(table.rows.size(), 100u);
    std::map<std::string, Worst> groups;
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const auto& row = table.rows[k];
        const StateVector s = state_in(table, row);
        const double reference = field_value(table, row, "t");
        const double cond = field_value(table, row, "cond_t");
        PeriapsisTime got{};
        ASSERT_EQ(time_from_periapsis(s, field_value(table, row, "mu"), got), ConicNotice::none) << where(table, k);
        EXPECT_NEAR(got.t, reference, allowed(reference, cond)) << where(table, k);
        // The band comes from the computed e, so rounding near 1 can move a row to a neighbouring
        // band. That changes the summary only, not the bound.
        record(groups, band(got.e), std::fabs(got.t - reference), reference, cond);
    }
    print("time from periapsis, conic", groups);
}

ConicPosition position_of(const std::string& name) {
    if (name == "true") return ConicPosition::true_anomaly;
    if (name == "time") return ConicPosition::time_from_periapsis;
    return ConicPosition::mean_anomaly;
}

TEST(ConicsAccuracy, ElementsToStateOfEveryConic) {
    const ReferenceTable table = read_reference_table("conic_elements_to_state.tsv");
    ASSERT_GT(table.rows.size(), 400u);
    std::map<std::string, Worst> groups;
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const auto& row = table.rows[k];
        const double size = field_value(table, row, "size");
        // The row's one size fills both leading members, so the conversion finds the same length
        // in either.
        const ConicElements el{size, size, field_value(table, row, "e"), field_value(table, row, "i"),
                               field_value(table, row, "lan"), field_value(table, row, "w")};
        const std::string position = row[column_index(table, "position")];
        const StateVector reference = state_in(table, row);
        StateVector got{};
        ASSERT_EQ(conic_elements_to_state(el, position_of(position), field_value(table, row, "value"),
                                          field_value(table, row, "mu"), got),
                  ConicNotice::none)
            << where(table, k);
        const double cond = field_value(table, row, "cond");
        const double error = relative_state_error(reference, got);
        // The error is already relative to the state, so the reference is 1 and cond is taken as
        // relative too: a cond of 2e-16 allows 1e-14.
        EXPECT_LE(error, allowed(1.0, cond)) << position << " at e = " << el.e << ", " << where(table, k);
        record(groups, position + ", " + band(el.e), error, 1.0, cond);
    }
    print("elements to state, position given, conic", groups);
}

}  // namespace
}  // namespace twobody
