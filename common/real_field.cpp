#include "common/real_field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace twobody {

namespace {

constexpr int significant_digits = 16;

// A magnitude rounded to 16 significant digits: digit k stands at the place
// 10^(exponent - k).
struct SignificantDigits {
    char digits[significant_digits];
    int exponent;
};

// The finite magnitude rounded to 16 significant digits, correctly rounded
// by the standard library (d.ddddddddddddddde+XX).
SignificantDigits round_to_significant(double magnitude) {
    char scientific[32];
    const std::to_chars_result written =
        std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                      std::chars_format::scientific, significant_digits - 1);
    SignificantDigits rounded{};
    rounded.digits[0] = scientific[0];
    std::memcpy(rounded.digits + 1, scientific + 2, significant_digits - 1);
    // The exponent: its sign after the 'e', then its digits.
    const char* p = scientific + significant_digits + 2;
    int exponent = 0;
    for (const char* d = p + 1; d < written.ptr; ++d) {
        exponent = exponent * 10 + (*d - '0');
    }
    rounded.exponent = *p == '-' ? -exponent : exponent;
    return rounded;
}

// Writes text at field with blanks in front of it up to the field's width;
// returns the length written.
int pad_to_field(char* field, const char* text) {
    const int length = static_cast<int>(std::strlen(text));
    const int blanks = std::max(0, real_field_width - length);
    std::memset(field, ' ', static_cast<std::size_t>(blanks));
    std::memcpy(field + blanks, text, static_cast<std::size_t>(length));
    return blanks + length;
}

// At 0.1 and above every one of the 16 digits is shown, and the places
// after them print as 0: the digits down to 10^0 (or "0" below 1), the
// point, then the places down to 10^-16.
char* write_every_digit(char* out, const SignificantDigits& rounded) {
    const auto digit = [&](int k) { return k < significant_digits ? rounded.digits[k] : '0'; };
    if (rounded.exponent < 0) {
        *out++ = '0';
    }
    for (int k = 0; k <= rounded.exponent; ++k) {
        *out++ = digit(k);
    }
    *out++ = '.';
    for (int k = rounded.exponent + 1; k <= rounded.exponent + real_field_places; ++k) {
        *out++ = digit(k);
    }
    return out;
}

// Below 0.1: keep the digits that reach the 16th place, rounding the
// 16-digit decimal half up at that place. The kept digits form the count of
// units of 10^-16, which stays below 10^16 after the carry.
char* write_rounded_places(char* out, const SignificantDigits& rounded) {
    const int shown = rounded.exponent + 1 + real_field_places;
    std::uint64_t units = 0;
    for (int k = 0; k < shown; ++k) {
        units = units * 10 + static_cast<std::uint64_t>(rounded.digits[k] - '0');
    }
    if (shown >= 0 && rounded.digits[shown] >= '5') {
        units += 1;
    }
    *out++ = '0';
    *out++ = '.';
    for (int k = real_field_places - 1; k >= 0; --k) {
        out[k] = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    return out + real_field_places;
}

}  // namespace

int format_real_into(double value, char* field) {
    if (std::isnan(value)) {
        return pad_to_field(field, "nan");
    }
    if (std::isinf(value)) {
        return pad_to_field(field, value < 0.0 ? "-inf" : "inf");
    }
    const SignificantDigits rounded = round_to_significant(std::fabs(value));

    // The text's length: the sign, the digits before the point (one "0"
    // below 1), the point and the places; blanks fill the field before it.
    const bool negative = value < 0.0;
    const int integer_digits = rounded.exponent >= 0 ? rounded.exponent + 1 : 1;
    const int length = (negative ? 1 : 0) + integer_digits + 1 + real_field_places;
    const int blanks = std::max(0, real_field_width - length);
    std::memset(field, ' ', static_cast<std::size_t>(blanks));

    char* out = field + blanks;
    if (negative) {
        *out++ = '-';
    }
    // Digit k stands at the place 10^(exponent - k); the field shows places
    // down to 10^-16, so it holds the first exponent + 17 digits: all 16 of
    // them from 0.1 up.
    out = rounded.exponent >= -1 ? write_every_digit(out, rounded) : write_rounded_places(out, rounded);
    return static_cast<int>(out - field);
}

std::string format_real(double value) {
    char field[real_field_capacity];
    return std::string(field, static_cast<std::size_t>(format_real_into(value, field)));
}

void print_reals(const double* values, int count) {
    // The line is written a piece at a time when it outgrows the buffer,
    // which holds a dozen of the widest fields; the stream is held for the
    // whole line, so that lines from several threads never tear.
    char line[12 * (real_field_capacity + 1)];
    char* end = line;
    flockfile(stdout);
    for (int k = 0; k < count; ++k) {
        // Room for a blank, a field and the line end.
        if (end + real_field_capacity + 2 > line + sizeof line) {
            std::fwrite(line, 1, static_cast<std::size_t>(end - line), stdout);
            end = line;
        }
        if (k > 0) {
            *end++ = ' ';
        }
        end += format_real_into(values[k], end);
    }
    *end++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(end - line), stdout);
    funlockfile(stdout);
}

void print_three_reals(double first, double second, double third) {
    const double values[] = {first, second, third};
    print_reals(values, 3);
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
    print_reals(&value, 1);
}

void print_labelled_real(const char* label, double value, const char* suffix) {
    char field[real_field_capacity];
    const int length = format_real_into(value, field);
    std::fprintf(stdout, "%s%.*s%s", label, length, field, suffix);
}

}  // namespace twobody
