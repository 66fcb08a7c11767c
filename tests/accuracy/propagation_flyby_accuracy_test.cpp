// propagate_universal on the flights whose distance changes by a large
// ratio (propagation_flybys.tsv) and on flights of 1e3 to 1e5 revolutions
// (propagation_revolutions.tsv), against their 50-digit references.
#include "common/arithmetic_faults.h"
#include "propagate/propagate_universal.h"
#include "propagate/propagation_stages.h"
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

// A flight propagated from its start: whether it was solved, its report
// and the end's error against the reference.
struct Flown {
    bool solved;
    PropagationReport report;
    double error;
};

Flown fly(const Flight& f) {
    PropagationInput input{f.start, f.t, f.mu, 0.0};
    StateVector end{};
    PropagationReport report{};
    const bool solved = propagate_universal(input, end, &report);
    return Flown{solved, report, relative_state_error(f.reference, end)};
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
        const auto [solved, report, error] = fly(f);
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
// refused, a third of them accurate to 1e-15. Regression (very_far,
// very_far_outbound, inbound_short): hyperbolas flown to or from 1e3 to
// 1e15 periapsis distances came out up to 106 times their conditioning,
// the state formed at the time of the solved psi, which lies a few units
// of its last place, x eps of the time, from the root.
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
// periapsis 7000 km and 1 - e of 1e-4, 1e-6, 1e-8 and 1e-10. Regression
// (stays_far_out): flights at or next to apoapsis for less than half a
// turn, which pass no periapsis, were flown from periapsis, and the end's
// small speed lost up to five digits (255000 times the conditioning).
TEST(PropagationFlybyAccuracy, EccentricEllipsesFromFarOutAreSolvedToTheirConditioning) {
    expect_every_flight_solved_to_its_conditioning("propagation_far_ellipses.tsv");
}

// Regression: a flight from apoapsis for half a period at 1 - e = 1e-6,
// ending at periapsis, was refused with an estimate of 2e-5, although its
// conditioning is 9e-7: the estimate counted alpha's rounding over the
// whole period taken out and the time from periapsis to the start alike,
// where the two cancel down to the half period flown, and the rounding of
// tau0 + t as if it were of its two terms. The to_periapsis flights (0.5,
// 1.5 and 2.5 periods from apoapsis, 1 - e of 1e-4 to 1e-7) are solved
// where their conditioning leaves the limit ten times as much room.
TEST(PropagationFlybyAccuracy, HalfTurnsFromApoapsisToPeriapsisAreNotRefusedWhereWellConditioned) {
    int well_conditioned = 0;
    for (const Flight& f : read_flights("propagation_far_ellipses.tsv")) {
        if (f.family != "to_periapsis" || f.sensitivity > 0.1 * propagation_accuracy_limit) {
            continue;
        }
        well_conditioned += 1;
        PropagationInput input{f.start, f.t, f.mu, 0.0};
        StateVector end{};
        PropagationReport report{};
        EXPECT_TRUE(propagate_universal(input, end, &report)) << describe("propagation_far_ellipses.tsv", f);
        EXPECT_GE(report.error_estimate, relative_state_error(f.reference, end))
            << describe("propagation_far_ellipses.tsv", f);
    }
    EXPECT_GE(well_conditioned, 4);
}

// Regression: five near-parabolic ellipses of the benchmarks' conic mix,
// flown one to three turns far out over 1.8e14 to 4.9e16 s, were refused
// as too inaccurate (estimates 1.1e-5 to 3.8e-5) although within their
// conditioning: alpha's rounding was charged at 3 eps of v^2 + 2 mu / r0,
// twice and more the bound of the sums as they are computed. Regression:
// one of them, 29999, stayed refused by that bound alone (1.8e-5), its
// error 0.76 of its conditioning; worked again from the rounding its
// set-up made, its estimate is 6.3e-6. Each is solved within 50 times its
// conditioning, its estimate not below its error.
TEST(PropagationFlybyAccuracy, NearParabolicConicMixFlightsRefusedByAlphasRoundingAreSolved) {
    const char* table = "propagation_conic_mix_near_parabolic.tsv";
    const std::vector<Flight> flights = read_flights(table);
    ASSERT_EQ(flights.size(), 5u);
    for (const Flight& f : flights) {
        const auto [solved, report, error] = fly(f);
        EXPECT_GE(report.error_estimate, error) << describe(table, f);
        EXPECT_TRUE(solved) << describe(table, f);
        EXPECT_LE(error, conditioning_allowance * f.sensitivity) << describe(table, f);
    }
}

// Regression: alpha's rounding was counted only through the shift of the
// time it makes, and on an ellipse not through the energy, although F, G,
// F-dot and G-dot move with alpha at the psi solved as well: ellipses flown
// far out (the end's speed comparable with the mean motion's), eccentric
// and near-parabolic ones had estimates of 0.64 to 0.87 of their error.
TEST(PropagationFlybyAccuracy, AlphasRoundingAtTheSolvedPsiKeepsTheEstimateAboveTheError) {
    expect_every_flight_solved_to_its_conditioning("propagation_alpha_at_solved_psi.tsv");
}

// Regression: the f and g sums counted one eps of each of their terms,
// though F-dot = -mu c1 / (r0 r) carries the rounding of r0 = |r| twice (r0
// r, and r through r0 s0): ellipses started far out and flown a short way,
// whose velocity is nearly all r0 F-dot, had estimates of 0.85 and 0.93 of
// their error (3.5 eps).
TEST(PropagationFlybyAccuracy, StartDistanceRoundingInFDotKeepsTheEstimateAboveTheError) {
    expect_every_flight_solved_to_its_conditioning("propagation_start_distance_in_f_dot.tsv");
}

// Regression: the starts at apoapsis of the far-ellipse table were given
// the circular speed at that distance, so that the example and at_apoapsis
// flights were circular orbits. Every start is a very eccentric ellipse.
TEST(PropagationFlybyAccuracy, EveryFarEllipseOfTheTableIsVeryEccentric) {
    const ReferenceTable table = read_reference_table("propagation_far_ellipses.tsv");
    ASSERT_FALSE(table.rows.empty());
    for (const auto& row : table.rows) {
        const double one_minus_e = 1.0 - field_value(table, row, "e");
        EXPECT_GT(one_minus_e, 0.0) << row[column_index(table, "class")];
        EXPECT_LE(one_minus_e, 1.001e-3) << row[column_index(table, "class")];
    }
}

// The terms of the estimate, by name, as ErrorEstimateTerms holds them,
// and whether the error itself needs the term: on some reference flight
// the estimate with a tenth of it falls below the error. The time left is
// held so on the hyperbolas of the flyby table whose time left, within 26
// eps of the time asked for, stays in the state, and by the solve stopped
// short (below). The doublings' growth and the
// periapsis state are not needed so: on every flight of the
// tables the other terms alone are at least 1.3 times the error (the
// series' phase error that the doublings grow is a few eps of 2^n, alpha's
// rounding at least 3.4 eps of the turns flown, and the rest of the
// doublings' error a few eps of the functions, as the time equation's and
// the f and g sums' own; the periapsis state's error reaches the end at
// most 2.4 times, and is a few eps).
struct NamedTerm {
    const char* name;
    double ErrorEstimateTerms::*term;
    bool needed_at_a_tenth;
};
constexpr NamedTerm estimate_terms[] = {
    {"time left", &ErrorEstimateTerms::time_left, true},
    {"time equation", &ErrorEstimateTerms::time_equation, true},
    {"f and g sums", &ErrorEstimateTerms::f_and_g, true},
    {"doublings", &ErrorEstimateTerms::doublings, false},
    {"alpha", &ErrorEstimateTerms::alpha, true},
    {"whole periods", &ErrorEstimateTerms::whole_periods, true},
    {"periapsis time", &ErrorEstimateTerms::periapsis_time, true},
    {"periapsis state", &ErrorEstimateTerms::periapsis_state, false},
};

// On some reference flight where it is the largest, the estimate is at
// most this many times the error: no term is much larger than the error it
// stands for, as "never below the error" holds it from below.
constexpr double leading_term_tightness = 20.0;

// The estimate pinned from above: every term of it is the largest on some
// solved flight of the reference tables, and on one of those the estimate
// is within 20 times the error; each term the error needs leaves some
// flight's estimate below its error at a tenth of its size. The terms sum
// to the estimate. The test after pins the time left on flights whose
// solve stops short as well.
TEST(PropagationErrorEstimate, EveryTermLeadsOnSomeFlightWhereTheEstimateIsTight) {
    constexpr std::size_t term_count = std::size(estimate_terms);
    double tightest[term_count];
    double least_at_a_tenth[term_count];
    int leads[term_count] = {};
    std::fill(std::begin(tightest), std::end(tightest), INFINITY);
    std::fill(std::begin(least_at_a_tenth), std::end(least_at_a_tenth), INFINITY);
    for (const char* table : {"propagation.tsv", "propagation_flybys.tsv", "propagation_revolutions.tsv",
                              "propagation_far_ellipses.tsv"}) {
        for (const Flight& f : read_flights(table)) {
            PropagationInput input{f.start, f.t, f.mu, 0.0};
            StateVector end{};
            PropagationReport report{};
            ErrorEstimateTerms terms{};
            if (!propagate_with_estimate_terms(input, end, report, terms)) {
                continue;
            }
            const double error = relative_state_error(f.reference, end);
            double sum = 0.0;
            std::size_t leading = 0;
            for (std::size_t k = 0; k < term_count; ++k) {
                const double term = terms.*estimate_terms[k].term;
                sum += term;
                leading = term > terms.*estimate_terms[leading].term ? k : leading;
            }
            EXPECT_NEAR(sum, report.error_estimate, 1e-12 * report.error_estimate) << describe(table, f);
            if (error > 0.0) {
                leads[leading] += 1;
                tightest[leading] = std::fmin(tightest[leading], report.error_estimate / error);
                for (std::size_t k = 0; k < term_count; ++k) {
                    const double at_a_tenth = report.error_estimate - 0.9 * terms.*estimate_terms[k].term;
                    least_at_a_tenth[k] = std::fmin(least_at_a_tenth[k], at_a_tenth / error);
                }
            }
        }
    }
    std::printf("  %-16s %8s %24s %28s\n", "term", "leads on", "tightest estimate/error",
                "least estimate/error, 0.1x");
    for (std::size_t k = 0; k < term_count; ++k) {
        std::printf("  %-16s %8d %24.3g %28.3g\n", estimate_terms[k].name, leads[k], tightest[k],
                    least_at_a_tenth[k]);
        EXPECT_LE(tightest[k], leading_term_tightness) << estimate_terms[k].name;
        if (estimate_terms[k].needed_at_a_tenth) {
            EXPECT_LT(least_at_a_tenth[k], 1.0) << estimate_terms[k].name;
        }
    }
}

// The end of the flight f, with its report and the estimate's terms, its
// solve taken to have ended at moved(root) in place of its root, the psi of
// the problem solved (from periapsis, with the whole periods taken out).
// False, with nothing written, for a flight that is not solved or has no
// time of flight.
template <class Move>
bool finish_at_moved_psi(const Flight& f, Move moved, StateVector& end, PropagationReport& report,
                         ErrorEstimateTerms& terms) {
    PropagationInput solved{f.start, f.t, f.mu, 0.0};
    StateVector ignored{};
    if (!propagate_universal(solved, ignored) || f.t == 0.0) {
        return false;
    }
    PropagationInput input{f.start, f.t, f.mu, 0.0};
    PreparedPropagation prepared{};
    FaultScope faults;
    EXPECT_TRUE(prepare_propagation(input, prepared));
    TimeEquationSolution off_root{};
    evaluate_time_equation(prepared.problem, moved(solved.psi + prepared.psi_offset), off_root.final);
    off_root.evaluations = 1;
    off_root.psi = off_root.final.psi;
    off_root.solved = true;
    finish_propagation(input, prepared, off_root, end, report, &faults, &terms);
    return true;
}

// A solve that stops short of its root (as one ended by its pass limit
// may) forms the state at the time that its psi gives: the estimate stands
// for the time left by that much, neither below the error it makes nor
// above 20 times it. The flights of the reference table, their psi moved
// off the root by 1e-10 of itself either way.
TEST(PropagationErrorEstimate, TimeLeftBySolveStoppedShortIsEstimatedTightly) {
    int led = 0;
    int flights = 0;
    for (const Flight& f : read_flights("propagation.tsv")) {
        for (const double offset : {1e-10, -1e-10}) {
            StateVector end{};
            PropagationReport report{};
            ErrorEstimateTerms terms{};
            if (!finish_at_moved_psi(f, [&](double root) { return root + offset * root; }, end, report, terms)) {
                continue;
            }
            const double error = relative_state_error(f.reference, end);
            flights += 1;
            bool leads = true;
            for (const NamedTerm& other : estimate_terms) {
                leads = leads && terms.*other.term <= terms.time_left;
            }
            if (leads) {
                led += 1;
                EXPECT_GE(report.error_estimate, error) << describe("propagation.tsv", f);
                EXPECT_LE(report.error_estimate, leading_term_tightness * error) << describe("propagation.tsv", f);
            }
        }
    }
    EXPECT_GT(led, flights / 2);
}

// Regression: far out on a hyperbola a unit in the last place of psi moves
// the time by 20 to 40 of the time's own, and the state of a solve that
// ended a few such units from its root (as the roundings of z and of the
// doublings let it) was as far off, up to 106 times its conditioning. A
// solve ending 4 units of psi's last place from its root, either side,
// still gives the state within 50 times its conditioning (or 4e-15), its
// estimate not below the error: the flights of the flyby table from and
// to 1e3 to 1e15 periapsis distances.
TEST(PropagationFlybyAccuracy, SolveEndingUnitsOfPsiFromItsRootGivesTheStateAtItsTime) {
    const auto units_away = [](double units) {
        return [units](double root) {
            for (int k = 0; k < 4; ++k) {
                root = std::nextafter(root, units * INFINITY);
            }
            return root;
        };
    };
    int flights = 0;
    for (const Flight& f : read_flights("propagation_flybys.tsv")) {
        if (f.family != "very_far" && f.family != "very_far_outbound" && f.family != "inbound_short") {
            continue;
        }
        for (const double side : {1.0, -1.0}) {
            StateVector end{};
            PropagationReport report{};
            ErrorEstimateTerms terms{};
            ASSERT_TRUE(finish_at_moved_psi(f, units_away(side), end, report, terms)) << describe("flybys", f);
            const double error = relative_state_error(f.reference, end);
            flights += 1;
            EXPECT_LE(error, std::fmax(conditioning_allowance * f.sensitivity, rounding_floor)) << describe("flybys", f);
            EXPECT_GE(report.error_estimate, error) << describe("flybys", f);
        }
    }
    EXPECT_EQ(flights, 2 * 160);
}

}  // namespace
}  // namespace twobody
