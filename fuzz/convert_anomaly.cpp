// convert_anomaly on arbitrary finite angles and eccentricities, in either
// direction: it returns, and its result is finite and within [0, 360] unless
// an arithmetic fault was raised. For an angle in [0, 360] and an
// eccentricity in [0, 0.9], converting the result back in the other
// direction gives the angle again, to within some rounding of a turn, near
// 0 and 180 degrees too.
#include <cfenv>
#include <cmath>
#include <cstdint>

#include "anomaly/convert_anomaly.h"
#include "fuzz/fuzz_support.h"

namespace {

using twobody::fuzz::property_broken;

// A few units in the last place of a turn (5.7e-14 degrees), which the
// eccentricity stretches by up to sqrt((1 + e) / (1 - e)), 4.4 at e = 0.9.
constexpr double round_trip_tolerance_deg = 1e-11;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::Bytes bytes{data, size};
    double x = 0.0;
    double e = 0.0;
    if (!twobody::fuzz::take_finite_values(bytes, {&x, &e})) {
        return 0;
    }
    const std::uint8_t low = twobody::fuzz::take_byte(bytes);
    const std::uint8_t high = twobody::fuzz::take_byte(bytes);
    const auto direction = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));

    std::feclearexcept(FE_ALL_EXCEPT);
    const double result = twobody::convert_anomaly(x, e, direction);
    if (twobody::fuzz::arithmetic_flags() != 0) {
        return 0;
    }
    if (!(result >= 0.0 && result <= 360.0)) {
        property_broken("no arithmetic fault, but the result is %a (x = %a, e = %a, direction %d)", result, x, e,
                        direction);
    }
    if (x >= 0.0 && x <= 360.0 && e >= 0.0 && e <= 0.9) {
        const std::int16_t other = direction != 0 ? 0 : 1;
        const double back = twobody::convert_anomaly(result, e, other);
        if (!(std::fabs(back - x) <= round_trip_tolerance_deg)) {
            property_broken("x = %.17g, e = %.17g, direction %d gives %.17g, which converts back to %.17g", x, e,
                            direction, result, back);
        }
    }
    return 0;
}
