#include "common/real_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace twobody {
namespace {

std::string blanks(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

struct FieldCase {
    const char* what;
    double value;
    std::string field;
};

TEST(FormatReal, TableOfValues) {
    const FieldCase cases[] = {
        {"exact digits of the double are not shown", 302.4241917, blanks(5) + "302.4241917000000000"},
        {"below 0.1", 6.769996759e-05, blanks(7) + "0.0000676999675900"},
        {"negative", -1.5, blanks(6) + "-1.5000000000000000"},
        {"1e25 widens the field", 1.0e25, "1" + std::string(25, '0') + "." + std::string(16, '0')},
        {"negative zero has no sign", -0.0, blanks(7) + "0.0000000000000000"},
        {"zero", 0.0, blanks(7) + "0.0000000000000000"},
        {"0.1 itself", 0.1, blanks(7) + "0.1000000000000000"},
        {"the double just below 0.1 carries up", 0.09999999999999999, blanks(7) + "0.1000000000000000"},
        {"the carry of the second rounding", 0.09999999999999995, blanks(7) + "0.1000000000000000"},
        {"fifteen nines below 0.1", 0.0999999999999999, blanks(7) + "0.0999999999999999"},
        // The 16-digit decimal ends in 5 at the first hidden place; printf
        // gives ...345 from the double's exact value just below it.
        {"second rounding, half up", 0.01234567890123455, blanks(7) + "0.0123456789012346"},
        // 5e-17 is held as 4.99999999999999990e-17: printf shows all zeros.
        {"second rounding of 5e-17", 5e-17, blanks(7) + "0.0000000000000001"},
        {"just under half the last place", 4.9e-17, blanks(7) + "0.0000000000000000"},
        {"the smallest subnormal", 4.9406564584124654e-324, blanks(7) + "0.0000000000000000"},
        {"tiny negative keeps its sign", -1e-20, blanks(6) + "-0.0000000000000000"},
        {"negative below the last half place", -4e-17, blanks(6) + "-0.0000000000000000"},
        {"negative at the last half place", -5e-17, blanks(6) + "-0.0000000000000001"},
        {"zeros after the 16th digit, before the point", 1.2345678901234568e17,
         "123456789012345700.0000000000000000"},
        {"2^60", 1152921504606846976.0, "1152921504606847000.0000000000000000"},
        {"1e16", 1e16, "10000000000000000.0000000000000000"},
        {"zeros after the 16th digit, after the point", 12345678.901234567, "12345678.9012345700000000"},
        {"exactly 25 characters", -1234567.8901234567, "-1234567.8901234570000000"},
        {"26 characters widen the field", -12345678.901234567, "-12345678.9012345700000000"},
        {"largest double", DBL_MAX, "1797693134862316" + std::string(293, '0') + "." + std::string(16, '0')},
        // An exact tie between two 16-digit decimals goes to the even one,
        // as the C library rounds.
        {"tie 1 + 2^-16 rounds down to even", 1.0000152587890625, blanks(7) + "1.0000152587890620"},
        {"tie 1 + 3 * 2^-16 rounds up to even", 1.0000457763671875, blanks(7) + "1.0000457763671880"},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(format_real(c.value), c.field) << c.what;
    }
}

TEST(FormatRealInto, TheWidestFieldFillsItsRoomAndNothingBeyondTheLength) {
    for (const double value : {-DBL_MAX, -1.5, 6.769996759e-05, -HUGE_VAL}) {
        char field[real_field_capacity + 8];
        std::memset(field, '#', sizeof field);
        const int length = format_real_into(value, field);
        EXPECT_EQ(std::string(field, static_cast<std::size_t>(length)), format_real(value));
        EXPECT_EQ(std::string(field + length, field + sizeof field), std::string(sizeof field - static_cast<std::size_t>(length), '#'))
            << "written beyond the length of " << value;
    }
    char field[real_field_capacity];
    EXPECT_EQ(format_real_into(-DBL_MAX, field), real_field_capacity);
}

// The real field worked out another way: the exact decimal expansion of the
// double (which the C library prints exactly when given enough places) is
// rounded here digit by digit to 16 significant digits, ties to even, and
// laid out with 16 places, rounding half up once more at the last place
// shown when that cuts off digits.
std::string expected_field(double value) {
    static char exact[1500];
    std::snprintf(exact, sizeof exact, "%.1100f", std::fabs(value));
    const std::string text = exact;
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    // Digit k stands at the place 10^(integer_digits - 1 - k).
    std::size_t integer_digits = point;
    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos) {
        // Adds one unit at digit k, carrying to the left; a carry out of
        // the first digit puts a new digit in front.
        auto increment = [&](std::size_t k) {
            for (std::size_t j = k + 1; j-- > 0;) {
                if (digits[j] != '9') {
                    digits[j] += 1;
                    return;
                }
                digits[j] = '0';
            }
            digits.insert(0, 1, '1');
            integer_digits += 1;
        };
        const std::size_t last = first + 15;
        const std::string rest = digits.substr(last + 1);
        const bool above_half = rest[0] > '5' ||
                                (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool tie = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        const bool odd = (digits[last] - '0') % 2 == 1;
        digits.resize(last + 1);
        if (above_half || (tie && odd)) {
            increment(last);
        }
        // Places down to 10^-16; beyond the 16 digits they are zeros.
        const std::size_t shown = integer_digits + 16;
        if (digits.size() < shown) {
            digits.append(shown - digits.size(), '0');
        } else if (digits.size() > shown) {
            const bool half_up = digits[shown] >= '5';
            digits.resize(shown);
            if (half_up) {
                increment(shown - 1);
            }
        }
    } else {
        digits.resize(integer_digits + 16);
    }
    std::string integer_part = digits.substr(0, integer_digits);
    integer_part.erase(0, std::min(integer_part.find_first_not_of('0'), integer_part.size() - 1));
    std::string field = integer_part + "." + digits.substr(integer_digits, 16);
    if (value < 0.0) {
        field.insert(0, 1, '-');
    }
    if (field.size() < 25) {
        field.insert(0, 25 - field.size(), ' ');
    }
    return field;
}

TEST(FormatReal, AgreesWithExactDecimalRoundingOnRandomDoubles) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> decade(-22, 27);
    std::uniform_int_distribution<int> small_decade(-18, -2);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int k = 0; k < 60000; ++k) {
        double value = 0.0;
        switch (k % 3) {
        case 0: {
            // Any finite double, from subnormals to the largest.
            value = std::bit_cast<double>(random());
            if (!std::isfinite(value)) {
                continue;
            }
            break;
        }
        case 1:
            // Magnitudes around the field's own range.
            value = mantissa(random) * std::pow(10.0, decade(random));
            break;
        case 2: {
            // A 16-digit decimal below 0.1 whose last digit is often 5, so
            // that the second rounding meets its half-way case.
            std::string decimal = std::to_string(1 + digit(random) % 9) + ".";
            for (int d = 0; d < 14; ++d) {
                decimal += static_cast<char>('0' + digit(random));
            }
            decimal += k % 2 == 0 ? '5' : static_cast<char>('0' + digit(random));
            decimal += "e" + std::to_string(small_decade(random));
            value = std::strtod(decimal.c_str(), nullptr);
            break;
        }
        }
        if (random() % 2 == 0) {
            value = -value;
        }
        ASSERT_EQ(format_real(value), expected_field(value)) << std::hexfloat << value;
    }
}

TEST(RealLines, FieldsAreSeparatedByOneBlankAndEndTheLine) {
    testing::internal::CaptureStdout();
    print_three_reals(1.0, -2.5, 1e20);
    print_real(0.5);
    print_labelled_real("Input mu: ", 398600.4418, "\n");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "       1.0000000000000000       -2.5000000000000000 100000000000000000000.0000000000000000\n"
              "       0.5000000000000000\n"
              "Input mu:   398600.4418000000000000\n");
}

TEST(RealLines, ALineWiderThanItsBufferIsWrittenWhole) {
    // Thirteen of the widest fields outgrow the line buffer of a dozen.
    const std::vector<double> values(13, -DBL_MAX);
    std::string expected;
    for (const double value : values) {
        expected += (expected.empty() ? "" : " ") + format_real(value);
    }
    testing::internal::CaptureStdout();
    print_reals(values.data(), static_cast<int>(values.size()));
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected + "\n");
}

}  // namespace
}  // namespace twobody
