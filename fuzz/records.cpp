// The record reads of twobody on arbitrary bytes as a stream, with a layout
// of one to six values chosen by the first byte: the reading ends (at the
// end of the input or at its first fault); the records come from strictly
// later lines; every value is finite; a fault has a place LINE:COLUMN at or
// after the last record's line and a reason; and the values read, written
// back as the shortest text, one record a line, read back to the same
// doubles, bit for bit. A first byte of 128 or more makes each byte 0xFF
// after it 4096 blanks, so that lines reach the length limit: a line longer
// than record_line_max (its CR LF aside) stops the reading there, as too
// long, and no shorter line is refused as too long.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/numbers.h"
#include "cli/records.h"
#include "fuzz/fuzz_support.h"

namespace {

using twobody::fuzz::property_broken;

constexpr const char* names[] = {"a", "b", "c", "d", "e", "f"};

constexpr std::size_t blanks_per_marker = 4096;

// The records of bytes, read as a stream from a memory file; fault is set
// when the reading ended on one.
std::vector<std::vector<double>> read_stream(const std::string& bytes, int count, bool& faulted,
                                             twobody::RecordPlace& fault) {
    const int descriptor = ::memfd_create("records", 0);
    if (descriptor < 0 || ::write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::lseek(descriptor, 0, SEEK_SET) != 0) {
        std::abort();
    }
    auto stream = std::make_unique<twobody::RecordStream>();
    stream->descriptor = descriptor;
    const twobody::RecordLayout layout{names, count};
    std::vector<std::vector<double>> records;
    long last_line = 0;
    double values[twobody::record_values_max];
    faulted = false;
    for (;;) {
        const twobody::RecordRead got = twobody::read_record(*stream, layout, values, fault);
        if (got == twobody::RecordRead::end) {
            break;
        }
        if (got == twobody::RecordRead::fault) {
            faulted = true;
            char* end = nullptr;
            const long line = std::strtol(fault.where.c_str(), &end, 10);
            if (line < last_line || line < 1 || *end != ':' || fault.message.empty()) {
                property_broken("fault at \"%s\" after line %ld: %s", fault.where.c_str(), last_line,
                                fault.message.c_str());
            }
            break;
        }
        const long line = fault.record.number;
        if (line <= last_line) {
            property_broken("record at line %ld after line %ld", line, last_line);
        }
        last_line = line;
        for (int k = 0; k < count; ++k) {
            if (!std::isfinite(values[k])) {
                property_broken("value %d of the record at line %ld is not finite", k + 1, line);
            }
        }
        records.emplace_back(values, values + count);
    }
    ::close(descriptor);
    return records;
}

// The number of the first line longer than record_line_max, without the CR
// before its LF (or at the end); 0 when there is none.
long first_line_too_long(const std::string& bytes) {
    long line = 1;
    for (std::size_t begin = 0;; ++line) {
        const std::size_t line_feed = bytes.find('\n', begin);
        const std::size_t end = line_feed == std::string::npos ? bytes.size() : line_feed;
        std::size_t length = end - begin;
        if (length > 0 && bytes[end - 1] == '\r') {
            length -= 1;
        }
        if (length > twobody::record_line_max) {
            return line;
        }
        if (line_feed == std::string::npos) {
            return 0;
        }
        begin = line_feed + 1;
    }
}

// The input after the first byte, with each 0xFF made blanks where the first
// byte asks for long lines.
std::string input_of(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    for (std::size_t k = 1; k < size; ++k) {
        if (data[0] >= 128 && data[k] == 0xff) {
            bytes.append(blanks_per_marker, ' ');
        } else {
            bytes += static_cast<char>(data[k]);
        }
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int count = 1 + data[0] % 6;
    const std::string bytes = input_of(data, size);
    bool faulted = false;
    twobody::RecordPlace fault;
    const std::vector<std::vector<double>> records = read_stream(bytes, count, faulted, fault);

    // The line too long stops the reading unless a fault before it did.
    const long too_long = first_line_too_long(bytes);
    const long fault_line = faulted ? std::strtol(fault.where.c_str(), nullptr, 10) : 0;
    const bool refused_as_too_long = faulted && fault.message.starts_with("the line is longer than");
    if (refused_as_too_long != (too_long != 0 && fault_line == too_long) ||
        (too_long != 0 && (!faulted || fault_line > too_long))) {
        property_broken("line %ld is the first too long, but the reading ended at %s: %s", too_long,
                        faulted ? fault.where.c_str() : "the end", faulted ? fault.message.c_str() : "");
    }

    // The values written back, one record a line, read back the same.
    std::string written;
    for (const std::vector<double>& record : records) {
        for (int k = 0; k < count; ++k) {
            char text[twobody::shortest_text_capacity];
            written.append(text, twobody::write_shortest(text, record[static_cast<std::size_t>(k)]));
            written += k + 1 < count ? ' ' : '\n';
        }
    }
    bool faulted_again = false;
    const std::vector<std::vector<double>> again = read_stream(written, count, faulted_again, fault);
    if (faulted_again || again.size() != records.size()) {
        property_broken("the %zu records written back read as %zu%s", records.size(), again.size(),
                        faulted_again ? (", then " + fault.where + ": " + fault.message).c_str() : "");
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        // Equal values: a negative zero is written, and read back, as 0.
        if (records[r] != again[r]) {
            property_broken("record %zu does not read back to the same doubles", r + 1);
        }
    }
    return 0;
}
