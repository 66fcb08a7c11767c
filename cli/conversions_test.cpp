#include "cli/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/reference_table.h"

namespace twobody {
namespace {

double convert(double x, double e, Anomaly from, Anomaly to, Messages* kept = nullptr) {
    Messages messages{};
    std::string reason;
    double result = 0.0;
    EXPECT_TRUE(convert_between(x, e, from, to, result, messages, reason)) << reason;
    if (kept != nullptr) {
        *kept = messages;
    }
    return result;
}

TEST(ConvertBetween, MeanToEccentricAndTrueAgainstKeplersEquationAt40Digits) {
    // e = 0.1, M = 30 degrees: E and the true anomaly from mpmath at 40 digits.
    const double E = 33.13157868518747069546;
    const double nu = 36.40768857644544911518;
    EXPECT_NEAR(convert(30.0, 0.1, Anomaly::mean, Anomaly::eccentric), E, 4e-14);
    EXPECT_NEAR(convert(30.0, 0.1, Anomaly::mean, Anomaly::true_anomaly), nu, 4e-14);
    EXPECT_NEAR(convert(E, 0.1, Anomaly::eccentric, Anomaly::mean), 30.0, 4e-14);
    EXPECT_NEAR(convert(nu, 0.1, Anomaly::true_anomaly, Anomaly::mean), 30.0, 4e-14);
}

TEST(ConvertBetween, EveryPairGoesThereAndBackOnEveryConic) {
    // The angles of the ellipses span the turn; those of the parabolas and
    // hyperbolas stay short of the asymptotes of e = 1e4 (90.006 degrees).
    struct Family {
        std::vector<double> eccentricities;
        std::vector<double> angles;
    };
    const Family families[] = {
        {{0.0, 1e-8, 0.1, 0.5, 0.9, 0.99}, {0.0, 1.0, 45.0, 179.0, 180.0, 181.0, 300.0, 359.5}},
        {{1.0, 1.0 + 1e-9, 1.5, 10.0, 1e4}, {0.0, 1.0, -30.0, 60.0, 89.0}},
    };
    const Anomaly kinds[] = {Anomaly::mean, Anomaly::eccentric, Anomaly::true_anomaly};
    for (const Family& family : families) {
        for (const double e : family.eccentricities) {
            for (const double x : family.angles) {
                for (const Anomaly from : kinds) {
                    for (const Anomaly to : kinds) {
                        if (from == to) {
                            continue;
                        }
                        const double there = convert(x, e, from, to);
                        const double back = convert(there, e, to, from);
                        // Near periapsis of a very eccentric ellipse the true
                        // anomaly moves fast with E: allow for that
                        // conditioning; beyond, for that of F near the
                        // asymptotes.
                        const double allowance =
                            e < 1.0 ? 1e-11 * (1.0 + e / (1.0 - e) * 100.0) : 1e-9 * (1.0 + std::fabs(x));
                        EXPECT_NEAR(back, x, allowance) << anomaly_name(from) << " " << x << " to "
                                                        << anomaly_name(to) << " at e = " << e;
                    }
                }
            }
        }
    }
}

TEST(ConvertBetween, ACircleHasOneAnomalyAndTheAnglesKeepTheirSide) {
    EXPECT_NEAR(convert(123.25, 0.0, Anomaly::mean, Anomaly::eccentric), 123.25, 1e-12);
    EXPECT_NEAR(convert(123.25, 0.0, Anomaly::mean, Anomaly::true_anomaly), 123.25, 1e-12);
    EXPECT_GT(convert(200.0, 0.5, Anomaly::mean, Anomaly::true_anomaly), 180.0);
    EXPECT_LT(convert(160.0, 0.5, Anomaly::true_anomaly, Anomaly::mean), 180.0);
}

TEST(ConvertBetween, ASineBeyondTwoToThe31RadiansIsANoticeNotASilentNumber) {
    Messages messages{};
    convert(2e11, 0.1, Anomaly::eccentric, Anomaly::mean, &messages);
    ASSERT_EQ(messages.count, 1);
    EXPECT_EQ(messages.items[0], Message::sin_tloss);
}

TEST(ComputeElements, NoticesAsDataAndFaultsAsReasons) {
    // A circular equatorial orbit: two notices, in the order they are found.
    const double mu = 398600.4418;
    const double v = std::sqrt(mu / 7000.0);
    OrbitalElements el{};
    DerivedQuantities dq{};
    Messages messages{};
    std::string reason;
    ASSERT_TRUE(compute_elements(StateVector{7000, 0, 0, 0, v, 0}, mu, el, dq, messages, reason));
    ASSERT_GE(messages.count, 1);
    EXPECT_EQ(messages.items[0], Message::equatorial_notice);
    EXPECT_EQ(messages.items[messages.count - 1], Message::perigee_notice);

    EXPECT_FALSE(compute_elements(StateVector{0, 0, 0, 1, 2, 3}, mu, el, dq, messages, reason));
    EXPECT_EQ(reason, "cannot compute the elements: a division by zero");
}

TEST(ComputeState, RefusesWhatFitsNoConicWithTheReason) {
    StateVector state{};
    Messages messages{};
    std::string reason;
    EXPECT_FALSE(compute_state(OrbitalElements{7000, 1.5, 10, 20, 30, 40}, ConicPosition::mean_anomaly,
                               398600.4418, state, messages, reason));
    EXPECT_EQ(reason,
              "cannot compute the state: a hyperbola (e above 1) needs a below 0 (e = 1.5, a = 7000)");
    EXPECT_FALSE(compute_state(OrbitalElements{-7000, 0.5, 10, 20, 30, 40}, ConicPosition::mean_anomaly,
                               398600.4418, state, messages, reason));
    EXPECT_EQ(reason,
              "cannot compute the state: the orbit is not elliptic (e = 0.5, a = -7000; e below 1 "
              "and a above 0 are needed)");
    EXPECT_FALSE(compute_state(OrbitalElements{-7000, 2, 10, 20, 30, 121}, ConicPosition::true_anomaly,
                               398600.4418, state, messages, reason));
    EXPECT_EQ(reason,
              "cannot compute the state: the true anomaly lies beyond the asymptotes of the orbit "
              "(e = 2, a = -7000)");
}

TEST(ComputeState, EveryKindOfPositionGivesTheSameStateOnEveryConic) {
    // The mean anomaly, the true anomaly and the time of one point, from
    // the state's own conic columns, give that state back.
    const double mu = 398600.4418;
    const StateVector states[] = {
        {6800, 1200, -300, -1.2, 6.9, 3.1},                    // ellipse
        {500000, 0, 0, -4.99730836330975, 0.1640400012022336, 0},  // the flyby, hyperbola
        {7000, 100, 50, 0.5, 10.5, 2.0},                      // hyperbola near periapsis
    };
    for (const StateVector& s : states) {
        OrbitalElements el{};
        DerivedQuantities dq{};
        Messages messages{};
        std::string reason;
        ASSERT_TRUE(compute_elements(s, mu, el, dq, messages, reason)) << reason;
        ConicColumns conic{};
        compute_conic_columns(s, mu, el, dq, conic);
        const double values[] = {conic.mean_anomaly, dq.true_anom, conic.t_periapsis};
        const ConicPosition positions[] = {ConicPosition::mean_anomaly, ConicPosition::true_anomaly,
                                           ConicPosition::time_from_periapsis};
        for (int k = 0; k < 3; ++k) {
            OrbitalElements given = el;
            given.m = values[k];
            StateVector back{};
            ASSERT_TRUE(compute_state(given, positions[k], mu, back, messages, reason)) << reason;
            const double r = std::hypot(s.rx, s.ry, s.rz);
            const double gap = std::hypot(back.rx - s.rx, back.ry - s.ry, back.rz - s.rz);
            EXPECT_LT(gap, 1e-12 * r) << position_column(positions[k]) << " at rx = " << s.rx;
        }
    }
}

// The row of class "flyby" of a reference table.
std::vector<std::string> flyby_row(const ReferenceTable& table, int which) {
    for (const auto& row : table.rows) {
        if (row[column_index(table, "class")] == "flyby" && which-- == 0) {
            return row;
        }
    }
    ADD_FAILURE() << "no flyby row";
    return std::vector<std::string>(table.columns.size(), "nan");
}

TEST(ConicColumns, TheFlybyHasItsTimeOfPeriapsisAndItsStateThereWithinItsConditioning) {
    // 500,000 km out, inbound at 5 km/s, periapsis 7,000 km: one elements
    // record gives the time of periapsis, one state record (the elements as
    // elements prints them, time 0 and a day) the state there and later.
    const double mu = 398600.4418;
    const StateVector s{500000, 0, 0, -4.99730836330975, 0.1640400012022336, 0};
    OrbitalElements el{};
    DerivedQuantities dq{};
    Messages messages{};
    std::string reason;
    ASSERT_TRUE(compute_elements(s, mu, el, dq, messages, reason)) << reason;
    drop_elliptic_faults_of_hyperbola(el, messages);
    for (int k = 0; k < messages.count; ++k) {
        EXPECT_NE(messages.items[k], Message::acos_domain);
        EXPECT_NE(messages.items[k], Message::pow_domain);
    }
    ConicColumns conic{};
    compute_conic_columns(s, mu, el, dq, conic);
    const ReferenceTable times = read_reference_table("conic_times.tsv");
    const auto time_row = flyby_row(times, 0);
    EXPECT_NEAR(conic.t_periapsis, field_value(times, time_row, "t"), 50 * field_value(times, time_row, "cond_t"));

    const ReferenceTable states = read_reference_table("conic_elements_to_state.tsv");
    for (int which = 0; which < 2; ++which) {
        const auto row = flyby_row(states, which);
        OrbitalElements given = el;
        given.m = field_value(states, row, "value");
        StateVector got{};
        ASSERT_TRUE(compute_state(given, ConicPosition::time_from_periapsis, mu, got, messages, reason)) << reason;
        const StateVector expected{field_value(states, row, "rx"), field_value(states, row, "ry"),
                                   field_value(states, row, "rz"), field_value(states, row, "vx"),
                                   field_value(states, row, "vy"), field_value(states, row, "vz")};
        const double position_gap = std::hypot(got.rx - expected.rx, got.ry - expected.ry, got.rz - expected.rz);
        const double velocity_gap = std::hypot(got.vx - expected.vx, got.vy - expected.vy, got.vz - expected.vz);
        const double cond = field_value(states, row, "cond");
        EXPECT_LE(position_gap, 50 * cond * std::hypot(expected.rx, expected.ry, expected.rz)) << which;
        EXPECT_LE(velocity_gap, 50 * cond * std::hypot(expected.vx, expected.vy, expected.vz)) << which;
    }
}

TEST(ConicColumns, AStateOfEExactly1HasItsParabolasDAndBNotTheFAndNOfAnEnergyOfRounding) {
    // (2, 0, 0), (0.6, 0.8, 0) under mu 1: v^2 = 2 mu / r but for the
    // rounding of 0.6 and 0.8, so rv2elem's e is 1 and the energy 1e-16;
    // tan(nu/2) = 0.75 at nu = 73.74 degrees, B = 0.75 + 0.75^3 / 3 =
    // 0.890625. F and N of that energy were 1.3e-8 and 2e-24.
    const StateVector s{2, 0, 0, 0.6, 0.8, 0};
    OrbitalElements el{};
    DerivedQuantities dq{};
    Messages messages{};
    std::string reason;
    ASSERT_TRUE(compute_elements(s, 1.0, el, dq, messages, reason)) << reason;
    ASSERT_EQ(el.e, 1.0);
    ConicColumns conic{};
    compute_conic_columns(s, 1.0, el, dq, conic);
    EXPECT_NEAR(conic.anomaly, 0.75, 4e-16);
    EXPECT_NEAR(conic.mean_anomaly, 0.890625, 8e-16);
    EXPECT_NEAR(conic.t_periapsis, 1.824, 4e-15);  // B / (2 sqrt(mu / p^3)), p = 2.56
}

TEST(ConvertBetween, ATrueAnomalyBeyondTheAsymptotesIsRefused) {
    Messages messages{};
    std::string reason;
    double result = 0.0;
    EXPECT_FALSE(convert_between(121.0, 2.0, Anomaly::true_anomaly, Anomaly::mean, result, messages, reason));
    EXPECT_EQ(reason, "cannot convert the true anomaly 121: the true anomaly lies beyond the asymptotes of the orbit");
}

TEST(ConvertBetween, ANegativeMeanAnomalyNearEOf1KeepsTheDigitsOfItsTrueAnomaly) {
    // e = 0.9999, M = -1e-8 degrees: nu = -0.01414178192234308939984 from
    // mpmath at 40 digits. nu is about sqrt(2) M / (1 - e)^(3/2), so one step
    // of the doubles at e moves it by 1.5 |nu| 1.1e-16 / (1 - e) = 2.3e-14;
    // the tolerance is 50 times that. E (-1e-4 degrees) brought into
    // [0, 360] first lost 7e-12.
    const double nu = -0.01414178192234308939984;
    const double tolerance = 50.0 * 2.3e-14;
    EXPECT_NEAR(convert(-1e-8, 0.9999, Anomaly::mean, Anomaly::true_anomaly), 360.0 + nu, tolerance);
    EXPECT_NEAR(convert(1e-8, 0.9999, Anomaly::mean, Anomaly::true_anomaly), -nu, tolerance);
}

TEST(ConvertBetween, AParabolaAt180DegreesIsOnItsAsymptoteAndRefused) {
    // 180 degrees in radians is the double just short of pi, which the
    // parabola reaches, 1e32 times p out; the degrees given meant the
    // asymptote itself.
    const struct {
        double nu;
        const char* shown;
    } cases[] = {{180.0, "180"}, {-180.0, "-180"}, {540.0, "540"}};
    for (const auto& [nu, shown] : cases) {
        Messages messages{};
        std::string reason;
        double result = 0.0;
        EXPECT_FALSE(convert_between(nu, 1.0, Anomaly::true_anomaly, Anomaly::mean, result, messages, reason))
            << nu;
        EXPECT_EQ(reason, std::string("cannot convert the true anomaly ") + shown +
                              ": the true anomaly lies beyond the asymptotes of the orbit");
        StateVector state{};
        EXPECT_FALSE(compute_state(OrbitalElements{2, 1, 10, 20, 30, nu}, ConicPosition::true_anomaly, 1.0, state,
                                   messages, reason));
        EXPECT_EQ(reason,
                  "cannot compute the state: the true anomaly lies beyond the asymptotes of the orbit (e = 1, a = 2)");
    }
    EXPECT_GT(convert(179.99999999, 1.0, Anomaly::true_anomaly, Anomaly::eccentric), 1e10);
}

// Regression: a true anomaly of many turns was turned to radians as it
// stood, so its remainder of a turn carried the rounding of the product:
// 1e13 + 30 degrees (-50 after its whole turns) gave an F of -31.63051
// where -50 gives -31.63022. The whole turns now go first, exactly, and
// every such angle gives the state and the anomalies of its remainder.
TEST(ComputeState, ATrueAnomalyOfManyTurnsGivesWhatItsRemainderGives) {
    struct Case {
        double a, e, nu, remainder;
    };
    const Case cases[] = {{-7000, 2.0, 10000000000030.0, -50.0},
                          {-7000, 2.0, -3600000000000110.0, -110.0},
                          {2, 1.0, 3.6e15 + 179.0, 179.0},
                          {7000, 0.3, 1e20, -80.0}};  // 1e20 is 280 degrees after its whole turns
    for (const Case& c : cases) {
        Messages messages{};
        std::string reason;
        StateVector many{};
        StateVector one{};
        ASSERT_TRUE(compute_state(OrbitalElements{c.a, c.e, 10, 20, 30, c.nu}, ConicPosition::true_anomaly, 1.0,
                                  many, messages, reason)) << reason;
        ASSERT_TRUE(compute_state(OrbitalElements{c.a, c.e, 10, 20, 30, c.remainder}, ConicPosition::true_anomaly,
                                  1.0, one, messages, reason)) << reason;
        EXPECT_EQ(std::memcmp(&many, &one, sizeof many), 0) << "nu = " << c.nu;
        if (c.e >= 1.0) {
            EXPECT_EQ(convert(c.nu, c.e, Anomaly::true_anomaly, Anomaly::mean),
                      convert(c.remainder, c.e, Anomaly::true_anomaly, Anomaly::mean)) << "nu = " << c.nu;
        }
    }
}

TEST(ComputeState, ANegativeEccentricityIsRefusedByTheMeanAnomalyAsByTheOtherPositions) {
    for (const ConicPosition position :
         {ConicPosition::mean_anomaly, ConicPosition::true_anomaly, ConicPosition::time_from_periapsis}) {
        StateVector state{};
        Messages messages{};
        std::string reason;
        EXPECT_FALSE(compute_state(OrbitalElements{7000, -0.1, 10, 20, 30, 40}, position, 398600.4418, state,
                                   messages, reason));
        EXPECT_EQ(reason, "cannot compute the state: the eccentricity is below 0 (e = -0.1, a = 7000)");
    }
}

}  // namespace
}  // namespace twobody
