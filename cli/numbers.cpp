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
    if (value == 0.0) {
        *out = '0';  // a negative zero too
        return out + 1;
    }
    // The shortest digits, in whichever of plain decimal and scientific form
    // is shorter; then the form is made the one the exponent asks for.
    char* const limit = out + shortest_text_capacity;
    char* const end = std::to_chars(out, limit, value).ptr;
    const std::size_t length = static_cast<std::size_t>(end - out);
    const char* const e = static_cast<const char*>(std::memchr(out, 'e', length));
    if (e == nullptr) {
        const char* const point = static_cast<const char*>(std::memchr(out, '.', length));
        const long whole = (point != nullptr ? point : end) - out - (value < 0.0 ? 1 : 0);
        return whole <= plain_exponent_max + 1
                   ? end
                   : std::to_chars(out, limit, value, std::chars_format::scientific).ptr;
    }
    int exponent = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, exponent);
    if (exponent < plain_exponent_min || exponent > plain_exponent_max) {
        return end;
    }
    // [-]d[.ddd]e(+|-)XX as plain decimal: the same digits, the point moved.
    char scientific[shortest_text_capacity];
    std::memcpy(scientific, out, length);
    const char* p = scientific;
    const char* const digits_end = scientific + (e - out);
    if (*p == '-') {
        *out++ = *p++;
    }
    char digits[shortest_text_capacity];
    int count = 0;
    digits[count++] = *p++;
    for (p += p < digits_end && *p == '.' ? 1 : 0; p < digits_end; ++p) {
        digits[count++] = *p;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        return std::copy_n(digits, count, out);
    }
    const int whole = exponent + 1;  // digits before the point
    if (count <= whole) {
        out = std::copy_n(digits, count, out);
        return std::fill_n(out, whole - count, '0');
    }
    out = std::copy_n(digits, whole, out);
    *out++ = '.';
    return std::copy_n(digits + whole, count - whole, out);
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
