#include "common/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace twobody {

int report_error(const char* program, const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    return failure_status;
}

void report_math_fault(const char* function, const char* fault) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", function, fault);
}

void report_line(const char* line) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", line);
}

int finish_output(const char* program) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int reason = errno;
        std::string message = "cannot write the results to standard output";
        if (reason != 0) {
            message += ": ";
            message += std::strerror(reason);
        }
        return report_error(program, message);
    }
    return 0;
}

}  // namespace twobody
