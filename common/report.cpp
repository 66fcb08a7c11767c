/*
 * Latches the first standard output failure in two atomics that all threads share, and writes
 * error lines to standard error. Both line writers go through flush_output, which checks the
 * stream's error flag, so reporting some other error can also record an output failure.
 */
#include "common/report.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace twobody {

namespace {

// The first failure of a write to standard output, once seen (on any
// thread: the library's routines print from the caller's threads).
std::atomic<bool> output_failure_seen{false};
std::atomic<int> output_failure_reason{0};

}  // namespace

void flush_output() {
    std::fflush(stdout);
    output_failed();
}

bool output_failed() {
    if (!output_failure_seen.load() && std::ferror(stdout)) {
        // Stored before the flag, so that a thread that finds the flag true also finds the reason.
        output_failure_reason.store(errno);
        output_failure_seen.store(true);
    }
    return output_failure_seen.load();
}

int report_output_failure(const char* program) {
    std::string message = "cannot write the results to standard output";
    const int reason = output_failure_reason.load();
    if (reason != 0) {
        message += ": ";
        message += std::strerror(reason);
    }
    return report_error(program, message);
}

std::string quoted_text(std::string_view text) {
    // 24 characters are shown whole; of 25, the first 24 and "...".
    if (text.size() <= shown_text_limit) {
        return '"' + std::string(text) + '"';
    }
    return '"' + std::string(text.substr(0, shown_text_limit)) + "...\"";
}

int report_error(const char* program, const std::string& message) {
    flush_output();
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    return failure_status;
}

void report_line(const char* line) {
    flush_output();
    std::fprintf(stderr, "%s\n", line);
}

int finish_output(const char* program) {
    // Keeps a stale errno from an unrelated call from being reported as the reason when the error
    // flag was already set and this flush sets none.
    errno = 0;
    flush_output();
    if (output_failed()) {
        return report_output_failure(program);
    }
    return 0;
}

}  // namespace twobody
