/*
 * Screens arguments before handing them to the standard math functions. A refused argument gives
 * 0, usually after emit_message has printed or recorded the fault, so callers carry on with a
 * finite value. The functions share no state; a NaN that passes the comparisons goes on to the
 * standard function.
 */
#include "common/fault_math.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

#include "common/message_sink.h"

namespace twobody {

namespace {

constexpr double two_to_64 = 18446744073709551616.0;
constexpr double two_to_31 = 2147483648.0;

}  // namespace

double checked_sqrt(double x) {
    if (x < 0.0) {
        emit_message(Message::sqrt_domain);
        return 0.0;
    }
    return std::sqrt(x);
}

double checked_pow(double base, double exponent) {
    // An infinite exponent counts as whole here; the 2^64 limit below is what refuses it for a
    // negative base.
    const bool whole_exponent = std::trunc(exponent) == exponent;
    if (base < 0.0 && (!whole_exponent || std::fabs(exponent) >= two_to_64)) {
        emit_message(Message::pow_domain);
        return 0.0;
    }
    if (base == 0.0 && exponent <= 0.0) {
        emit_message(Message::pow_domain);
        return 0.0;
    }
    // Saved before std::pow so that clamping an overflow, as for 10^400, puts back the caller's
    // earlier flag instead of clearing it.
    std::fexcept_t overflow_before;
    std::fegetexceptflag(&overflow_before, FE_OVERFLOW);
    const double result = std::pow(base, exponent);
    if (std::isinf(result) && std::isfinite(base) && std::isfinite(exponent)) {
        std::fesetexceptflag(&overflow_before, FE_OVERFLOW);
        return result < 0.0 ? -DBL_MAX : DBL_MAX;
    }
    return result;
}

double checked_acos(double x) {
    if (x < -1.0 || x > 1.0) {
        emit_message(Message::acos_domain);
        return 0.0;
    }
    return std::acos(x);
}

double checked_atan2(double y, double x) {
    // DBL_MIN is the smallest normal double, so two subnormals count as zeros.
    if (std::fabs(y) < DBL_MIN && std::fabs(x) < DBL_MIN) {
        emit_message(Message::atan2_domain);
        return 0.0;
    }
    return std::atan2(y, x);
}

double checked_sin(double x) {
    if (std::fabs(x) > two_to_31) {
        emit_message(Message::sin_tloss);
        return 0.0;
    }
    return std::sin(x);
}

double checked_cos(double x) {
    if (std::fabs(x) > two_to_31) {
        emit_message(Message::cos_tloss);
        return 0.0;
    }
    return std::cos(x);
}

double checked_fmod(double x, double y) {
    if (y == 0.0) {
        return 0.0;
    }
    return std::fmod(x, y);
}

}  // namespace twobody
