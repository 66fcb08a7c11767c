#include "cli/output.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/numbers.h"
#include "common/real_field.h"
#include "common/report.h"

namespace twobody {

namespace {

constexpr const char* program = "twobody";

// Room for a csv or jsonl row: the names and numbers of the widest layout
// and a full notices record, with margin.
constexpr std::size_t row_capacity = 2048;

// Where this thread's output goes: the capture of an OutputCapture, or (null)
// the standard streams.
thread_local CapturedOutput* capture = nullptr;

// The bytes the capture took last end its last piece, or begin a piece of
// their own when that piece is for the other stream.
void note_piece(bool to_error) {
    if (!capture->pieces.empty() && capture->pieces.back().to_error == to_error) {
        capture->pieces.back().end = capture->text.size();
    } else {
        capture->pieces.push_back(CapturedOutput::Piece{capture->text.size(), to_error});
    }
}

// Writes the bytes to standard output or standard error, or into the
// capture.
void emit(const char* bytes, std::size_t length, bool to_error) {
    if (capture == nullptr) {
        if (to_error) {
            flush_output();
        }
        std::fwrite(bytes, 1, length, to_error ? stderr : stdout);
        return;
    }
    capture->text.append(bytes, length);
    note_piece(to_error);
}

void emit(std::string_view text, bool to_error) {
    emit(text.data(), text.size(), to_error);
}

// A text row as print_reals writes it, into the capture.
void capture_text_row(const double* values, int count) {
    char field[real_field_capacity + 1];
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            emit(" ", false);
        }
        emit(field, static_cast<std::size_t>(format_real_into(values[k], field)), false);
    }
    emit("\n", false);
}

// A row being put together: in place at the end of the capture, or in a
// buffer of its own when there is none.
struct Row {
    char text[row_capacity];
    char* start = capture == nullptr ? text : capture->text.room(row_capacity);
    char* end = start;
};

// Writes the row on standard output, or keeps it in the capture.
void finish_row(const Row& row) {
    if (capture == nullptr) {
        std::fwrite(row.start, 1, static_cast<std::size_t>(row.end - row.start), stdout);
        return;
    }
    capture->text.keep_until(row.end);
    note_piece(false);
}

void append(Row& row, std::string_view piece) {
    std::memcpy(row.end, piece.data(), piece.size());
    row.end += piece.size();
}

// The text of the value last written in a column that repeats, on this
// thread (length 0: none yet; zero-initialized as a thread_local, so that
// reading it needs no guard).
struct KeptText {
    std::uint64_t bits;
    std::size_t length;
    char text[shortest_text_capacity];
};
constexpr int kept_columns = 32;
thread_local KeptText kept_texts[kept_columns];

double value_of_column(const OutputLayout& layout, int k, double value) {
    return (layout.angles >> k & 1u) != 0 ? angle_in_turn(value) : value;
}

// Column k of a row of layout, which repeats (not inlined, so that the
// columns that do not stay a call to write_shortest).
[[gnu::noinline]] void append_kept_value(Row& row, const OutputLayout& layout, int k, double value) {
    KeptText& kept = kept_texts[k];
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if (kept.length == 0 || bits != kept.bits) {
        kept.length = static_cast<std::size_t>(write_shortest(kept.text, value_of_column(layout, k, value)) - kept.text);
        kept.bits = bits;
    }
    std::memcpy(row.end, kept.text, shortest_text_capacity);
    row.end += kept.length;
}

// Column k of a row of layout.
[[gnu::always_inline]] inline void append_value(Row& row, const OutputLayout& layout, int k, double value) {
    if ((layout.repeats >> k & 1u) != 0) {
        append_kept_value(row, layout, k, value);
        return;
    }
    row.end = write_shortest(row.end, value_of_column(layout, k, value));
}

int kept_messages(const Messages* messages) {
    return messages == nullptr ? 0 : std::min(messages->count, messages_capacity);
}

void write_row_csv(const OutputLayout& layout, const double* values, const Messages* messages) {
    Row row;
    for (int k = 0; k < layout.count; ++k) {
        append_value(row, layout, k, values[k]);
        *row.end++ = ',';
    }
    row.end -= 1;  // no comma after the last value
    if (layout.notices) {
        append(row, ",");
        for (int k = 0; k < kept_messages(messages); ++k) {
            if (k > 0) {
                append(row, ";");
            }
            append(row, message_name(messages->items[k]));
        }
    }
    append(row, "\n");
    finish_row(row);
}

void write_row_jsonl(const OutputLayout& layout, const double* values, const Messages* messages) {
    Row row;
    append(row, "{");
    for (int k = 0; k < layout.count; ++k) {
        append(row, k > 0 ? ",\"" : "\"");
        append(row, layout.names[k]);
        append(row, "\":");
        append_value(row, layout, k, values[k]);
    }
    if (layout.notices) {
        append(row, ",\"notices\":[");
        for (int k = 0; k < kept_messages(messages); ++k) {
            append(row, k > 0 ? ",\"" : "\"");
            append(row, message_name(messages->items[k]));
            append(row, "\"");
        }
        append(row, "]");
    }
    append(row, "}\n");
    finish_row(row);
}

// The line of a message without the trailing blank the notices carry.
std::string_view note_text(Message m) {
    std::string_view text = message_text(m);
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

const char* message_name(Message m) {
    switch (m) {
    case Message::parabolic_notice: return "parabolic";
    case Message::equatorial_notice: return "equatorial";
    case Message::perigee_notice: return "perigee-undefined";
    case Message::not_elliptic_notice: return "not-elliptic";
    case Message::sqrt_domain: return "sqrt-domain";
    case Message::pow_domain: return "pow-domain";
    case Message::acos_domain: return "acos-domain";
    case Message::atan2_domain: return "atan2-domain";
    case Message::sin_tloss: return "sin-tloss";
    case Message::cos_tloss: return "cos-tloss";
    }
    return "unknown";
}

void write_header(OutputFormat format, const OutputLayout& layout) {
    if (format != OutputFormat::csv) {
        return;
    }
    std::string line;
    for (int k = 0; k < layout.count; ++k) {
        if (k > 0) {
            line += ',';
        }
        line += layout.names[k];
    }
    if (layout.notices) {
        line += ",notices";
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    output_failed();
}

void write_row(OutputFormat format, const OutputLayout& layout, const double* values,
               const Messages* messages) {
    switch (format) {
    case OutputFormat::text:
        if (capture != nullptr) {
            capture_text_row(values, layout.count);
        } else {
            print_reals(values, layout.count);
        }
        break;
    case OutputFormat::csv:
        write_row_csv(layout, values, messages);
        break;
    case OutputFormat::jsonl:
        write_row_jsonl(layout, values, messages);
        break;
    }
    rows_failed();
}

void write_notes(const std::string& where, const Messages& messages) {
    const std::string prefix = where.empty() ? std::string(program) + ": "
                                             : std::string(program) + ": " + where + ": ";
    for (int k = 0; k < kept_messages(&messages); ++k) {
        const Message m = messages.items[k];
        std::string line = prefix;
        line += message_is_notice(m) ? "note: " : "";
        line += note_text(m);
        line += '\n';
        emit(line, true);
    }
}

void write_error(const std::string& where, const std::string& message) {
    const std::string text = where.empty() ? message : where + ": " + message;
    if (capture == nullptr) {
        report_error(program, text);
        return;
    }
    emit(std::string(program) + ": " + text + "\n", true);
}

void CapturedOutput::Bytes::append(const char* bytes, std::size_t length) {
    if (length == 0) {
        return;
    }
    std::memcpy(room(length), bytes, length);
    size_ += length;
}

char* CapturedOutput::Bytes::room(std::size_t length) {
    if (capacity_ - size_ < length) {
        const std::size_t grown = std::max(2 * capacity_, size_ + length);
        std::unique_ptr<char[]> bytes(new char[grown]);
        if (size_ > 0) {
            std::memcpy(bytes.get(), bytes_.get(), size_);
        }
        bytes_ = std::move(bytes);
        capacity_ = grown;
    }
    return bytes_.get() + size_;
}

OutputCapture::OutputCapture(CapturedOutput& into) : outer_(capture) {
    capture = &into;
}

OutputCapture::~OutputCapture() {
    capture = outer_;
}

bool output_captured() {
    return capture != nullptr;
}

bool rows_failed() {
    return capture == nullptr && output_failed();
}

bool write_captured_output(CapturedOutput& output) {
    std::size_t begin = 0;
    bool written = true;
    for (const CapturedOutput::Piece& piece : output.pieces) {
        if (piece.to_error) {
            flush_output();
        }
        if (output_failed()) {
            written = false;
            break;
        }
        std::fwrite(output.text.data() + begin, 1, piece.end - begin, piece.to_error ? stderr : stdout);
        begin = piece.end;
    }
    output.text.clear();
    output.pieces.clear();
    return written && !output_failed();
}

}  // namespace twobody
