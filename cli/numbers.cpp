#include "cli/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace twobody {

namespace {

bool is_digit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// The real at the start of [first, end), read by from_chars: where its
// text begins (after a "+") and ends, and from_chars' error; invalid_argument
// where no real begins.
struct LeadingReal {
    const char* first;
    const char* stop;
    std::errc error;
};

LeadingReal leading_real(const char* first, const char* end, double& value) {
    // from_chars reads the deck syntax of a real with a "-" but no "+", and
    // beyond it only inf, infinity and nan, which begin with a letter: what
    // it reads after a sign followed by a digit or a point is a real of the
    // deck syntax. It rounds correctly, as strtod does.
    const bool plus = first != end && *first == '+';
    first += plus ? 1 : 0;
    const char* lead = first;
    if (lead != end && *lead == '-' && !plus) {
        ++lead;
    }
    if (lead == end || !(is_digit(*lead) || *lead == '.')) {
        return LeadingReal{first, nullptr, std::errc::invalid_argument};
    }
    const auto [stop, error] = std::from_chars(first, end, value);
    return LeadingReal{first, stop, error};
}

}  // namespace

const char* read_leading_number(const char* first, const char* end, double& value) {
    double converted = 0.0;
    const LeadingReal real = leading_real(first, end, converted);
    if (real.error != std::errc{}) {
        return nullptr;
    }
    value = converted;
    return real.stop;
}

NumberRead read_number(std::string_view text, double& value) {
    const char* const end = text.data() + text.size();
    double converted = 0.0;
    const LeadingReal real = leading_real(text.data(), end, converted);
    if (real.stop != end || (real.error != std::errc{} && real.error != std::errc::result_out_of_range)) {
        return NumberRead::not_a_number;
    }
    if (real.error == std::errc::result_out_of_range) {
        // Beyond the doubles, or below the smallest: strtod tells which and
        // gives the nearest double of a tiny real.
        converted = std::strtod(std::string(real.first, end).c_str(), nullptr);
        if (std::isinf(converted)) {
            return NumberRead::out_of_range;
        }
    }
    value = converted;
    return NumberRead::ok;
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
    double angle = std::fmod(degrees, 360.0);
    if (angle < 0.0) {
        angle += 360.0;
    }
    // A small negative angle rounds to 360 when a turn is added; a zero of
    // either sign is 0.
    return angle == 360.0 || angle == 0.0 ? 0.0 : angle;
}

}  // namespace twobody
