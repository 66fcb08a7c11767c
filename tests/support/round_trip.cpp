#include "tests/support/round_trip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "elem2rv/elements_to_state.h"

namespace twobody {

RoundTrip round_trip(const StateVector& state, double mu) {
    RoundTrip trip{};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    state_to_elements(state, mu, trip.elements, trip.derived);
    trip.status = elements_to_state_degrees(trip.elements, mu, trip.back);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return trip;
}

double perigee_speed(double mu, double a, double e) {
    return std::sqrt(mu / a * (1.0 + e) / (1.0 - e));
}

}  // namespace twobody
