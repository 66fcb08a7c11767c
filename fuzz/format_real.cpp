// format_real on arbitrary doubles, checked by property: the field is at
// least 25 characters, blank-filled only up to 25; it carries "-" exactly
// for values below zero; its digits are those of the value rounded to 16
// significant digits (from std::to_chars, which rounds independently of the
// C library's printf), rounded once more, half up, at the 16th place after
// the point below 0.1; and the text parses back to that decimal.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/real_field.h"
#include "fuzz/fuzz_support.h"

namespace {

using twobody::fuzz::property_broken;

constexpr std::size_t places = 16;

// The magnitude's 16 significant digits and the exponent of the first.
struct Rounded {
    char digits[17];
    int exponent;
    std::string text;  // d.ddddddddddddddde+XX
};

Rounded round_to_16_digits(double magnitude) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                            std::chars_format::scientific, 15);
    if (error != std::errc{}) {
        property_broken("to_chars cannot write %a", magnitude);
    }
    Rounded rounded{};
    rounded.text.assign(buffer, end);
    rounded.digits[0] = buffer[0];
    std::memcpy(rounded.digits + 1, buffer + 2, 15);
    rounded.exponent = std::atoi(rounded.text.c_str() + 18);
    return rounded;
}

// The body of the field (no sign, no blanks) that the rounded decimal gives.
std::string expected_body(const Rounded& rounded) {
    const int e = rounded.exponent;
    std::string body;
    if (e >= -1) {
        // Every one of the 16 digits is shown; the places after them are 0.
        auto digit = [&](int k) { return k >= 0 && k < 16 ? rounded.digits[k] : '0'; };
        if (e < 0) {
            body = "0";
        }
        for (int k = 0; k <= e; ++k) {
            body += digit(k);
        }
        body += '.';
        for (int k = e + 1; k <= e + static_cast<int>(places); ++k) {
            body += digit(k);
        }
        return body;
    }
    // Below 0.1: the 16-digit integer D stands for D * 10^(e - 15); in units
    // of 10^-16 that is D / 10^k with k = -(e + 1) >= 1, rounded half up.
    const std::uint64_t d = std::strtoull(rounded.digits, nullptr, 10);
    const int k = -(e + 1);
    std::uint64_t units = 0;
    if (k <= 17) {
        std::uint64_t scale = 1;
        for (int j = 0; j < k; ++j) {
            scale *= 10;
        }
        units = (d + scale / 2) / scale;
    }
    std::string fraction = std::to_string(units);
    fraction.insert(0, places - fraction.size(), '0');
    return "0." + fraction;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double value;
    if (size < sizeof value) {
        return 0;
    }
    std::memcpy(&value, data, sizeof value);
    const std::string field = twobody::format_real(value);

    if (field.size() < 25) {
        property_broken("%a gives \"%s\", %zu characters", value, field.c_str(), field.size());
    }
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos || (field.size() > 25 && first > 0)) {
        property_broken("%a gives \"%s\": blanks beyond the field of 25", value, field.c_str());
    }
    const std::string text = field.substr(first);
    if (!std::isfinite(value)) {
        const char* expected = std::isnan(value) ? "nan" : value < 0.0 ? "-inf" : "inf";
        if (text != expected) {
            property_broken("%a gives \"%s\", not %s", value, field.c_str(), expected);
        }
        return 0;
    }

    const bool negative = text[0] == '-';
    if (negative != (value < 0.0)) {
        property_broken("%a gives \"%s\": a sign only for values below zero", value, field.c_str());
    }
    const std::string body = text.substr(negative ? 1 : 0);
    const Rounded rounded = round_to_16_digits(std::fabs(value));
    const std::string expected = expected_body(rounded);
    if (body != expected) {
        property_broken("%a (%s) gives \"%s\", expected %s%s", value, rounded.text.c_str(), field.c_str(),
                        negative ? "-" : "", expected.c_str());
    }

    // Parsed back, the text is the value rounded to 16 digits (at 0.1 and
    // above), or that decimal rounded at the 16th place.
    const double back = std::strtod(text.c_str(), nullptr);
    const double rounded_value = std::strtod(rounded.text.c_str(), nullptr);
    const double wanted = rounded.exponent >= -1 ? rounded_value : std::strtod(expected.c_str(), nullptr);
    if (std::fabs(back) != wanted) {
        property_broken("%a gives \"%s\", which parses back to %a, not %a", value, field.c_str(), back, wanted);
    }
    return 0;
}
