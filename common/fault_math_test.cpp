/*
 * Checks the math wrappers through tables of cases. Each row holds a call, the value expected and
 * the exact text expected on standard error; expect_cases runs the rows in turn and compares
 * value, text and exception flags. The rows sit on both sides of the domain limits, so moving a
 * limit or turning a strict comparison into a loose one makes a row fail.
 */
#include "common/fault_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/records.h"

namespace twobody {
namespace {

// Underflow and inexact are left out because valid calls may raise them: (-0.5)^(2^63) underflows
// to 0.
constexpr int arithmetic_flags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;
constexpr double ulp_of_one = DBL_EPSILON;

// One call, the value it gives and the line it writes on standard error.
struct MathCase {
    const char* what;
    // Deferred as a callable so that the call runs inside expect_cases, after the flags are
    // cleared and the capture has begun.
    std::function<double()> call;
    double value;
    // Includes the line end; empty means the call must write nothing.
    std::string line;
};

// The wrappers live in another translation unit, so no call is folded away
// at compile time. Runs each case with the exception flags cleared, and checks its value
// bit for bit, its line, and that it leaves no arithmetic fault raised.
void expect_cases(const std::vector<MathCase>& cases) {
    for (const MathCase& c : cases) {
        // Adds the row's name to any failure, since the rows share the same assertions.
        SCOPED_TRACE(c.what);
        std::feclearexcept(FE_ALL_EXCEPT);
        testing::internal::CaptureStderr();
        const double value = c.call();
        // Read straight after the call, before collecting the captured text, whose file work could
        // disturb the flags.
        const int raised = std::fetestexcept(arithmetic_flags);
        const std::string line = testing::internal::GetCapturedStderr();
        // Comparing bits tells -0 from +0, which == would not: sqrt(-0) must give -0, while a
        // fault must give +0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value))
            << value << " instead of " << c.value;
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(raised, 0);
    }
}

const std::string domain_sqrt = "sqrt: DOMAIN error\n";
const std::string domain_pow = "pow: DOMAIN error\n";
const std::string domain_acos = "acos: DOMAIN error\n";
const std::string domain_atan2 = "atan2: DOMAIN error\n";

// The overflow rows fix the sign of the clamped result: -2 to the even power 2^63 gives +DBL_MAX,
// -10 to the odd power 401 gives -DBL_MAX. 2^63 is also below the 2^64 limit, so a negative base
// is still accepted there, whereas 2^64 itself is refused.
TEST(FaultMath, SqrtAndPow) {
    expect_cases({
        {"sqrt(-1)", [] { return checked_sqrt(-1.0); }, 0.0, domain_sqrt},
        {"sqrt of a tiny negative", [] { return checked_sqrt(-1e-300); }, 0.0, domain_sqrt},
        {"sqrt(-0) is not below zero", [] { return checked_sqrt(-0.0); }, -0.0, ""},
        {"sqrt(2)", [] { return checked_sqrt(2.0); }, 1.4142135623730951, ""},
        {"pow(-8, 1/3)", [] { return checked_pow(-8.0, 1.0 / 3.0); }, 0.0, domain_pow},
        {"pow(-2, 2^64)", [] { return checked_pow(-2.0, 0x1p64); }, 0.0, domain_pow},
        {"pow(-2, -2^64)", [] { return checked_pow(-2.0, -0x1p64); }, 0.0, domain_pow},
        {"pow(-2, 3)", [] { return checked_pow(-2.0, 3.0); }, -8.0, ""},
        {"pow(-0.5, 2^63) underflows to 0", [] { return checked_pow(-0.5, 0x1p63); }, 0.0, ""},
        {"pow(0, 0)", [] { return checked_pow(0.0, 0.0); }, 0.0, domain_pow},
        {"pow(-0, 0)", [] { return checked_pow(-0.0, 0.0); }, 0.0, domain_pow},
        {"pow(0, -1)", [] { return checked_pow(0.0, -1.0); }, 0.0, domain_pow},
        {"pow(0, 2)", [] { return checked_pow(0.0, 2.0); }, 0.0, ""},
        {"pow(10, 400) overflows", [] { return checked_pow(10.0, 400.0); }, DBL_MAX, ""},
        {"pow(-2, 2^63) overflows", [] { return checked_pow(-2.0, 0x1p63); }, DBL_MAX, ""},
        // The largest double with the sign of the result that overflowed.
        {"pow(-10, 401) overflows", [] { return checked_pow(-10.0, 401.0); }, -DBL_MAX, ""},
        {"pow(2, 0.5)", [] { return checked_pow(2.0, 0.5); }, 1.4142135623730951, ""},
    });
}

// The limits themselves are accepted and the next double beyond is refused: acos(1) is computed
// but 1 + 2^-52 faults, and sin(2^31) is computed but its upper neighbour faults. For atan2,
// DBL_MIN in both arguments is already enough, giving 3 pi / 4 for (DBL_MIN, -DBL_MIN). The
// remainder keeps the sign of x: -7 = -2 * 3 - 1, hence -1.
TEST(FaultMath, AcosAtan2SinCosFmod) {
    expect_cases({
        {"acos one unit above 1", [] { return checked_acos(1.0000000000000002); }, 0.0, domain_acos},
        {"acos one unit below -1", [] { return checked_acos(std::nextafter(-1.0, -2.0)); }, 0.0, domain_acos},
        {"acos(2)", [] { return checked_acos(2.0); }, 0.0, domain_acos},
        {"acos(1)", [] { return checked_acos(1.0); }, 0.0, ""},
        {"acos(-1)", [] { return checked_acos(-1.0); }, pi, ""},
        {"atan2(0, 0)", [] { return checked_atan2(0.0, 0.0); }, 0.0, domain_atan2},
        {"atan2(-0, -0)", [] { return checked_atan2(-0.0, -0.0); }, 0.0, domain_atan2},
        {"atan2 of subnormals", [] { return checked_atan2(1e-310, -4.9e-324); }, 0.0, domain_atan2},
        {"atan2 of the smallest normals", [] { return checked_atan2(DBL_MIN, -DBL_MIN); }, 2.356194490192345, ""},
        {"atan2(0, -1)", [] { return checked_atan2(0.0, -1.0); }, pi, ""},
        {"sin(2^31) is computed", [] { return checked_sin(0x1p31); }, std::sin(0x1p31), ""},
        {"sin just above 2^31", [] { return checked_sin(std::nextafter(0x1p31, 0x1p32)); }, 0.0,
         "sin: TLOSS error\n"},
        {"sin(inf)", [] { return checked_sin(INFINITY); }, 0.0, "sin: TLOSS error\n"},
        {"cos(-3e9)", [] { return checked_cos(-3e9); }, 0.0, "cos: TLOSS error\n"},
        {"cos(-2^31) is computed", [] { return checked_cos(-0x1p31); }, std::cos(0x1p31), ""},
        {"fmod(5, 0)", [] { return checked_fmod(5.0, 0.0); }, 0.0, ""},
        {"fmod(5, -0)", [] { return checked_fmod(5.0, -0.0); }, 0.0, ""},
        {"fmod(-7, 3)", [] { return checked_fmod(-7.0, 3.0); }, -1.0, ""},
    });
}

}  // namespace
}  // namespace twobody
