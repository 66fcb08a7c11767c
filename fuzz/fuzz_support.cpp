/*
 * Fuzz targets decode raw input through the take functions, which advance the caller's Bytes
 * cursor, so call order decides which bytes each value gets. Failures go to a stream that
 * LLVMFuzzerInitialize opens at start and property_broken uses later.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cfenv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace twobody::fuzz {

namespace {

// A copy of standard error made before libFuzzer closes it.
FILE* report_stream = nullptr;

}  // namespace

void property_broken(const char* format, ...) {
    FILE* out = report_stream != nullptr ? report_stream : stderr;
    std::fputs("property broken: ", out);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(out, format, arguments);
    va_end(arguments);
    std::fputc('\n', out);
    // abort need not flush stdio buffers, so the message could be lost without this.
    std::fflush(out);
    std::abort();
}

bool take_finite(Bytes& bytes, double& value) {
    if (bytes.size < sizeof value) {
        return false;
    }
    std::memcpy(&value, bytes.data, sizeof value);
    bytes.data += sizeof value;
    bytes.size -= sizeof value;
    // A NaN or infinity is refused only after its eight bytes are consumed and stored.
    return std::isfinite(value);
}

bool take_finite_values(Bytes& bytes, std::initializer_list<double*> values) {
    for (double* value : values) {
        if (!take_finite(bytes, *value)) {
            return false;
        }
    }
    return true;
}

bool take_finite_values(Bytes& bytes, std::span<double> values) {
    for (double& value : values) {
        if (!take_finite(bytes, value)) {
            return false;
        }
    }
    return true;
}

std::uint8_t take_byte(Bytes& bytes) {
    if (bytes.size == 0) {
        return 0;
    }
    const std::uint8_t byte = bytes.data[0];
    bytes.data += 1;
    bytes.size -= 1;
    return byte;
}

double folded(double x, int lowest, int span) {
    int exponent = 0;
    const double mantissa = std::frexp(x, &exponent);
    // % keeps a negative exponent's sign, hence the added span: 0.1 is 0.8 * 2^-3; with lowest -10
    // and span 20, -3 becomes 17, then 7, giving 102.4.
    const int folded_exponent = ((exponent % span) + span) % span + lowest;
    return std::ldexp(mantissa, folded_exponent);
}

int arithmetic_flags() {
    return std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
}

}  // namespace twobody::fuzz

// libFuzzer calls this before it applies -close_fd_mask.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const int descriptor = ::dup(2);
    if (descriptor >= 0) {
        // If fdopen fails, the null makes property_broken fall back to stderr.
        twobody::fuzz::report_stream = ::fdopen(descriptor, "w");
    }
    return 0;
}
