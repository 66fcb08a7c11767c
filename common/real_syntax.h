// The syntax of a real, the one grammar of every number the suite reads: the
// decks' reals and the twobody command's numbers. A real is an optional sign,
// decimal digits with an optional point (at least one digit), and an optional
// exponent: e or E, an optional sign and digits. It is taken by longest match:
// an e not followed by digits (after its sign) is not part of it. Hexadecimal,
// inf and nan are not reals. (common/real_reader.h reads one in one pass.)
#pragma once

#include <cstddef>

namespace twobody {

// The parts of a real that hold digits.
enum class RealPart { whole, fraction, exponent };

// Takes the longest text of a real that begins at a cursor and returns how
// many digits of its significand it took.
//
// Inputs: cursor, which has int peek(std::size_t offset), the byte offset
// places ahead as an unsigned char, or a negative value past the end; void
// take(), which passes over the next byte; bool full(), true once the
// cursor may take no more (the reading then stops where it stands, and the
// caller refuses the text); std::size_t take_digits(RealPart part), which
// passes over the run of decimal digits at the cursor as the part given
// and returns how many it took (take_each_digit takes them one byte at a
// time; a cursor may take them as it likes, and keep their value).
// Outputs: cursor, past the real's text.
//
// Returns the digits of the significand taken, at least 1 when a real was
// taken.
// Failure: 0 when no real begins at the cursor; a sign may have been taken
// then.
// Notes:
// 1. An exponent is taken only when a digit follows the e and its sign;
//    otherwise the e stays untaken. Its digits are taken once the e and
//    its sign are.
// 2. full() is asked before each digit (by take_each_digit) and before the
//    point and the e; the e and its sign are taken together once a digit
//    is seen after them.
template <class Cursor>
[[gnu::always_inline]] inline std::size_t take_real_text(Cursor& cursor) {
    // Sign, digits, point, digits: at least one digit in all.
    const int first = cursor.peek(0);
    if (first == '+' || first == '-') {
        cursor.take();
    }
    std::size_t digits = cursor.take_digits(RealPart::whole);
    if (!cursor.full() && cursor.peek(0) == '.') {
        cursor.take();
        digits += cursor.take_digits(RealPart::fraction);
    }
    if (digits == 0) {
        return 0;
    }

    // Exponent: e, a sign, digits, or nothing of it.
    const int e = cursor.full() ? -1 : cursor.peek(0);
    if (e == 'e' || e == 'E') {
        const int after = cursor.peek(1);
        const std::size_t digit_offset = after == '+' || after == '-' ? 2 : 1;
        const int digit = cursor.peek(digit_offset);
        if (digit >= '0' && digit <= '9') {
            for (std::size_t k = 0; k < digit_offset; ++k) {
                cursor.take();
            }
            cursor.take_digits(RealPart::exponent);
        }
    }
    return digits;
}

// The run of decimal digits at a cursor of take_real_text, taken one byte
// at a time while the cursor is not full; returns how many were taken.
template <class Cursor>
std::size_t take_each_digit(Cursor& cursor) {
    std::size_t count = 0;
    while (!cursor.full()) {
        const int c = cursor.peek(0);
        if (c < '0' || c > '9') {
            break;
        }
        cursor.take();
        count += 1;
    }
    return count;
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

}  // namespace twobody
