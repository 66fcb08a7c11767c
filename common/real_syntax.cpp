#include "common/real_syntax.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace twobody {

namespace {

// A cursor over the bytes of [at, end), which is never full and takes
// digits one at a time.
struct TextCursor {
    const char* at;
    const char* end;

    int peek(std::size_t offset) const {
        return static_cast<std::size_t>(end - at) > offset ? static_cast<unsigned char>(at[offset]) : -1;
    }
    void take() { ++at; }
    bool full() const { return false; }
    std::size_t take_digits(RealPart) { return take_each_digit(*this); }
};

}  // namespace

const char* scan_real(const char* first, const char* end) {
    TextCursor cursor{first, end};
    return take_real_text(cursor) == 0 ? nullptr : cursor.at;
}

RealValue convert_real(const char* first, const char* stop, double& value) {
    // from_chars takes a "-" but no "+"; it rounds correctly, as strtod does.
    const char* const digits = first != stop && *first == '+' ? first + 1 : first;
    double converted = 0.0;
    const std::errc error = std::from_chars(digits, stop, converted).ec;
    if (error == std::errc::result_out_of_range) {
        // Beyond the doubles, or below the smallest: strtod tells which and
        // gives the nearest double of a tiny real, from a copy ended by a
        // NUL (on the stack unless the text is long).
        const std::size_t length = static_cast<std::size_t>(stop - digits);
        char text[128];
        std::string long_text;
        const char* copy = text;
        if (length < sizeof text) {
            std::memcpy(text, digits, length);
            text[length] = '\0';
        } else {
            long_text.assign(digits, length);
            copy = long_text.c_str();
        }
        converted = std::strtod(copy, nullptr);
        if (std::isinf(converted)) {
            return RealValue::beyond;
        }
    }
    value = converted;
    return RealValue::ok;
}

}  // namespace twobody
