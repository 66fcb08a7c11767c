#include "cli/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace twobody {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the run of digits at the start of text.
std::size_t digit_run(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && is_digit(text[n])) {
        ++n;
    }
    return n;
}

// Whether text is, as a whole, a real of the deck syntax.
bool has_real_syntax(std::string_view text) {
    std::size_t k = 0;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        ++k;
    }
    std::size_t digits = digit_run(text.substr(k));
    k += digits;
    if (k < text.size() && text[k] == '.') {
        ++k;
        const std::size_t fraction = digit_run(text.substr(k));
        k += fraction;
        digits += fraction;
    }
    if (digits == 0) {
        return false;
    }
    if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        ++k;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
            ++k;
        }
        const std::size_t exponent = digit_run(text.substr(k));
        if (exponent == 0) {
            return false;
        }
        k += exponent;
    }
    return k == text.size();
}

}  // namespace

NumberRead read_number(std::string_view text, double& value) {
    if (!has_real_syntax(text)) {
        return NumberRead::not_a_number;
    }
    // from_chars takes no "+"; it rounds correctly, as strtod does.
    const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    double converted = 0.0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), converted);
    if (error == std::errc::result_out_of_range) {
        // Beyond the doubles, or below the smallest: strtod tells which and
        // gives the nearest double of a tiny real.
        converted = std::strtod(std::string(digits).c_str(), nullptr);
        if (std::isinf(converted)) {
            return NumberRead::out_of_range;
        }
    } else if (error != std::errc{} || end != digits.data() + digits.size()) {
        return NumberRead::not_a_number;
    }
    value = converted;
    return NumberRead::ok;
}

char* write_shortest(char* out, double value) {
    char* const limit = out + shortest_text_capacity;
    if (value == 0.0) {
        *out = '0';  // a negative zero too
        return out + 1;
    }
    // The shortest digits in scientific form tell the decimal exponent;
    // from 1e-4 up to below 1e16 the same digits are written in plain
    // decimal instead.
    char* const end = std::to_chars(out, limit, value, std::chars_format::scientific).ptr;
    const char* const e = static_cast<const char*>(std::memchr(out, 'e', static_cast<std::size_t>(end - out)));
    int exponent = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, exponent);
    if (exponent < plain_exponent_min || exponent > plain_exponent_max) {
        return end;
    }
    return std::to_chars(out, limit, value, std::chars_format::fixed).ptr;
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
