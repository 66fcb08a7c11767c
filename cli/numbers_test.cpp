/*
 * Pins down reading, shortest writing and angle reduction with tables of edge cases, then widens
 * the first two with pseudo-random doubles and with the identity checks on a sample. Writing is
 * tested through reading: a double goes through write_shortest and read_number and must come back
 * with the same bits, so a fault in either can fail that test. The seeds are constants, so a
 * failure comes back on the next run.
 */
#include "cli/numbers.h"

#include "cli/number_identity.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace twobody {
namespace {

struct ReadCase {
    const char* text;
    NumberRead outcome;
    double value;  // for ok
};

TEST(ReadNumber, TakesTheDeckSyntaxOfARealAndNothingElse) {
    const ReadCase cases[] = {
        {"1.5e3", NumberRead::ok, 1500.0},
        {"1.5E3", NumberRead::ok, 1500.0},
        {".5", NumberRead::ok, 0.5},
        {"5.", NumberRead::ok, 5.0},
        {"+5", NumberRead::ok, 5.0},
        {"-.5e-2", NumberRead::ok, -0.005},
        {"-0", NumberRead::ok, -0.0},
        {"1e-400", NumberRead::ok, 0.0},
        {"4.9406564584124654e-324", NumberRead::ok, std::numeric_limits<double>::denorm_min()},
        {"1e400", NumberRead::out_of_range, 0.0},
        {"-1e400", NumberRead::out_of_range, 0.0},
        {"", NumberRead::not_a_number, 0.0},
        {".", NumberRead::not_a_number, 0.0},
        {"-", NumberRead::not_a_number, 0.0},
        {"+.e1", NumberRead::not_a_number, 0.0},
        {"1e", NumberRead::not_a_number, 0.0},
        {"1e+", NumberRead::not_a_number, 0.0},
        {"1.5d3", NumberRead::not_a_number, 0.0},
        {"0x1p0", NumberRead::not_a_number, 0.0},
        {"inf", NumberRead::not_a_number, 0.0},
        {"nan", NumberRead::not_a_number, 0.0},
        {"1-2", NumberRead::not_a_number, 0.0},
        {" 1", NumberRead::not_a_number, 0.0},
        {"++1", NumberRead::not_a_number, 0.0},
    };
    for (const ReadCase& c : cases) {
        // No case reads as 42, so finding it afterwards shows that a failed read wrote nothing.
        double value = 42.0;
        EXPECT_EQ(read_number(c.text, value), c.outcome) << c.text;
        if (c.outcome == NumberRead::ok) {
            EXPECT_EQ(value, c.value) << c.text;
            // EXPECT_EQ takes -0.0 and 0.0 as equal; only the sign bit shows that "-0" keeps its
            // sign and "1e-400" comes out positive.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
        } else {
            EXPECT_EQ(value, 42.0) << c.text << ": a failed read leaves the value";
        }
    }
}

TEST(ReadLeadingNumber, TakesTheLongestRealAtTheStart) {
    struct Case {
        const char* text;
        std::ptrdiff_t length;  // -1: no number is read
        double value;
    };
    // An exponent counts only with digits: "+.5e+" ends after "+.5", length 3, and "1e," after
    // "1". A real too small still reads, as zero, while one too large gives no number at all.
    const Case cases[] = {{"1.5e3,2", 5, 1500.0}, {"1e,", 1, 1.0},        {"+.5e+", 3, 0.5},
                          {"-2E-1x", 5, -0.2},    {"1e-400 1", 6, 0.0},   {"1e400", -1, 0.0},
                          {"-.", -1, 0.0},        {"inf", -1, 0.0},       {"+-1", -1, 0.0}};
    for (const Case& c : cases) {
        double value = 42.0;
        const char* const end = c.text + std::strlen(c.text);
        const char* const stop = read_leading_number(c.text, end, value);
        if (c.length < 0) {
            EXPECT_EQ(stop, nullptr) << c.text;
            EXPECT_EQ(value, 42.0) << c.text;
        } else {
            EXPECT_EQ(stop, c.text + c.length) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ReadNumber, RoundsToTheNearestDoubleAsStrtodDoes) {
    // Halfway and near-halfway decimals, where a sloppy conversion is off by one unit.
    const char* texts[] = {"9007199254740993", "2.2250738585072011e-308", "0.1",
                           "302.4241917", "1576.780105", "7.0000000000000000000000000001"};
    for (const char* text : texts) {
        double value = 0.0;
        ASSERT_EQ(read_number(text, value), NumberRead::ok) << text;
        EXPECT_EQ(value, std::strtod(text, nullptr)) << text;
    }
}

TEST(WriteShortest, ReadsBackToTheSameDoubleAndIsShort) {
    struct Case {
        double value;
        const char* text;
    };
    // Plain decimal for decimal exponents -4 to 15, scientific beyond.
    const Case cases[] = {{7000.0, "7000"}, {0.1, "0.1"}, {-0.0, "0"}, {0.0, "0"},
                          {1e25, "1e+25"}, {1576.780105, "1576.780105"}, {-1.5, "-1.5"},
                          {500000.0, "500000"}, {0.0001, "0.0001"}, {-0.00012345, "-0.00012345"},
                          {1e-05, "1e-05"}, {1e-07, "1e-07"}, {1.5e22, "1.5e+22"},
                          {999999999999999.9, "999999999999999.9"},
                          {9999999999999998.0, "9999999999999998"}, {1e16, "1e+16"},
                          {1.2345678901234567e19, "1.2345678901234567e+19"},
                          {-1.2345678901234568e-300, "-1.2345678901234568e-300"}};
    for (const Case& c : cases) {
        char text[shortest_text_capacity];
        // The text is bounded by the returned end, so the test relies on no terminating null.
        EXPECT_EQ(std::string(text, write_shortest(text, c.value)), c.text);
    }
    // Arbitrary doubles over the whole range, subnormals and extremes
    // included, and as many again with their exponent where plain decimal is
    // written (from 2^-17 to 2^57).
    std::mt19937_64 bits(20261222);
    for (int k = 0; k < 40000; ++k) {
        std::uint64_t pattern = bits();
        if (k % 2 == 1) {
            // 2^-17 is about 7.6e-6 and 2^57 about 1.4e17, a little past 1e-4 and 1e16, so both
            // sides of each switch of form are drawn.
            const std::uint64_t exponent = 1023 - 17 + (pattern >> 52) % 75;
            // The mask keeps the sign and the 52 fraction bits and clears the exponent. A
            // remainder of 17 puts in 1023, which gives a magnitude from 1 up to 2.
            pattern = (pattern & 0x800fffffffffffffu) | exponent << 52;
        }
        double value = 0.0;
        std::memcpy(&value, &pattern, sizeof value);
        // Untouched patterns can be infinities or NaNs, which the deck syntax cannot express.
        if (!std::isfinite(value)) {
            continue;
        }
        char text[shortest_text_capacity];
        const char* end = write_shortest(text, value);
        double back = 0.0;
        ASSERT_EQ(read_number(std::string_view(text, static_cast<std::size_t>(end - text)), back),
                  NumberRead::ok);
        // A negative zero is written as 0; plain decimal is to_chars' own.
        const double expected = value == 0.0 ? 0.0 : value;
        const std::string written(text, static_cast<std::size_t>(end - text));
        // Reading back alone would accept needless digits; equality with to_chars also fixes the
        // length and the digits. Zero is left out because to_chars writes "-0" for a negative one.
        if (value != 0.0 && written.find('e') == std::string::npos) {
            char fixed[shortest_text_capacity];
            const char* fixed_end = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed).ptr;
            EXPECT_EQ(written, std::string(static_cast<const char*>(fixed), fixed_end));
        }
        // Comparing bytes tells the two zeros apart, which == would not.
        EXPECT_EQ(std::memcmp(&back, &expected, sizeof value), 0) << std::string(text, static_cast<std::size_t>(end - text));
    }
    char text[shortest_text_capacity];
    // A sign, 17 digits, a point and "e-308" make 24 characters, the longest shape a shortest text
    // takes.
    EXPECT_LE(write_shortest(text, -2.2250738585072014e-308) - text,
              static_cast<std::ptrdiff_t>(shortest_text_capacity));
}

// A sample of what tools/number-identity checks on hundreds of millions.
TEST(WriteShortest, WritesWhatToCharsWritesOnASample) {
    const IdentityFindings findings = check_shortest_identity(20261225, 600000, true);
    // Without this floor, a check that compared nothing would pass with no differences.
    EXPECT_GT(findings.compared, 500000);
    EXPECT_EQ(findings.differed, 0) << findings.first_difference;
}

TEST(ReadLeadingNumber, EndsAndConvertsAsTheSyntaxAndFromCharsOnASample) {
    // The true adds the fixed cases, such as exact midpoints, which random draws would hardly hit.
    const IdentityFindings findings = check_reading_identity(20261225, 600000, true);
    EXPECT_GT(findings.compared, 500000);
    EXPECT_EQ(findings.differed, 0) << findings.first_difference;
}

TEST(AngleInTurn, BringsAnglesIntoZeroTo360) {
    struct Case {
        double degrees;
        double angle;
    };
    // 359.99999999999994 is the largest double below 360 and must pass unchanged, while -1e-20
    // plus a turn rounds to 360 and must become 0.
    const Case cases[] = {{360.0, 0.0}, {-0.0, 0.0}, {-1e-20, 0.0}, {-360.0, 0.0}, {-30.0, 330.0},
                          {359.99999999999994, 359.99999999999994}, {720.5, 0.5}, {45.0, 45.0}};
    for (const Case& c : cases) {
        const double angle = angle_in_turn(c.degrees);
        EXPECT_EQ(angle, c.angle) << c.degrees;
        // angle_in_turn adds a turn only below zero, and -0.0 is not below zero, so the reduction
        // itself has to return a positive zero for -0.0 and -360.
        EXPECT_FALSE(std::signbit(angle)) << c.degrees;
    }
}

}  // namespace
}  // namespace twobody
