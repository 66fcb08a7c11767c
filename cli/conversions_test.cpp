#include "cli/conversions.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(ConvertBetween, EveryPairGoesThereAndBackOverTheEllipses) {
    const Anomaly kinds[] = {Anomaly::mean, Anomaly::eccentric, Anomaly::true_anomaly};
    const double eccentricities[] = {0.0, 1e-8, 0.1, 0.5, 0.9, 0.99};
    const double angles[] = {0.0, 1.0, 45.0, 179.0, 180.0, 181.0, 300.0, 359.5};
    for (const double e : eccentricities) {
        for (const double x : angles) {
            for (const Anomaly from : kinds) {
                for (const Anomaly to : kinds) {
                    if (from == to) {
                        continue;
                    }
                    const double there = convert(x, e, from, to);
                    const double back = convert(there, e, to, from);
                    // Near periapsis of a very eccentric orbit the true
                    // anomaly moves fast with E: allow for that conditioning.
                    const double allowance = 1e-11 * (1.0 + e / (1.0 - e) * 100.0);
                    EXPECT_NEAR(back, x, allowance) << anomaly_name(from) << " " << x << " to "
                                                    << anomaly_name(to) << " at e = " << e;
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

TEST(ComputeState, RefusesWhatIsNotAnEllipseWithTheReason) {
    StateVector state{};
    Messages messages{};
    std::string reason;
    EXPECT_FALSE(compute_state(OrbitalElements{-7000, 1.5, 10, 20, 30, 40}, 398600.4418, state,
                               messages, reason));
    EXPECT_EQ(reason,
              "cannot compute the state: the orbit is not elliptic (e = 1.5, a = -7000; e below 1 "
              "and a above 0 are needed)");
    EXPECT_TRUE(compute_state(OrbitalElements{7000, 0.01, 51.6, 40, 30, 90}, 398600.4418, state,
                              messages, reason));
    EXPECT_NEAR(std::hypot(state.rx, state.ry, state.rz), 7000.0, 71.0);
}

}  // namespace
}  // namespace twobody
