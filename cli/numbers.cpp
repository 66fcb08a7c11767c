#include "cli/numbers.h"

#include <charconv>
#include <cmath>

#include "common/angle_reduction.h"
#include "common/real_syntax.h"
#include "common/records.h"

namespace twobody {

const char* read_leading_number(const char* first, const char* end, double& value) {
    const char* const stop = scan_real(first, end);
    if (stop == nullptr || convert_real(first, stop, value) != RealValue::ok) {
        return nullptr;
    }
    return stop;
}

NumberRead read_number(std::string_view text, double& value) {
    const char* const first = text.data();
    const char* const end = first + text.size();
    if (scan_real(first, end) != end || first == end) {
        return NumberRead::not_a_number;
    }
    return convert_real(first, end, value) == RealValue::ok ? NumberRead::ok : NumberRead::out_of_range;
}

char* write_shortest(char* out, double value) {
    if (value == 0.0) {
        *out = '0';  // a negative zero too
        return out + 1;
    }
    // The decimal exponent of the shortest digits lies in [-4, 15] exactly
    // when 1e-4 <= |value| < 1e16: 1e16 is a double, and the shortest text
    // of the double nearest 1e-4 is "0.0001", so no double on the other side
    // of either bound has shortest digits on this side.
    const double size = std::fabs(value);
    const bool plain = size >= 1e-4 && size < 1e16;
    static_assert(plain_exponent_min == -4 && plain_exponent_max == 15);
    return std::to_chars(out, out + shortest_text_capacity, value,
                         plain ? std::chars_format::fixed : std::chars_format::scientific)
        .ptr;
}

double angle_in_turn(double degrees) {
    const double signed_angle = angle_within_half_turn(degrees);
    const double angle = signed_angle < 0.0 ? signed_angle + full_turn_degrees : signed_angle;
    // A small negative angle rounds to 360 when a turn is added.
    return angle == full_turn_degrees ? 0.0 : angle;
}

}  // namespace twobody
