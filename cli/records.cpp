#include "cli/records.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/numbers.h"
#include "common/real_reader.h"
#include "common/open_file.h"
#include "common/report.h"

namespace twobody {

namespace {

// A field of a line: where it starts and how long it is.
struct Field {
    std::size_t begin;
    std::size_t length;
};

// The fields of one line; count may exceed the fields kept, which are
// at most capacity.
struct LineFields {
    Field items[header_fields_max + 1];
    int count;
    std::size_t content_end;  // where the content ends: the line's end or a "#"
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool ends_field(char c) {
    return is_blank(c) || c == ',' || c == '#';
}

std::size_t skip_blanks(std::string_view line, std::size_t k) {
    while (k < line.size() && is_blank(line[k])) {
        ++k;
    }
    return k;
}

// Splits a line into its fields, keeping at most capacity of them.
void split_fields(std::string_view line, int capacity, LineFields& fields) {
    fields.count = 0;
    std::size_t k = skip_blanks(line, 0);
    fields.content_end = k;
    if (k == line.size() || line[k] == '#') {
        return;
    }
    for (;;) {
        const std::size_t begin = k;
        while (k < line.size() && !ends_field(line[k])) {
            ++k;
        }
        if (fields.count < capacity) {
            fields.items[fields.count] = Field{begin, k - begin};
        }
        fields.count += 1;
        fields.content_end = k;
        k = skip_blanks(line, k);
        if (k < line.size() && line[k] == ',') {
            k = skip_blanks(line, k + 1);
            continue;  // a field follows a comma, empty or not
        }
        if (k == line.size() || line[k] == '#') {
            return;
        }
    }
}

bool is_printable(char c) {
    return c > 0x20 && c < 0x7f;
}

// The code point of the UTF-8 sequence at the front of text, or -1 where
// none begins there (a stray or cut byte, an overlong or surrogate form).
long utf8_code_point(std::string_view text) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3
                               : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
    if (length == 0 || length > text.size()) {
        return -1;
    }
    long code = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xc0) != 0x80) {
            return -1;
        }
        code = (code << 6) | (byte(k) & 0x3f);
    }
    const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || (code >= 0xd800 && code < 0xe000) || code > 0x10ffff) {
        return -1;
    }
    return code;
}

// A character that cannot be shown in quotes, by its code ("U+0000",
// "U+00A0"), or the byte where no UTF-8 character begins ("the byte 0xC3").
std::string describe_character(std::string_view text) {
    char name[24];
    const long code = utf8_code_point(text);
    if (code < 0) {
        std::snprintf(name, sizeof name, "the byte 0x%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(text.front())));
    } else {
        std::snprintf(name, sizeof name, "U+%04lX", code);
    }
    return name;
}

// What stands where a number was due: the field's printable text and the
// first character in it that cannot be shown, or what ends an empty field.
std::string describe_found(std::string_view line, std::size_t begin, std::size_t length) {
    if (length == 0) {
        if (begin < line.size() && line[begin] == ',') {
            return "\",\"";
        }
        return "the end of the line";
    }
    const std::string_view text = line.substr(begin, length);
    std::size_t shown = 0;
    while (shown < text.size() && is_printable(text[shown])) {
        ++shown;
    }
    if (shown == text.size()) {
        return quoted_text(text);
    }
    const std::string character = describe_character(text.substr(shown));
    return shown == 0 ? character : quoted_text(text.substr(0, shown)) + " followed by " + character;
}

// Whether the field at index is an empty one after a last comma.
bool is_trailing_separator(const LineFields& fields, int index) {
    return index == fields.count - 1 && fields.items[index].length == 0;
}

// The column of the comma in front of an empty field at begin.
std::size_t separator_column(std::string_view line, std::size_t begin) {
    std::size_t k = begin;
    while (k > 0 && line[k - 1] != ',') {
        --k;
    }
    return k;  // the comma is at k - 1, which is column k
}

std::string place(const RecordStream& stream, long line, std::size_t column) {
    std::string where = stream.name.empty() ? std::string() : stream.name + ":";
    where += std::to_string(line);
    where += ':';
    where += std::to_string(column);
    return where;
}

// "field 3 of 6 (rz)"
std::string field_label(int index, int count, const char* name) {
    return "field " + std::to_string(index + 1) + " of " + std::to_string(count) + " (" + name + ")";
}

std::string layout_names(const RecordLayout& layout) {
    std::string names;
    for (int k = 0; k < layout.count; ++k) {
        const bool optional = k >= layout.count - layout.optional;
        names += k == 0 ? "" : " ";
        names += optional ? "[" : "";
        names += layout.names[k];
        names += optional ? "]" : "";
    }
    return names;
}

// Reads one field as the value of a record; false with the reason set.
bool read_field(std::string_view text, std::string_view line, std::size_t begin, double& value,
                std::string& reason) {
    switch (read_number(text, value)) {
    case NumberRead::ok:
        return true;
    case NumberRead::not_a_number:
        reason = "expected a number, found " + describe_found(line, begin, text.size());
        return false;
    case NumberRead::out_of_range:
        reason = quoted_text(text) + " is beyond the range of doubles";
        return false;
    }
    return false;
}

RecordRead line_too_long(const RecordStream& stream, RecordPlace& fault) {
    fault.where = place(stream, stream.line + 1, 1);
    fault.message = "the line is longer than " + std::to_string(record_line_max) + " bytes";
    return RecordRead::fault;
}

// Whether a read of the stream's input would give bytes, or its end, at once.
bool input_ready(const RecordStream& stream) {
    pollfd ready{stream.descriptor, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

// Takes the next line of the input, without its line end (LF, or CR LF).
// Returns end when none is left, fault for a line too long or a failed read,
// pending when the line is not yet in the buffer and the read may not wait.
RecordRead next_line(RecordStream& stream, std::string_view& line, RecordPlace& fault,
                     InputWait wait) {
    std::size_t scanned = stream.begin;
    for (;;) {
        const char* newline = static_cast<const char*>(
            std::memchr(stream.buffer + scanned, '\n', stream.end - scanned));
        if (newline != nullptr || (stream.at_end && stream.begin < stream.end)) {
            const std::size_t stop =
                newline != nullptr ? static_cast<std::size_t>(newline - stream.buffer) : stream.end;
            std::size_t length = stop - stream.begin;
            if (length > 0 && stream.buffer[stream.begin + length - 1] == '\r') {
                length -= 1;
            }
            if (length > record_line_max) {
                return line_too_long(stream, fault);
            }
            line = std::string_view(stream.buffer + stream.begin, length);
            stream.begin = newline != nullptr ? stop + 1 : stop;
            stream.line += 1;
            return RecordRead::record;
        }
        if (stream.at_end) {
            return RecordRead::end;
        }
        if (wait == InputWait::no_wait || (wait == InputWait::if_ready && !input_ready(stream))) {
            return RecordRead::pending;
        }
        // No whole line in the buffer: move what is left to the front and read on.
        scanned = stream.end;
        if (stream.begin > 0) {
            std::memmove(stream.buffer, stream.buffer + stream.begin, stream.end - stream.begin);
            scanned -= stream.begin;
            stream.end -= stream.begin;
            stream.begin = 0;
        }
        if (stream.end == sizeof stream.buffer) {
            return line_too_long(stream, fault);
        }
        if (wait == InputWait::may_wait) {
            flush_output();
        }
        const ssize_t got = ::read(stream.descriptor, stream.buffer + stream.end,
                                   sizeof stream.buffer - stream.end);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            stream.system_error = errno;
            fault.where = place(stream, stream.line + 1, 1);
            fault.message = std::string("cannot read the input: ") + std::strerror(errno);
            return RecordRead::fault;
        }
        if (got == 0) {
            stream.at_end = true;
        }
        stream.end += static_cast<std::size_t>(got);
    }
}

// The name a header field gives its column: the field without the double
// quotes a spreadsheet may put around it.
std::string_view column_name(std::string_view field) {
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        return field.substr(1, field.size() - 2);
    }
    return field;
}

// Whether a column name is the name of a value, in any case ("RX", "Rx").
bool names_value(std::string_view name, std::string_view value_name) {
    return name.size() == value_name.size() &&
           std::equal(name.begin(), name.end(), value_name.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

constexpr std::size_t header_text_limit = 72;  // characters of a header shown

// The header as read, for an error about it: its content in quotes, up to
// a character that cannot be shown, which is then named.
std::string describe_header(std::string_view line, const LineFields& fields) {
    const std::string_view content = line.substr(0, fields.content_end);
    std::size_t shown = 0;
    while (shown < content.size() && (is_printable(content[shown]) || is_blank(content[shown]))) {
        ++shown;
    }
    const std::string text = shown > header_text_limit
                                 ? '"' + std::string(content.substr(0, header_text_limit)) + "...\""
                                 : '"' + std::string(content.substr(0, shown)) + '"';
    return shown < content.size() && shown <= header_text_limit
               ? text + " followed by " + describe_character(content.substr(shown))
               : text;
}

// The name of the value v of layout, a header extra after its count.
const char* value_name(const RecordLayout& layout, int v) {
    return v < layout.count ? layout.names[v] : layout.header_extras[v - layout.count];
}

// Takes a header line: finds the column of each value of the layout and of
// its header extras, by its name unquoted and in any case.
bool take_header(RecordStream& stream, std::string_view line, const LineFields& fields,
                 const RecordLayout& layout, RecordPlace& fault) {
    if (fields.count > header_fields_max) {
        fault.where = place(stream, stream.line, 1);
        fault.message = "the header names more than " + std::to_string(header_fields_max) + " columns";
        return false;
    }
    for (int v = 0; v < layout.count + layout.header_extra_count; ++v) {
        int found = -1;
        for (int f = 0; f < fields.count; ++f) {
            const Field field = fields.items[f];
            if (!names_value(column_name(line.substr(field.begin, field.length)), value_name(layout, v))) {
                continue;
            }
            if (found >= 0) {
                fault.where = place(stream, stream.line, field.begin + 1);
                fault.message = std::string("the header names the column \"") + value_name(layout, v) + "\" twice";
                return false;
            }
            found = f;
        }
        if (found < 0 && v >= layout.count - layout.optional) {
            stream.field_of[v] = -1;
            continue;
        }
        if (found < 0) {
            fault.where = place(stream, stream.line, 1);
            fault.message = std::string("the header has no column \"") + layout.names[v] +
                            "\" (the records need " + layout_names(layout) + "): it reads " +
                            describe_header(line, fields);
            return false;
        }
        stream.field_of[v] = found;
    }
    stream.header_fields = fields.count;
    return true;
}

bool begins_as_number(char c) {
    return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
}

// Reads the values of a record line without a header: exactly the layout's
// values, in order.
bool take_plain_record(const RecordStream& stream, long number, std::string_view line, const LineFields& fields,
                       const RecordLayout& layout, double* values, RecordPlace& fault) {
    for (int v = 0; v < layout.count; ++v) {
        if (v >= fields.count && v >= layout.count - layout.optional) {
            break;
        }
        if (v >= fields.count) {
            fault.where = place(stream, number, fields.content_end + 1);
            fault.message = field_label(v, layout.count, layout.names[v]) +
                            ": expected a number, found the end of the line";
            return false;
        }
        const Field field = fields.items[v];
        std::string reason;
        if (!read_field(line.substr(field.begin, field.length), line, field.begin, values[v], reason)) {
            fault.where = place(stream, number, field.begin + 1);
            fault.message = field_label(v, layout.count, layout.names[v]) + ": " + reason;
            return false;
        }
    }
    if (fields.count > layout.count) {
        const Field extra = fields.items[layout.count];
        const bool trailing = is_trailing_separator(fields, layout.count);
        fault.where = place(stream, number, trailing ? separator_column(line, extra.begin) : extra.begin + 1);
        fault.message = "expected the end of the line after " + std::to_string(layout.count) +
                        " numbers (" + layout_names(layout) + "), found " +
                        (trailing ? std::string("a trailing \",\"") : describe_found(line, extra.begin, extra.length));
        return false;
    }
    return true;
}

// The quick read of a record line without a header that holds all the
// layout's values, each a number whose text ends where its field does, and
// nothing else but a comment: true with values set. False for any other
// line, which take_plain_record then reads (and describes, when it is bad).
// A function of its own, so that the numbers' reads keep what they hold in
// registers.
[[gnu::noinline]] bool take_plain_numbers(std::string_view line, const RecordLayout& layout, double* values) {
    const char* p = line.data();
    const char* const end = p + line.size();
    const auto skip_blanks = [end](const char* q) {
        while (q != end && is_blank(*q)) {
            ++q;
        }
        return q;
    };
    p = skip_blanks(p);
    for (int v = 0; v < layout.count; ++v) {
        if (v > 0) {
            // Blanks, a comma with any blanks around it, or both.
            const char* q = skip_blanks(p);
            if (q != end && *q == ',') {
                q = skip_blanks(q + 1);
            } else if (q == p) {
                return false;
            }
            p = q;
        }
        RealValue result = RealValue::ok;
        const char* const stop = read_real(p, end, values[v], result);
        if (stop == nullptr || result != RealValue::ok || (stop != end && !ends_field(*stop))) {
            return false;
        }
        p = stop;
    }
    p = skip_blanks(p);
    return p == end || *p == '#';
}

// Reads the values of a record line from the columns the header named.
bool take_header_record(const RecordStream& stream, long number, std::string_view line, const LineFields& fields,
                        const RecordLayout& layout, double* values, RecordPlace& fault) {
    if (fields.count != stream.header_fields) {
        const bool fewer = fields.count < stream.header_fields;
        const bool trailing = !fewer && is_trailing_separator(fields, stream.header_fields);
        const std::size_t column = fewer      ? fields.content_end + 1
                                   : trailing ? separator_column(line, fields.items[stream.header_fields].begin)
                                              : fields.items[stream.header_fields].begin + 1;
        fault.where = place(stream, number, column);
        fault.message = "expected " + std::to_string(stream.header_fields) +
                        " fields as the header names, found " +
                        (fewer ? std::to_string(fields.count) : trailing ? std::string("a trailing \",\"") : std::string("more"));
        return false;
    }
    for (int v = 0; v < layout.count + layout.header_extra_count; ++v) {
        if (stream.field_of[v] < 0) {
            continue;  // an optional column the header does not name
        }
        const Field field = fields.items[stream.field_of[v]];
        std::string reason;
        if (!read_field(line.substr(field.begin, field.length), line, field.begin, values[v], reason)) {
            fault.where = place(stream, number, field.begin + 1);
            fault.message = field_label(stream.field_of[v], stream.header_fields, value_name(layout, v)) +
                            ": " + reason;
            return false;
        }
    }
    return true;
}

}  // namespace

std::string record_place_text(const RecordLabel& label) {
    if (label.file == nullptr) {
        return label.number == 0 ? std::string() : "argument " + std::to_string(label.number);
    }
    return label.file->empty() ? std::to_string(label.number) : *label.file + ":" + std::to_string(label.number);
}

void open_standard_input(RecordStream& stream) {
    stream.descriptor = 0;
    stream.name.clear();
}

bool open_record_file(RecordStream& stream, const std::string& path) {
    const int descriptor = open_for_reading(path);
    if (descriptor < 0) {
        return false;
    }
    stream.descriptor = descriptor;
    stream.name = path;
    return true;
}

void close_record_stream(RecordStream& stream) {
    if (stream.descriptor > 0) {
        ::close(stream.descriptor);
        stream.descriptor = -1;
    }
}

RecordRead next_record_line(RecordStream& stream, const RecordLayout& layout, std::string_view& line,
                            RecordPlace& fault, InputWait wait) {
    for (;;) {
        const RecordRead got = next_line(stream, line, fault, wait);
        if (got != RecordRead::record) {
            fault.ends_stream = got == RecordRead::fault;
            return got;
        }
        // A byte-order mark before the first line, as spreadsheets write
        // one, is passed over.
        constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
        if (stream.line == 1 && line.starts_with(byte_order_mark)) {
            line.remove_prefix(byte_order_mark.size());
        }
        if (stream.content_seen) {
            return RecordRead::record;
        }
        // The first line with content: a header, taken here, or a record.
        LineFields fields;
        split_fields(line, header_fields_max + 1, fields);
        if (fields.count == 0) {
            continue;
        }
        stream.content_seen = true;
        const Field first = fields.items[0];
        if (first.length == 0 || begins_as_number(line[first.begin])) {
            return RecordRead::record;
        }
        if (!take_header(stream, line, fields, layout, fault)) {
            fault.ends_stream = true;
            return RecordRead::fault;
        }
    }
}

RecordRead read_record_line(const RecordStream& stream, long number, std::string_view line,
                            const RecordLayout& layout, double* values, RecordPlace& fault) {
    if (stream.header_fields == 0 && take_plain_numbers(line, layout, values)) {
        fault.record = RecordLabel{&stream.name, number};
        return RecordRead::record;
    }
    // A header keeps all its columns; a plain record one more than it
    // needs, to see that there are too many.
    LineFields fields;
    split_fields(line, stream.header_fields > 0 ? header_fields_max + 1 : layout.count + 1, fields);
    if (fields.count == 0) {
        return RecordRead::end;
    }
    const bool taken = stream.header_fields > 0
                           ? take_header_record(stream, number, line, fields, layout, values, fault)
                           : take_plain_record(stream, number, line, fields, layout, values, fault);
    if (!taken) {
        fault.ends_stream = false;
        return RecordRead::fault;
    }
    fault.record = RecordLabel{&stream.name, number};
    return RecordRead::record;
}

RecordRead read_record(RecordStream& stream, const RecordLayout& layout, double* values,
                       RecordPlace& fault, InputWait wait) {
    for (;;) {
        std::string_view line;
        const RecordRead got = next_record_line(stream, layout, line, fault, wait);
        if (got != RecordRead::record) {
            return got;
        }
        const RecordRead taken = read_record_line(stream, stream.line, line, layout, values, fault);
        if (taken != RecordRead::end) {
            return taken;
        }
    }
}

bool read_argument_record(std::span<const std::string> arguments, const RecordLayout& layout,
                          double* values, RecordPlace& fault) {
    const int given = static_cast<int>(arguments.size());
    if (given > layout.count || given < layout.count - layout.optional) {
        const std::string counts = layout.optional == 0
                                       ? std::to_string(layout.count)
                                       : std::to_string(layout.count - layout.optional) + " to " +
                                             std::to_string(layout.count);
        fault.where = "arguments";
        fault.message = "expected " + counts + " numbers (" + layout_names(layout) + "), found " +
                        std::to_string(arguments.size());
        return false;
    }
    for (int v = 0; v < given; ++v) {
        const std::string& text = arguments[static_cast<std::size_t>(v)];
        std::string reason;
        if (!read_field(text, text, 0, values[v], reason)) {
            fault.where = "argument " + std::to_string(v + 1) + " (" + layout.names[v] + ")";
            fault.message = reason;
            return false;
        }
    }
    return true;
}

}  // namespace twobody
