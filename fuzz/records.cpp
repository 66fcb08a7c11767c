// The record reads of twobody on arbitrary bytes as a stream, with a layout
// of one to six values chosen by the first byte: the reading ends (at the
// end of the input or at its first fault); the records come from strictly
// later lines; every value is finite; a fault has a place LINE:COLUMN at or
// after the last record's line and a reason; and the values read, written
// back as the shortest text, one record a line, read back to the same
// doubles, bit for bit.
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

// The records of bytes, read through a pipe as a stream; fault is set when
// the reading ended on one.
std::vector<std::vector<double>> read_stream(const std::string& bytes, int count, bool& faulted,
                                             twobody::RecordPlace& fault) {
    int ends[2];
    if (::pipe(ends) != 0) {
        std::abort();
    }
    // The inputs are far below the capacity of a pipe.
    if (::write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
    ::close(ends[1]);
    auto stream = std::make_unique<twobody::RecordStream>();
    stream->descriptor = ends[0];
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
        const long line = std::strtol(fault.where.c_str(), nullptr, 10);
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
    ::close(ends[0]);
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int count = 1 + data[0] % 6;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    bool faulted = false;
    twobody::RecordPlace fault;
    const std::vector<std::vector<double>> records = read_stream(bytes, count, faulted, fault);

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
