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
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    state_to_elements(state, mu, trip.elements, trip.derived);
    const OrbitalElements& el = trip.elements;
    if (through_text) {
        const OrbitalElements text{printed(el.a), printed(el.e), printed(el.i), printed(el.lan), printed(el.w),
                                   printed(el.m)};
        trip.status = elements_to_state_degrees(text, mu, trip.back);
    } else {
        const OrbitalElements radians{el.a, el.e, el.i * degrees_to_radians, el.lan * degrees_to_radians,
                                      el.w * degrees_to_radians, el.m * degrees_to_radians};
        trip.status = elements_to_state(radians, mu, trip.back);
    }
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

double perigee_speed(double mu, double a, double e) {
    return std::sqrt(mu / a * (1.0 + e) / (1.0 - e));
}

}  // namespace twobody
