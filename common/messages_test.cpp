#include "common/messages.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/fault_math.h"
#include "common/message_sink.h"

namespace twobody {
namespace {

// Every line, with the stream it goes to and its exact text, as the
// programs print it when no record is given.
TEST(Messages, EachLinePrintedOnItsStream) {
    struct Case {
        Message m;
        const char* stdout_text;
        const char* stderr_text;
    };
    const Case cases[] = {
        {Message::parabolic_notice, "a is infinite; orbit is parabolic \n", ""},
        {Message::equatorial_notice, "lan is undefined; orbit is equatorial. \n", ""},
        {Message::perigee_notice, "e or node vec is zero; arg of perigee is undefined \n", ""},
        {Message::not_elliptic_notice, "Input orbit is not elliptic. \n", ""},
        {Message::sqrt_domain, "", "sqrt: DOMAIN error\n"},
        {Message::pow_domain, "", "pow: DOMAIN error\n"},
        {Message::acos_domain, "", "acos: DOMAIN error\n"},
        {Message::atan2_domain, "", "atan2: DOMAIN error\n"},
        {Message::sin_tloss, "", "sin: TLOSS error\n"},
        {Message::cos_tloss, "", "cos: TLOSS error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stdout_text[0] != '\0' ? c.stdout_text : c.stderr_text);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        emit_message(c.m);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.stdout_text);
        EXPECT_EQ(err, c.stderr_text);
        EXPECT_EQ(message_is_notice(c.m), c.stdout_text[0] != '\0');
        EXPECT_EQ(std::string(message_text(c.m)) + "\n", out + err);
    }
}

// Within a capture the math functions record their lines in order and print
// nothing; the count starts again at 0; after the capture they print again.
TEST(Messages, CaptureRecordsTheMathFaultsInOrder) {
    Messages messages{};
    messages.count = 7;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        const MessageCapture capture(&messages);
        EXPECT_EQ(checked_sqrt(-1.0), 0.0);
        EXPECT_EQ(checked_acos(2.0), 0.0);
        EXPECT_EQ(checked_sin(1e10), 0.0);
        EXPECT_EQ(checked_atan2(0.0, 0.0), 0.0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(messages.count, 4);
    EXPECT_EQ(messages.items[0], Message::sqrt_domain);
    EXPECT_EQ(messages.items[1], Message::acos_domain);
    EXPECT_EQ(messages.items[2], Message::sin_tloss);
    EXPECT_EQ(messages.items[3], Message::atan2_domain);

    testing::internal::CaptureStderr();
    checked_pow(-1.0, 0.5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "pow: DOMAIN error\n");
    EXPECT_EQ(messages.count, 4);
}

// Lines beyond the capacity are counted, not kept; an inner capture without
// a record leaves the lines with the outer one, an inner one with a record
// takes them until it ends.
TEST(Messages, CapacityAndNesting) {
    Messages outer{};
    Messages inner{};
    testing::internal::CaptureStderr();
    {
        const MessageCapture capture(&outer);
        for (int k = 0; k < messages_capacity + 3; ++k) {
            checked_cos(k % 2 == 0 ? 3e9 : -3e9);
        }
        {
            const MessageCapture pass_through(nullptr);
            checked_sqrt(-2.0);
        }
        {
            const MessageCapture own(&inner);
            checked_acos(-1.5);
        }
        checked_sqrt(-3.0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(outer.count, messages_capacity + 5);
    for (int k = 0; k < messages_capacity; ++k) {
        EXPECT_EQ(outer.items[k], Message::cos_tloss) << k;
    }
    ASSERT_EQ(inner.count, 1);
    EXPECT_EQ(inner.items[0], Message::acos_domain);
}

// Regression: a notice was written as its text and then its line end, and
// notices printed from several threads at once tore (two texts, then two
// line ends). Every line comes out whole, on both streams.
TEST(Messages, LinesFromManyThreadsComeOutWhole) {
    constexpr int threads = 8;
    constexpr int lines = 2000;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        std::vector<std::jthread> printers;
        for (int k = 0; k < threads; ++k) {
            printers.emplace_back([k] {
                const Message m = k % 2 == 0 ? Message::parabolic_notice : Message::sqrt_domain;
                for (int j = 0; j < lines; ++j) {
                    emit_message(k % 4 < 2 ? m : Message::equatorial_notice);
                }
            });
        }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string texts[] = {message_text(Message::parabolic_notice), message_text(Message::equatorial_notice),
                                 message_text(Message::sqrt_domain)};
    int whole = 0;
    for (const std::string& stream : {out, err}) {
        std::istringstream in(stream);
        for (std::string line; std::getline(in, line);) {
            EXPECT_TRUE(line == texts[0] || line == texts[1] || line == texts[2]) << '"' << line << '"';
            whole += 1;
        }
    }
    EXPECT_EQ(whole, threads * lines);
}

}  // namespace
}  // namespace twobody
