/*
 * Drives a state through state_to_elements and then elements_to_state_degrees, inside one gtest
 * capture of stdout and stderr. Both public round-trip functions go through carry, whose
 * through_text flag picks whether the second conversion gets the computed elements or the doubles
 * parsed back from their format_real text.
 */
#include "tests/support/round_trip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "common/real_field.h"

#include "elem2rv/elements_to_state.h"

namespace twobody {

namespace {

double printed(double value) {
    return std::strtod(format_real(value).c_str(), nullptr);
}

RoundTrip carry(const StateVector& state, double mu, bool through_text) {
    RoundTrip trip{};
    // gtest allows one capture per stream at a time, so both must be ended below before another
    // round trip starts.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    state_to_elements(state, mu, trip.elements, trip.derived);
    const OrbitalElements& el = trip.elements;
    const OrbitalElements text{printed(el.a), printed(el.e), printed(el.i), printed(el.lan), printed(el.w),
                               printed(el.m)};
    trip.status = elements_to_state_degrees(through_text ? text : el, mu, trip.back);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return trip;
}

}  // namespace

RoundTrip round_trip(const StateVector& state, double mu) {
    return carry(state, mu, false);
}

RoundTrip printed_round_trip(const StateVector& state, double mu) {
    return carry(state, mu, true);
}

// This is vis-viva at r = a(1 - e), for 0 <= e < 1: mu = 1, a = 1, e = 0.6 gives sqrt(1.6 / 0.4) =
// 2.
double perigee_speed(double mu, double a, double e) {
    return std::sqrt(mu / a * (1.0 + e) / (1.0 - e));
}

}  // namespace twobody
