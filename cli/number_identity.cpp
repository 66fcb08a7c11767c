/*
 * Compares two number routines with independent references: write_shortest with std::to_chars, and
 * read_leading_number with scan_real followed by convert_real. Each check feeds generated inputs
 * through a small lambda into a compare function, which counts what was compared and what differed
 * and keeps the first difference as text in the IdentityFindings returned. The inputs follow from
 * the seed alone, so a reported difference comes back when the same seed, count and fixed flag are
 * given again. With fixed set, a set of boundary cases runs before the random ones.
 */
#include "cli/number_identity.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>

#include "cli/numbers.h"
#include "common/real_reader.h"

namespace twobody {

namespace {

double from_bits(std::uint64_t bits) {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The text of std::to_chars in its shortest form, fixed where plain decimal
// is written.
std::string reference_shortest(double value) {
    // Either zero gives "0" here, whereas std::to_chars would write "-0" for the negative one.
    if (value == 0.0) {
        return "0";
    }
    const double size = std::fabs(value);
    // The lower limit is inside the plain range and the upper one outside: 1e-4 gives "0.0001",
    // 1e16 gives "1e+16".
    const bool plain = size >= 1e-4 && size < 1e16;
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, value,
                                    plain ? std::chars_format::fixed : std::chars_format::scientific)
                          .ptr;
    return std::string(static_cast<char*>(text), end);
}

// Counts two comparisons a call, one for each sign; check_shortest_identity steps its loop by two
// for this reason.
void compare_shortest(double value, IdentityFindings& findings) {
    for (const double v : {value, -value}) {
        char text[shortest_text_capacity];
        const std::string written(text, write_shortest(text, v));
        const std::string expected = reference_shortest(v);
        findings.compared += 1;
        if (written != expected) {
            findings.differed += 1;
            // Only the first difference is described. Its 16 hex digits are the bit pattern, sign
            // included, so the exact double can be rebuilt.
            if (findings.first_difference.empty()) {
                char bits[32];
                std::uint64_t pattern = 0;
                std::memcpy(&pattern, &v, sizeof pattern);
                std::snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(pattern));
                findings.first_difference = std::string(bits) + ": " + written + " for " + expected;
            }
        }
    }
}

// A decimal of digits digits (the first not 0) times 10^exponent, as text.
std::string random_decimal(std::mt19937_64& bits, int digits, int exponent) {
    // No point is written, so the exponent applies to the last digit: three digits 472 with
    // exponent -5 give "472e-5", which is 0.00472.
    std::string text;
    text += static_cast<char>('1' + bits() % 9);
    for (int k = 1; k < digits; ++k) {
        text += static_cast<char>('0' + bits() % 10);
    }
    text += 'e' + std::to_string(exponent);
    return text;
}

// Where the text is out of a double's range, std::from_chars leaves value as it was, so the result
// is 0.0, which the caller's check drops.
double read_text(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The doubles up to four units from value, value among them.
template <class Check>
void around(double value, Check check) {
    // Expects a positive value, since below steps toward zero. From the smallest subnormal it
    // reaches 0 at once and stays there, and from the largest double above becomes infinite, which
    // is not passed on.
    double below = value;
    double above = value;
    check(value);
    for (int k = 0; k < 4; ++k) {
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
        check(below);
        if (std::isfinite(above)) {
            check(above);
        }
    }
}

}  // namespace

// count is the number of random comparisons aimed at, on top of the fixed ones. Fewer may be made,
// as the lambda drops zeros, infinities and NaNs.
IdentityFindings check_shortest_identity(std::uint64_t seed, long long count, bool fixed) {
    IdentityFindings findings;
    const auto check = [&findings](double value) {
        if (std::isfinite(value) && value != 0.0) {
            compare_shortest(value, findings);
        }
    };
    if (fixed) {
        // These are the powers of ten a double can hold: 1e-324 would round to zero and 1e309
        // would overflow.
        for (int j = -323; j <= 308; ++j) {
            around(read_text("1e" + std::to_string(j)), check);
        }
        // At a normal power of two the doubles below lie half as far apart as those above, so the
        // range of decimals that read back to it is lopsided, a special case for shortest digits.
        for (int j = -1074; j <= 1023; ++j) {
            around(std::ldexp(1.0, j), check);
        }
        for (std::uint64_t c = 1; c <= 100000; ++c) {
            check(from_bits(c));
        }
        around(std::numeric_limits<double>::max(), check);
        around(std::numeric_limits<double>::min(), check);
    }
    std::mt19937_64 bits(seed);
    for (long long n = 0; n < count; n += 2) {
        const std::uint64_t pattern = bits();
        switch (n / 2 % 5) {
        case 0:  // any bits
            // The sign bit is cleared because compare_shortest tries both signs anyway.
            check(from_bits(pattern & ~(std::uint64_t{1} << 63)));
            break;
        case 1: {  // the exponents of plain decimal, 2^-17 to 2^57
            // The biased exponent runs from 1006 to 1080. The range passes both limits of plain
            // decimal, as 2^-17 is below 1e-4 and 2^57 above 1e16.
            const std::uint64_t exponent = 1023 - 17 + (pattern >> 52) % 75;
            check(from_bits((pattern & 0x000fffffffffffffu) | exponent << 52));
            break;
        }
        case 2: {  // decimals of few digits and of many
            const int digits = 1 + static_cast<int>(pattern % 17);
            const int exponent = -340 + static_cast<int>((pattern >> 8) % 650);
            check(read_text(random_decimal(bits, digits, exponent)));
            break;
        }
        case 3:  // subnormals
            check(from_bits(pattern & 0x000fffffffffffffu));
            break;
        case 4: {  // whole numbers and short binary fractions, c 2^q, c of 1 to 53 bits, q in [-64, 64]
            const int width = 1 + static_cast<int>(pattern % 53);
            const int q = -64 + static_cast<int>((pattern >> 6) % 129);
            // The shifts bind before the |: 53 random bits are cut to the top width bits, then the
            // lowest is set, so c is odd and never zero. With width 3, c is 1, 3, 5 or 7; c = 5
            // and q = -2 give 1.25.
            check(std::ldexp(static_cast<double>((pattern >> 11) >> (53 - width) | 1), q));
            break;
        }
        }
    }
    return findings;
}

namespace {

void compare_reading(std::string_view text, IdentityFindings& findings) {
    const char* const first = text.data();
    const char* const end = first + text.size();
    // Both results start from the same number, so they still match where neither routine stores
    // one.
    double expected = 42.0;
    const char* expected_stop = scan_real(first, end);
    // Any outcome but ok counts as no number read, so the tested routine must then return null
    // too.
    if (expected_stop != nullptr && convert_real(first, expected_stop, expected) != RealValue::ok) {
        expected_stop = nullptr;
    }
    double value = 42.0;
    const char* const stop = read_leading_number(first, end, value);
    findings.compared += 1;
    // Comparing bytes rather than using == tells -0 from 0.
    const bool same = stop == expected_stop && std::memcmp(&value, &expected, sizeof value) == 0;
    if (!same) {
        findings.differed += 1;
        if (findings.first_difference.empty()) {
            char line[160];
            // The text need not end in a null, hence the explicit length. A stop of -1 stands for
            // null.
            std::snprintf(line, sizeof line, "\"%.*s\": %a to %td for %a to %td", static_cast<int>(text.size()),
                          first, value, stop == nullptr ? -1 : stop - first, expected,
                          expected_stop == nullptr ? -1 : expected_stop - first);
            findings.first_difference = line;
        }
    }
}

// A decimal of 1 to 25 digits, with leading and trailing zeros, a point
// somewhere or none, an exponent or none.
std::string random_real_text(std::mt19937_64& bits) {
    const std::uint64_t shape = bits();
    std::string text;
    if (shape % 4 == 0) {
        text += shape % 8 == 0 ? '-' : '+';
    }
    const int zeros = (shape >> 3) % 4 == 0 ? static_cast<int>((shape >> 5) % 6) : 0;
    const int digits = 1 + static_cast<int>((shape >> 8) % 25);
    const int trailing = (shape >> 13) % 4 == 0 ? static_cast<int>((shape >> 15) % 8) : 0;
    text.append(static_cast<std::size_t>(zeros), '0');
    for (int k = 0; k < digits; ++k) {
        text += static_cast<char>('0' + bits() % 10);
    }
    text.append(static_cast<std::size_t>(trailing), '0');
    if ((shape >> 18) % 3 != 0) {
        // The point may fall anywhere from the front to the end, but never before a sign: "-12"
        // with position 0 becomes "-.12", with 3 "-12.".
        const std::size_t point = static_cast<std::size_t>((shape >> 20) % (text.size() + 1));
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(std::max(point, text[0] == '-' || text[0] == '+' ? std::size_t{1} : std::size_t{0})), '.');
    }
    if ((shape >> 28) % 3 != 0) {
        text += (shape >> 30) % 2 == 0 ? 'e' : 'E';
        const int sign = static_cast<int>((shape >> 31) % 3);
        text += sign == 0 ? "" : sign == 1 ? "+" : "-";
        // Three in four exponents stay below 360, around the limits of a double; the rest run up
        // to 399999, far past them.
        text += std::to_string((shape >> 33) % ((shape >> 43) % 4 == 0 ? 400000 : 360));
    }
    return text;
}

// The decimal of digits significant digits nearest the midpoint between
// value and the next double above it, and the decimals one unit of its last
// digit below and above, as texts: where a conversion that is not exact
// rounds the wrong way.
void near_midpoint_texts(double value, int digits, std::string texts[3]) {
    // A midpoint needs 54 significant bits, one more than a double has, so the sum is taken in
    // long double. value must be below the largest double, or its neighbour is infinite.
    const long double midpoint =
        (static_cast<long double>(value) + std::nextafter(value, std::numeric_limits<double>::infinity())) / 2;
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", digits - 1, midpoint);
    texts[1] = text;
    const std::string_view written(text);
    const std::size_t e = written.find('e');
    std::string significand(written.substr(0, e));
    significand.erase(std::remove(significand.begin(), significand.end(), '.'), significand.end());
    // Dropping the point moves the exponent down by digits - 1: "1.25e+02" with 3 digits becomes
    // 125 and exponent 0.
    const int exponent = std::stoi(std::string(written.substr(e + 1))) - (digits - 1);
    // The last digit is changed with borrow or carry: 1300 becomes 1299 below, 1299 becomes 1300
    // above, and 999 grows to 1000. The results go to texts[0] and texts[2], around the printed
    // one in texts[1].
    for (int side = 0; side < 2; ++side) {
        std::string s = significand;
        std::size_t k = s.size();
        if (side == 0) {  // one unit below
            while (k > 0 && s[k - 1] == '0') {
                s[--k] = '9';
            }
            s[k - 1] -= 1;  // the first digit is not 0
        } else {  // one unit above
            while (k > 0 && s[k - 1] == '9') {
                s[--k] = '0';
            }
            s = k > 0 ? (s[k - 1] += 1, s) : "1" + s;
        }
        texts[side * 2] = s + "e" + std::to_string(exponent);
    }
}

// The exact text of a midpoint between doubles that is a whole number or
// has one decimal place, as a long double holds it.
std::string exact_text(long double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1Lf", x);
    return text;
}

}  // namespace

// count is in texts, not comparisons: a text tried alone and in a line counts once but is compared
// twice.
IdentityFindings check_reading_identity(std::uint64_t seed, long long count, bool fixed) {
    IdentityFindings findings;
    const auto check = [&findings](std::string_view text) { compare_reading(text, findings); };
    // A text alone, and as the first field of a line of more.
    const auto check_alone_and_in_line = [&check](std::string_view text) {
        check(text);
        check(std::string(text) + " 0.12345678901234567890123456789 -1e-5");
    };
    if (fixed) {
        // The exact midpoints between the doubles of [2^52, 2^53) (x.5) and of
        // [2^53, 2^64) (whole), and the same with the ".5" and ".0" left off:
        // ties, rounded to even.
        std::mt19937_64 bits(seed ^ 0x5eed);
        for (int binade = 52; binade < 64; ++binade) {
            for (int k = 0; k < 2000; ++k) {
                // The 52 random bits become a fraction in [0, 1), so low can be any double of the
                // binade.
                const double low = std::ldexp(1.0 + static_cast<double>(bits() >> 12) * 0x1p-52, binade);
                const long double midpoint =
                    (static_cast<long double>(low) + std::nextafter(low, std::numeric_limits<double>::infinity())) / 2;
                const std::string text = exact_text(midpoint);
                check(text);
                check(text.substr(0, text.find('.')));
            }
        }
        // Several of these straddle a rounding limit: 2.4703282292062327e-324 lies just below half
        // the smallest subnormal and ...328e-324 just above, while 1.7976931348623158e308 still
        // rounds to the largest double and ...159e308 overflows.
        const char* const edges[] = {"0", "-0", "0e999999999999999999", "1e-400", "1e400", "2.4703282292062327e-324",
                                     "2.4703282292062328e-324", "4.9406564584124654e-324", "1.7976931348623157e308",
                                     "1.7976931348623158e308", "1.7976931348623159e308", "2.2250738585072011e-308",
                                     "2.2250738585072012e-308", "9007199254740993", "9007199254740993.0000000000001",
                                     ".000000000000000000000000000000000000000000001e45", "18446744073709551615",
                                     "18446744073709551616", "99999999999999999999", "1e22", "1e23", "9007199254740992e22"};
        for (const char* text : edges) {
            check(text);
        }
    }
    std::mt19937_64 bits(seed);
    std::string texts[3];
    long long round = 0;
    // round picks the kind of text while n counts texts. A skipped value still adds to n, and the
    // step of three may carry n past count by up to two.
    for (long long n = 0; n < count; ++round) {
        const std::uint64_t pattern = bits();
        switch (round % 4) {
        case 0: {  // the shortest text of any double
            const double value = from_bits(pattern);
            if (std::isfinite(value)) {
                char text[shortest_text_capacity];
                check_alone_and_in_line(
                    std::string_view(text, static_cast<std::size_t>(write_shortest(text, value) - text)));
            }
            n += 1;
            break;
        }
        case 1:
            check_alone_and_in_line(random_real_text(bits));
            n += 1;
            break;
        case 2: {  // near the midpoints of doubles, 16 to 25 digits
            const double value = std::fabs(from_bits(pattern));
            // The largest double is left out because near_midpoint_texts needs a finite neighbour
            // above.
            if (std::isfinite(value) && value < std::numeric_limits<double>::max()) {
                near_midpoint_texts(value, 16 + static_cast<int>(bits() % 10), texts);
                for (const std::string& text : texts) {
                    check(text);
                }
            }
            n += 3;
            break;
        }
        case 3: {  // short strings of the bytes of reals, inf and nan
            constexpr char bytes[] = "0123456789.eE+-xinaf, ";
            char text[12];
            const std::size_t length = 1 + pattern % sizeof text;
            for (std::size_t k = 0; k < length; ++k) {
                // Each byte draws on the pattern from five bits further up; for the twelfth the
                // shift is 59, still within 64 bits. The - 1 leaves out the terminating null of
                // bytes.
                text[k] = bytes[(pattern >> (4 + 5 * k)) % (sizeof bytes - 1)];
            }
            check(std::string_view(text, length));
            n += 1;
            break;
        }
        }
    }
    return findings;
}

}  // namespace twobody
