#include "common/arithmetic_faults.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <string>

#include "common/report.h"

namespace twobody {
namespace {

// Operands pass through volatile variables so that the faults happen at run
// time, between the clear and the test.
volatile double zero = 0.0;
volatile double one = 1.0;
volatile double largest = DBL_MAX;
volatile double smallest_normal = DBL_MIN;
volatile double result = 0.0;
// Long double arithmetic runs in the x87 unit on x86-64, whose flags are
// apart from those of the SSE unit.
volatile long double long_zero = 0.0L;
volatile long double long_largest = LDBL_MAX;
volatile long double long_result = 0.0L;

struct FaultCase {
    const char* what;
    void (*operation)();
    const char* words;   // nullptr: no fault
};

TEST(ArithmeticFaults, EachKindIsCaughtAndNamed) {
    const FaultCase cases[] = {
        {"1 / 0", [] { result = one / zero; }, "a division by zero"},
        {"0 / 0", [] { result = zero / zero; }, "an invalid operation (such as zero divided by zero)"},
        {"largest double times 2", [] { result = largest * 2.0; }, "a result beyond the largest double"},
        {"long double 1 / 0", [] { long_result = 1.0L / long_zero; }, "a division by zero"},
        {"largest long double times 2", [] { long_result = long_largest * 2.0L; },
         "a result beyond the largest double"},
        {"underflow is no fault", [] { result = smallest_normal * smallest_normal; }, nullptr},
        {"plain arithmetic", [] { result = one / 3.0; }, nullptr},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        result = 0.0;
        // Faults left over from before, in both units, which the clear removes.
        result = one / zero;
        long_result = long_largest * 2.0L;
        clear_arithmetic_faults();
        EXPECT_EQ(raised_arithmetic_faults(), 0) << "cleared";
        c.operation();
        const int faults = raised_arithmetic_faults();
        if (c.words == nullptr) {
            EXPECT_EQ(faults, 0);
        } else {
            ASSERT_NE(faults, 0);
            EXPECT_STREQ(describe_arithmetic_faults(faults), c.words);
        }
    }
}

// A clear that keeps some flags keeps them in whichever unit raised them and
// clears the rest in both.
TEST(ArithmeticFaults, AClearKeepsWhatItIsTold) {
    struct KeepCase {
        const char* what;
        void (*operations)();
        int kept;
        int left;
    };
    const KeepCase cases[] = {
        {"kept in SSE, others in both units",
         [] {
             result = one / zero;
             result = zero / zero;
             long_result = long_largest * 2.0L;
         },
         FE_DIVBYZERO, FE_DIVBYZERO},
        {"kept in x87, another in SSE",
         [] {
             long_result = 1.0L / long_zero;
             result = largest * 2.0;
         },
         FE_DIVBYZERO | FE_INVALID, FE_DIVBYZERO},
        {"nothing kept", [] { result = one / zero; }, 0, 0},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.what);
        clear_arithmetic_faults();
        c.operations();
        clear_arithmetic_faults_except(c.kept);
        EXPECT_EQ(raised_arithmetic_faults(), c.left);
    }
    clear_arithmetic_faults();
}

TEST(ArithmeticFaults, TheFirstCauseIsNamed) {
    EXPECT_STREQ(describe_arithmetic_faults(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), "a division by zero");
    EXPECT_STREQ(describe_arithmetic_faults(FE_OVERFLOW | FE_INVALID), "a result beyond the largest double");
}

TEST(ArithmeticFaults, ReportIsOneLineAndFails) {
    testing::internal::CaptureStderr();
    const int status = report_arithmetic_fault("propagate", "the state at t = 1576.780105", FE_DIVBYZERO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "propagate: cannot compute the state at t = 1576.780105: a division by zero\n");
    EXPECT_EQ(status, failure_status);
    EXPECT_EQ(failure_status, 1);
}

}  // namespace
}  // namespace twobody
