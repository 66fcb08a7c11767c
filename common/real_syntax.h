// The syntax of a real, the one grammar of every number the suite reads: the
// decks' reals and the twobody command's numbers. A real is an optional sign,
// decimal digits with an optional point (at least one digit), and an optional
// exponent: e or E, an optional sign and digits. It is taken by longest match:
// an e not followed by digits (after its sign) is not part of it. Hexadecimal,
// inf and nan are not reals.
#pragma once

#include <cstddef>

namespace twobody {

// Takes the longest text of a real that begins at a cursor, one byte at a
// time, and returns how many digits of its significand it took.
//
// Inputs: cursor, which has int peek(std::size_t offset), the byte offset
// places ahead as an unsigned char, or a negative value past the end; void
// take(), which passes over the next byte; bool full(), true once the
// cursor may take no more (the reading then stops where it stands, and the
// caller refuses the text).
// Outputs: cursor, past the real's text.
//
// Returns the digits of the significand taken, at least 1 when a real was
// taken.
// Failure: 0 when no real begins at the cursor; a sign may have been taken
// then.
// Notes:
// 1. An exponent is taken only when a digit follows the e and its sign;
//    otherwise the e stays untaken.
// 2. full() is asked before each digit and before the point and the e; the
//    e and its sign are taken together once a digit is seen after them.
template <class Cursor>
std::size_t take_real_text(Cursor& cursor) {
    const auto is_digit = [](int c) { return c >= '0' && c <= '9'; };
    const auto take_digits = [&cursor, is_digit] {
        std::size_t count = 0;
        while (!cursor.full() && is_digit(cursor.peek(0))) {
            cursor.take();
            count += 1;
        }
        return count;
    };

    // Sign, digits, point, digits: at least one digit in all.
    const int first = cursor.peek(0);
    if (first == '+' || first == '-') {
        cursor.take();
    }
    std::size_t digits = take_digits();
    if (!cursor.full() && cursor.peek(0) == '.') {
        cursor.take();
        digits += take_digits();
    }
    if (digits == 0) {
        return 0;
    }

    // Exponent: e, a sign, digits, or nothing of it.
    const int e = cursor.full() ? -1 : cursor.peek(0);
    if (e == 'e' || e == 'E') {
        const int after = cursor.peek(1);
        const std::size_t digit_offset = after == '+' || after == '-' ? 2 : 1;
        if (is_digit(cursor.peek(digit_offset))) {
            for (std::size_t k = 0; k < digit_offset; ++k) {
                cursor.take();
            }
            take_digits();
        }
    }
    return digits;
}

// The end of the longest text of a real that begins a text, by
// take_real_text.
//
// Inputs: [first, end), the text.
// Returns the end of the real's text, in (first, end].
// Failure: null when no real begins at first.
const char* scan_real(const char* first, const char* end);

enum class RealValue {
    ok,          // the nearest double; a real too small for a double reads
                 // as the nearest double, a zero or a subnormal
    beyond,      // the real is beyond the range of doubles, such as 1e400
};

// Converts [first, stop), the whole text of a real as take_real_text takes
// it, to the nearest double (correctly rounded, independent of the locale
// save for the reals beyond the normal doubles' range).
//
// Outputs: value, the nearest double, when ok.
// Returns ok with value set.
// Failure: beyond, with value left as it was.
// Notes:
// 1. A "+" sign is allowed, as the syntax does.
// 2. [first, stop) must be a real's text; anything else is not checked.
RealValue convert_real(const char* first, const char* stop, double& value);

// Reads the real whose text begins at first in [first, end) in one pass:
// the end of its text, as scan_real finds it, and its value, as
// convert_real gives it.
//
// Returns the end of the real's text, or null when no real begins at first.
// Outputs: result, ok or beyond; value, set when result is ok.
// Failure: none.
// Notes:
// 1. Up to 19 digits, fewer than eight of them before the point, are taken
//    eight at a time and nearest_double (common/nearest_double.h) gives the
//    double; where it cannot tell, convert_real does. A longer real goes
//    the long way: scan_real, then convert_real.
// 2. Few branches depend on the digits, so that a stream of arbitrary
//    numbers is read without many mispredicted ones.
// 3. The text taken is the one take_real_text takes, and the value the one
//    convert_real gives, as cli_tests (a sample) and tools/number-identity
//    (a long run) check.
const char* read_real(const char* first, const char* end, double& value, RealValue& result);

}  // namespace twobody
