// Each routine that prints, called once with no record (printing as the
// programs do) and once with a record: the record holds exactly the lines
// printed before, in their order, nothing is printed, and the results are
// the same bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "anomaly/convert_anomaly.h"
#include "common/messages.h"
#include "common/records.h"
#include "elem2rv/elements_to_state.h"
#include "rv2elem/state_to_elements.h"

namespace twobody {
namespace {

// One call of a routine; it writes its results into the text of a record,
// so that the two calls can be compared byte for byte.
using Call = std::function<std::string(Messages*)>;

// The two streams are kept apart, so the order of a notice relative to an error line is not
// visible here; only the expected list of a Case pins that order.
struct Printed {
    std::string out;
    std::string err;
    std::string results;
};

// Comparing bytes rather than values lets a NaN result match the same NaN and tells 0.0 from -0.0,
// neither of which == would do. The record must be trivially copyable for the memcpy.
template <class Record>
std::string bytes_of(const Record& record) {
    std::string bytes(sizeof record, '\0');
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// The null record selects printing. Both captures are ended before returning, since gtest allows
// one capture per stream at a time and expect_cases starts its own right after.
Printed run_printing(const Call& call) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Printed printed;
    printed.results = call(nullptr);
    printed.err = testing::internal::GetCapturedStderr();
    printed.out = testing::internal::GetCapturedStdout();
    return printed;
}

// The expected messages are in the order recorded, notices and error lines mixed; an empty list
// means the call must stay silent.
struct Case {
    const char* what;
    Call call;
    std::vector<Message> expected;
};

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Printed printed = run_printing(c.call);

        Messages messages{};
        // A routine has to reset the count itself: if it appended instead, the cases with no
        // expected message would end at 3 rather than 0.
        messages.count = 3;  // left over from an earlier call
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::string results = c.call(&messages);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(results, printed.results);

        // Being fatal, this stops the loop below from indexing past the end of expected; it also
        // leaves the function, so the remaining cases are not run.
        ASSERT_EQ(messages.count, static_cast<int>(c.expected.size()));
        // The printed text is rebuilt from the record, notices for standard output and the rest
        // for standard error, one newline after each. Equality with the captures then also rules
        // out any extra printed text.
        std::string out;
        std::string err;
        for (int k = 0; k < messages.count; ++k) {
            EXPECT_EQ(messages.items[k], c.expected[k]) << "line " << k;
            (message_is_notice(messages.items[k]) ? out : err) +=
                std::string(message_text(messages.items[k])) + "\n";
        }
        EXPECT_EQ(out, printed.out);
        EXPECT_EQ(err, printed.err);
    }
}

// The state is captured by value because the Call outlives this function's parameter. The results
// start zeroed, so a field the routine leaves alone compares equal in both runs.
Call to_elements(StateVector state) {
    return [state](Messages* messages) {
        OrbitalElements elements{};
        DerivedQuantities derived{};
        state_to_elements(state, 1.0, elements, derived, messages);
        return bytes_of(elements) + bytes_of(derived);
    };
}

// With mu = 1 the conic follows from v^2 against 2 / r: at r = 2 and v = 1 both are 1, a parabola;
// at r = 1, 1.25^2 = 1.5625 is below 2, an ellipse, and 0.25 + 4 + 0.25 = 4.5 is above it, a
// hyperbola.
TEST(RoutineMessages, StateToElements) {
    expect_cases({
        {"parabolic, equatorial, no perigee", to_elements({2.0, 0.0, 0.0, 0.0, 1.0, 0.0}),
         {Message::parabolic_notice, Message::equatorial_notice, Message::perigee_notice}},
        {"equatorial ellipse", to_elements({1.0, 0.0, 0.0, 0.0, 1.25, 0.0}),
         {Message::equatorial_notice, Message::perigee_notice}},
        {"retrograde equatorial", to_elements({1.0, 0.0, 0.0, 0.0, -1.25, 0.0}),
         {Message::atan2_domain, Message::perigee_notice}},
        {"hyperbola leaving periapsis", to_elements({1.0, 0.0, 0.0, 0.5, 2.0, 0.5}),
         {Message::acos_domain, Message::pow_domain}},
        {"general ellipse", to_elements({1.0, 0.5, 0.25, -0.5, 0.5, -0.5}), {}},
    });
}

// The status goes in front of the state's bytes, so a call that returned a different status when
// recording would fail the comparison too.
Call to_state(OrbitalElements elements, double mu, bool degrees) {
    return [=](Messages* messages) {
        StateVector state{};
        const int status = degrees ? elements_to_state_degrees(elements, mu, state, messages)
                                   : elements_to_state(elements, mu, state, messages);
        return std::to_string(status) + bytes_of(state);
    };
}

TEST(RoutineMessages, ElementsToState) {
    const OrbitalElements ellipse{1.5, 0.3, 170.0, 350.0, 15.0, 300.0};
    const OrbitalElements parabola{0.0, 1.0, 10.0, 20.0, 30.0, 40.0};
    // Used in radians: 3e9 exceeds 2^31, about 2.147e9, while the other angles stay far below it,
    // so one cosine and one sine line are expected.
    const OrbitalElements far_node{1.5, 0.3, 10.0, 3e9, 15.0, 300.0};
    // Used in degrees: 2e11 degrees is about 3.49e9 radians, so even the smallest of the three is
    // beyond 2^31 after conversion, and each gives a cosine and a sine line.
    const OrbitalElements far_angles{1.5, 0.3, 2e11, 3e11, 4e11, 300.0};
    expect_cases({
        {"refused, degrees", to_state(parabola, 1.0, true), {Message::not_elliptic_notice}},
        {"refused, radians", to_state(parabola, 1.0, false), {Message::not_elliptic_notice}},
        {"negative mu", to_state(ellipse, -1.0, true),
         {Message::sqrt_domain, Message::sqrt_domain}},
        {"node beyond 2^31 radians", to_state(far_node, 1.0, false),
         {Message::cos_tloss, Message::sin_tloss}},
        // The most lines of any call the library page knows of.
        {"every angle beyond 2^31 radians, negative mu", to_state(far_angles, -1.0, true),
         {Message::sqrt_domain, Message::sqrt_domain, Message::cos_tloss, Message::sin_tloss, Message::cos_tloss,
          Message::sin_tloss, Message::cos_tloss, Message::sin_tloss}},
        {"ellipse", to_state(ellipse, 1.0, true), {}},
    });
}

TEST(RoutineMessages, ConvertAnomaly) {
    const auto convert = [](double x, double e) {
        return [=](Messages* messages) {
            return bytes_of(convert_anomaly(x, e, 1, messages));
        };
    };
    expect_cases({
        {"e = 2", convert(90.0, 2.0), {Message::acos_domain}},
        {"e small", convert(302.4241917, 6.769996759e-05), {}},
    });
}

}  // namespace
}  // namespace twobody
