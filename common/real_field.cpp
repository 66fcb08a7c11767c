#include "common/real_field.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace twobody {

namespace {

constexpr int significant_digits = 16;

std::string pad_to_field(std::string text) {
    if (text.size() < real_field_width) {
        text.insert(0, real_field_width - text.size(), ' ');
    }
    return text;
}

}  // namespace

std::string format_real(double value) {
    if (std::isnan(value)) {
        return pad_to_field("nan");
    }
    if (std::isinf(value)) {
        return pad_to_field(value < 0.0 ? "-inf" : "inf");
    }

    // The magnitude rounded to 16 significant digits, d.ddddddddddddddde+XX,
    // correctly rounded by the standard library.
    char scientific[32] = {};
    std::to_chars(scientific, scientific + sizeof scientific - 1, std::fabs(value),
                  std::chars_format::scientific, significant_digits - 1);
    char digits[significant_digits];
    digits[0] = scientific[0];
    for (int k = 1; k < significant_digits; ++k) {
        digits[k] = scientific[k + 1];
    }
    const int exponent = std::atoi(scientific + significant_digits + 2);

    // Digit k stands at the place 10^(exponent - k); the field shows places
    // down to 10^-16, so it holds the first exponent + 17 digits.
    const int shown = exponent + 1 + real_field_places;

    std::string text;
    if (value < 0.0) {
        text += '-';
    }
    if (shown >= significant_digits) {
        // All 16 digits are shown; places after them print as 0.
        if (exponent >= 0) {
            for (int k = 0; k <= exponent; ++k) {
                text += k < significant_digits ? digits[k] : '0';
            }
            text += '.';
            for (int k = exponent + 1; k <= exponent + real_field_places; ++k) {
                text += k < significant_digits ? digits[k] : '0';
            }
        } else {
            // exponent is -1: 0.ddddddddddddddd d
            text += "0.";
            text.append(digits, significant_digits);
        }
    } else {
        // Below 0.1: keep the digits that reach the 16th place, rounding the
        // 16-digit decimal half up at that place. The kept digits form the
        // count of units of 10^-16, which stays below 10^16 after the carry.
        std::uint64_t units = 0;
        for (int k = 0; k < shown; ++k) {
            units = units * 10 + static_cast<std::uint64_t>(digits[k] - '0');
        }
        if (shown >= 0 && digits[shown] >= '5') {
            units += 1;
        }
        char places[real_field_places + 1];
        std::snprintf(places, sizeof places, "%016llu", static_cast<unsigned long long>(units));
        text += "0.";
        text += places;
    }
    return pad_to_field(std::move(text));
}

void print_three_reals(double first, double second, double third) {
    const std::string line =
        format_real(first) + ' ' + format_real(second) + ' ' + format_real(third) + '\n';
    std::fputs(line.c_str(), stdout);
}

void print_state(const StateVector& state) {
    print_three_reals(state.rx, state.ry, state.rz);
    print_three_reals(state.vx, state.vy, state.vz);
}

void print_elements(const OrbitalElements& elements) {
    print_three_reals(elements.a, elements.e, elements.i);
    print_three_reals(elements.lan, elements.w, elements.m);
}

void print_real(double value) {
    const std::string line = format_real(value) + '\n';
    std::fputs(line.c_str(), stdout);
}

void print_labelled_real(const char* label, double value, const char* suffix) {
    const std::string line = label + format_real(value) + suffix;
    std::fputs(line.c_str(), stdout);
}

}  // namespace twobody
