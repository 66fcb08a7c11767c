/*
 * Puts two contracts on top of read_real, one for a real at the front of a text and one for a text
 * that is a real as a whole, and brings angles into one turn. Both readers convert into a local
 * first, so the caller's value changes only on success.
 */
#include "cli/numbers.h"


#include "common/angle_reduction.h"
#include "common/real_reader.h"
#include "common/records.h"

namespace twobody {

const char* read_leading_number(const char* first, const char* end, double& value) {
    double read = 0.0;
    RealValue result = RealValue::ok;
    const char* const stop = read_real(first, end, read, result);
    if (stop == nullptr || result != RealValue::ok) {
        return nullptr;
    }
    value = read;
    return stop;
}

NumberRead read_number(std::string_view text, double& value) {
    const char* const first = text.data();
    const char* const end = first + text.size();
    double read = 0.0;
    RealValue result = RealValue::ok;
    // An empty view may hold a null pointer, which a null stop would equal, so it is turned away
    // first. "1e400x" fails here, before its range is looked at.
    if (first == end || read_real(first, end, read, result) != end) {
        return NumberRead::not_a_number;
    }
    if (result != RealValue::ok) {
        return NumberRead::out_of_range;
    }
    value = read;
    return NumberRead::ok;
}

double angle_in_turn(double degrees) {
    const double signed_angle = angle_within_half_turn(degrees);
    const double angle = signed_angle < 0.0 ? signed_angle + full_turn_degrees : signed_angle;
    // A small negative angle rounds to 360 when a turn is added.
    return angle == full_turn_degrees ? 0.0 : angle;
}

}  // namespace twobody
