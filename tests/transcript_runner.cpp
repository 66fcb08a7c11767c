// transcript_runner: runs one end-to-end transcript case against a twobody
// program and compares what the program wrote with what the case expects.
//
//   transcript_runner [--timeout SECONDS] --bin-dir DIR CASE.t
//
// Exit status: 0 the case passed, 1 it failed (details on stderr),
// 2 the invocation or the case file itself is malformed.
// The case file format is described in tests/transcripts/README.md.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace twobody {

// A problem with the invocation or the case file (exit status 2).
struct CaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decides how populate_workdir creates an entry; a fifo also gets a writer process from
// run_case_once.
enum class EntryKind { file, dir, fifo };

// Something to create in the working directory before the program runs.
struct Entry {
    EntryKind kind = EntryKind::file;
    std::string name;
    std::string bytes;          // file contents, or what the fifo writer sends
    bool repeat_after = false;  // fifo only: keep sending "0 " forever
};

// The expected streams start empty, so a case that leaves out its stdout or stderr section demands
// that the program write nothing there.
struct Transcript {
    std::string path;
    std::string program;
    std::vector<std::string> arguments;  // after the program's name
    std::vector<Entry> entries;
    std::string stdin_bytes;
    std::string expected_stdout;
    std::string expected_stderr;
    // Being optional, it tells an absent section from an empty one: an empty output section still
    // causes the second run and demands no output from it.
    std::optional<std::string> expected_output;  // combined second run
    int expected_status = 0;
};

// Header options that follow " |".
struct Options {
    bool noeol = false;
    bool crlf = false;
    bool escaped = false;
    bool repeat_after = false;
};

// What one run of the program produced.
struct RunResult {
    // Becomes true only once exec has succeeded. While it is false, start_error holds the reason
    // and the other fields keep their defaults.
    bool started = false;
    std::string start_error;
    std::string out;  // stdout, or stdout+stderr for a merged run
    std::string err;
    bool timed_out = false;
    // Set when one stream passes max_stream_bytes. Like timed_out, it means the runner killed the
    // program, so wait_status then says nothing about how the program would have ended.
    bool too_large = false;
    int wait_status = 0;
};

// The limit holds for each captured stream separately, not for their sum.
constexpr std::size_t max_stream_bytes = 64u * 1024u * 1024u;
constexpr std::size_t max_shown_lines = 2000;
// The trailing blank keeps the last number of one chunk apart from the first number of the next.
constexpr std::string_view repeat_chunk = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ";

// ---------------------------------------------------------------------------
// Text helpers

// Reads a whole file as bytes; throws CaseError if it cannot be read.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw CaseError("cannot read " + path);
    }
    std::ostringstream buffer;
    // Inserting an empty file sets failbit on buffer, but str() still gives the empty string, so
    // an empty file is not an error here.
    buffer << in.rdbuf();
    return buffer.str();
}

// Splits bytes into lines, each keeping its "\n"; the last line may lack one.
std::vector<std::string> split_lines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each round takes one line including its newline: "a\nb" gives "a\n" and then "b". Joining
    // the result gives back the input exactly, and empty input gives no lines.
    while (start < bytes.size()) {
        const std::size_t nl = bytes.find('\n', start);
        const std::size_t end = nl == std::string_view::npos ? bytes.size() : nl + 1;
        lines.emplace_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Returns the line without its "\n" or "\r\n".
std::string_view strip_line_end(std::string_view line)
{
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
        // A '\r' is removed only when a '\n' followed it; a lone '\r' at the end of the last line
        // stays.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
    }
    return line;
}

std::string_view trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string hex_byte(unsigned char c)
{
    constexpr char digits[] = "0123456789abcdef";
    // The high four bits give the first digit and the low four the second: 0x1b has 1 and 11, and
    // is written \x1b.
    return std::string{'\\', 'x', digits[c >> 4], digits[c & 0xf]};
}

// Quotes bytes with C-like escapes so that control characters, line ends and
// trailing blanks are all visible.
std::string visible(std::string_view bytes)
{
    std::string shown = "\"";
    for (const char ch : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the c < 0x20 test.
        // As unsigned values they reach the last branch and are copied unchanged, which keeps
        // UTF-8 text readable.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': shown += "\\\\"; break;
        case '"': shown += "\\\""; break;
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        case '\t': shown += "\\t"; break;
        case '\0': shown += "\\0"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                shown += hex_byte(c);
            } else {
                shown += ch;
            }
        }
    }
    shown += '"';
    return shown;
}

// Shows a stream as it would print, except that control characters other
// than tab and newline are written as escapes.
std::string printable(std::string_view bytes)
{
    std::string shown;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\0') {
            shown += "\\0";
        } else if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) {
            shown += hex_byte(c);
        } else {
            shown += ch;
        }
    }
    return shown;
}

// ---------------------------------------------------------------------------
// Case file parsing

// Parses the words after " |" on a header; `allow_repeat` admits repeat-after.
Options parse_options(std::string_view words, bool allow_repeat, const std::string& where)
{
    Options options;
    std::istringstream in{std::string(words)};
    std::string word;
    // The order of the words and repeats among them make no difference, since each word only sets
    // a flag and section_bytes applies the flags in its own fixed order.
    while (in >> word) {
        if (word == "noeol") {
            options.noeol = true;
        } else if (word == "crlf") {
            options.crlf = true;
        } else if (word == "escaped") {
            options.escaped = true;
        } else if (word == "repeat-after" && allow_repeat) {
            options.repeat_after = true;
        } else {
            throw CaseError(where + ": unknown option '" + word + "'");
        }
    }
    return options;
}

// Decodes "\xNN" and "\\" escapes; any other backslash is an error.
std::string decode_escapes(std::string_view text, const std::string& where)
{
    const auto hex_value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            bytes += '\\';
            i += 1;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && hex_value(text[i + 2]) >= 0
                   && hex_value(text[i + 3]) >= 0) {
            bytes += static_cast<char>(hex_value(text[i + 2]) * 16 + hex_value(text[i + 3]));
            i += 3;
        } else {
            throw CaseError(where + ": bad escape (use \\xNN or \\\\)");
        }
    }
    return bytes;
}

// Turns the raw lines of a content section into the bytes they stand for:
// noeol first, then crlf on the literal line ends, then escapes.
std::string section_bytes(const std::vector<std::string>& lines, const Options& options,
                          const std::string& where)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
    }
    // Only the last line end goes. With noeol and crlf together, the lines "a\n" and "b\n" become
    // "a\nb" here and "a\r\nb" after the next step.
    if (options.noeol && !text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
    }
    if (options.crlf) {
        std::string converted;
        for (const char c : text) {
            if (c == '\n') {
                converted += '\r';
            }
            converted += c;
        }
        text = converted;
    }
    // Decoding comes last so that a line feed written as \x0a is neither dropped by noeol nor
    // given a '\r' by crlf.
    return options.escaped ? decode_escapes(text, where) : text;
}

// Splits "NAME | options" at the last " |"; without one, all is the name.
void split_name(std::string_view rest, std::string& name, std::string_view& options)
{
    // For "in.txt | crlf" the name is "in.txt" and the options are " crlf"; parse_options skips
    // the leading blank. Searching from the right lets a name contain " |" itself, as long as an
    // option part follows it.
    const std::size_t bar = rest.rfind(" |");
    if (bar == std::string_view::npos) {
        name = std::string(rest);
        options = {};
    } else {
        name = std::string(rest.substr(0, bar));
        options = rest.substr(bar + 2);
    }
}

// Rejects names that would escape the working directory.
void check_entry_name(const std::string& name, const std::string& where)
{
    if (name.empty()) {
        throw CaseError(where + ": missing name");
    }
    if (name.front() == '/') {
        throw CaseError(where + ": name must be relative");
    }
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size of the name, and finds an empty part. For "a/b" the parts are "a" and "b", then
    // start becomes 4 and the loop ends.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) {
            slash = name.size();
        }
        const std::string_view part = std::string_view(name).substr(start, slash - start);
        if (part == ".." || part == "." || part.empty()) {
            throw CaseError(where + ": bad path component in name " + visible(name));
        }
        start = slash + 1;
    }
}

// True if the lines hold nothing but blanks and '#' comments.
bool only_blank_or_comments(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        const std::string_view text = trim(line);
        if (!text.empty() && text.front() != '#') {
            return false;
        }
    }
    return true;
}

// Parses a case file. Throws CaseError naming the file and line on any error.
Transcript parse_transcript(const std::string& path, std::string_view bytes)
{
    Transcript t;
    t.path = path;
    const std::vector<std::string> lines = split_lines(bytes);

    std::size_t i = 0;
    // Indexes count from 0, while the line numbers in messages count from 1.
    const auto where = [&](std::size_t index) { return path + ":" + std::to_string(index + 1); };
    const auto is_header = [](const std::string& line) { return line.rfind("--- ", 0) == 0; };

    // This loop reads the preamble and leaves i on the first section header, or at the end of the
    // file if there is none.
    for (; i < lines.size() && !is_header(lines[i]); ++i) {
        const std::string_view text = trim(lines[i]);
        if (text.empty() || text.front() == '#') {
            continue;
        }
        // An args line counts only after the program line and only once; otherwise it falls
        // through to the error below. Words are split at white space with no quoting, so an
        // argument cannot contain a blank. Since text is trimmed, a bare "args" does not match
        // either.
        if (text.rfind("args ", 0) == 0 && !t.program.empty() && t.arguments.empty()) {
            std::istringstream words{std::string(text.substr(5))};
            std::string word;
            while (words >> word) {
                t.arguments.push_back(word);
            }
            continue;
        }
        if (text.rfind("program ", 0) == 0 && t.program.empty()) {
            t.program = std::string(trim(text.substr(8)));
            // The name is later appended to the --bin-dir directory, so a slash is refused to keep
            // the program directly inside it.
            if (t.program.empty() || t.program.find('/') != std::string::npos) {
                throw CaseError(where(i) + ": bad program name");
            }
            continue;
        }
        throw CaseError(where(i) + ": expected 'program NAME', then 'args WORD...', a comment or a section header");
    }
    if (t.program.empty()) {
        throw CaseError(path + ": missing 'program NAME' line");
    }

    // These flags are needed because an empty section leaves its string just as it was, so a
    // second one could not be noticed from the stored value.
    bool seen_stdin = false, seen_stdout = false, seen_stderr = false, seen_status = false;
    bool ended = false;
    // At the top of each round lines[i] is a header: the preamble loop and the body loop below
    // both stop only at a header or at the end.
    while (i < lines.size()) {
        const std::size_t header_index = i;
        const std::string here = where(header_index);
        // is_header has matched the four characters of "--- ", so substr(4) stays in range. The
        // views taken from header point into lines, which is not changed while they are in use.
        const std::string_view header = strip_line_end(lines[i]).substr(4);
        std::vector<std::string> body;
        // A content line that begins with "--- " would end the section here. Headers are
        // recognised before escapes are decoded, so an escaped section can hold such a line by
        // writing its first character as \x2d.
        for (++i; i < lines.size() && !is_header(lines[i]); ++i) {
            body.push_back(lines[i]);
        }
        if (ended) {
            throw CaseError(here + ": section after '--- end'");
        }

        // A header of one word gives npos, and substr(0, npos) then takes the whole of it as the
        // keyword.
        const std::size_t space = header.find(' ');
        const std::string_view keyword = header.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view{} : header.substr(space + 1);
        // Unnamed sections take options only after " |".
        const auto plain_options = [&]() {
            // For the header "stdout | noeol", after is " | noeol", and parse_options gets "
            // noeol". Something like "stdout noeol" is refused instead of having its option
            // silently ignored.
            const std::string_view after = header.substr(keyword.size());
            if (trim(after).empty()) {
                return Options{};
            }
            if (after.rfind(" |", 0) != 0) {
                throw CaseError(here + ": options go after ' |', e.g. '--- stdout | noeol'");
            }
            return parse_options(after.substr(2), false, here);
        };
        const auto once = [&](bool& seen) {
            if (seen) {
                throw CaseError(here + ": duplicate section");
            }
            seen = true;
        };

        if (keyword == "stdin") {
            once(seen_stdin);
            t.stdin_bytes = section_bytes(body, plain_options(), here);
        } else if (keyword == "stdout") {
            once(seen_stdout);
            t.expected_stdout = section_bytes(body, plain_options(), here);
        } else if (keyword == "stderr") {
            once(seen_stderr);
            t.expected_stderr = section_bytes(body, plain_options(), here);
        } else if (keyword == "output") {
            // The optional itself records that the section was seen, so no flag is needed.
            if (t.expected_output) {
                throw CaseError(here + ": duplicate section");
            }
            t.expected_output = section_bytes(body, plain_options(), here);
        } else if (keyword == "status") {
            once(seen_status);
            if (!trim(header.substr(keyword.size())).empty()) {
                throw CaseError(here + ": a status section takes no options");
            }
            // Trimming allows the usual line end and blank lines around the number.
            const std::string text(trim(section_bytes(body, Options{}, here)));
            char* end = nullptr;
            // strtol reports overflow only through errno and leaves errno alone on success, so an
            // old value has to be cleared first.
            errno = 0;
            const long value = std::strtol(text.c_str(), &end, 10);
            // A process can hand back only eight bits of exit status through waitpid, so a larger
            // number could never match.
            if (text.empty() || *end != '\0' || errno != 0 || value < 0 || value > 255) {
                throw CaseError(here + ": status must be one integer 0..255");
            }
            t.expected_status = static_cast<int>(value);
        } else if (keyword == "file" || keyword == "dir" || keyword == "fifo") {
            Entry entry;
            std::string_view option_words;
            split_name(rest, entry.name, option_words);
            check_entry_name(entry.name, here);
            // Names are compared as written. Because check_entry_name has refused "." and empty
            // parts, "a/./b" or "a//b" cannot stand in for "a/b" here.
            for (const Entry& other : t.entries) {
                if (other.name == entry.name) {
                    throw CaseError(here + ": duplicate name " + visible(entry.name));
                }
            }
            // Only a fifo accepts repeat-after; for a file or a dir it is reported as an unknown
            // option.
            const Options options = parse_options(option_words, keyword == "fifo", here);
            if (keyword == "dir") {
                entry.kind = EntryKind::dir;
                if (options.noeol || options.crlf || options.escaped || !only_blank_or_comments(body)) {
                    throw CaseError(here + ": a dir section takes no options or content");
                }
            } else {
                entry.kind = keyword == "file" ? EntryKind::file : EntryKind::fifo;
                entry.bytes = section_bytes(body, options, here);
                entry.repeat_after = options.repeat_after;
            }
            t.entries.push_back(entry);
        } else if (keyword == "end" && rest.empty()) {
            // Blank lines at the end of the file otherwise belong to the last section and count as
            // its content. An end section separates them from it.
            if (!only_blank_or_comments(body)) {
                throw CaseError(here + ": only blank lines or comments may follow '--- end'");
            }
            ended = true;
        } else {
            throw CaseError(here + ": unknown section header " + visible(lines[header_index]));
        }
    }
    // The status must be stated even when it is 0; the default in Transcript never stands in for
    // it.
    if (!seen_status) {
        throw CaseError(path + ": missing '--- status' section");
    }
    return t;
}

// ---------------------------------------------------------------------------
// Working directory

// Writes all bytes to fd; returns false on error (errno is set).
bool write_all(int fd, std::string_view bytes)
{
    // One write may take only part of the bytes, as happens with pipes and fifos, so the view
    // shrinks by what was taken. A signal that interrupts the call before anything was written
    // just leads to another try.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Creates a fresh private directory under $TMPDIR (or /tmp).
std::string make_workdir()
{
    const char* base = std::getenv("TMPDIR");
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real directory name afterwards. An empty TMPDIR is treated like an unset one.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/twobody-case-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw CaseError("cannot create temporary directory: " + std::string(std::strerror(errno)));
    }
    return pattern;
}

// Creates the files, dirs and fifos of the case, in file order.
void populate_workdir(const std::string& dir, const std::vector<Entry>& entries)
{
    // Parent directories are not created on demand, so a dir section must come before the entries
    // inside it: "sub/in.txt" fails unless "sub" was listed earlier.
    for (const Entry& entry : entries) {
        const std::string path = dir + "/" + entry.name;
        bool ok = false;
        switch (entry.kind) {
        case EntryKind::dir:
            ok = ::mkdir(path.c_str(), 0755) == 0;
            break;
        case EntryKind::fifo:
            ok = ::mkfifo(path.c_str(), 0644) == 0;
            break;
        case EntryKind::file: {
            // O_EXCL makes the open fail if the path already exists, so an entry never overwrites
            // another.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ok = fd >= 0 && write_all(fd, entry.bytes);
            if (fd >= 0) {
                ::close(fd);
            }
            break;
        }
        }
        if (!ok) {
            throw CaseError("cannot create " + visible(entry.name) + ": " + std::strerror(errno));
        }
    }
}

// Starts a child that opens the fifo for writing, sends its bytes, and with
// repeat-after keeps sending numbers until the reader goes away.
// Must be called while the runner holds no pipes to the program.
pid_t start_fifo_writer(const std::string& path, const Entry& entry)
{
    // The child is a copy of the runner and never calls exec, so close-on-exec would not rid it of
    // inherited pipes. If it held the write end of the program's stdin, the program would not see
    // end of input while the writer lived.
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw CaseError("fork failed: " + std::string(std::strerror(errno)));
    }
    if (pid == 0) {
        // Opening a fifo for writing blocks until someone opens it for reading. That is why this
        // happens in a process of its own, and why the writer may still be waiting here when the
        // run is over.
        const int fd = ::open(path.c_str(), O_WRONLY);
        if (fd < 0 || !write_all(fd, entry.bytes)) {
            ::_exit(1);
        }
        // The runner ignores SIGPIPE and the child inherits that, so once the reader has gone
        // write fails with EPIPE and the loop ends.
        while (entry.repeat_after && write_all(fd, repeat_chunk)) {
        }
        ::_exit(0);
    }
    return pid;
}

// Stops and reaps the fifo writers (they may still be blocked in open()).
void stop_children(const std::vector<pid_t>& pids)
{
    // The kill must come before the wait, since a writer blocked in open or write might never exit
    // by itself. One that has already finished keeps its pid until it is reaped, so the signal
    // cannot reach an unrelated process.
    for (const pid_t pid : pids) {
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// ---------------------------------------------------------------------------
// Running the program

// Creates a pipe whose ends are closed on exec.
void make_pipe(int fds[2])
{
    // The dup2 copies made in the child do not inherit the close-on-exec flag, so the program
    // starts with the ends it needs as 0, 1 and 2 and without the originals. Were it to keep the
    // write end of its own stdin, it would never read end of file.
    if (::pipe(fds) != 0) {
        throw CaseError("pipe failed: " + std::string(std::strerror(errno)));
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
}

void close_fd(int& fd)
{
    // Setting the variable to -1 makes a second call do nothing, and also marks the stream as
    // finished for the poll loop in run_program.
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Runs `executable` with `arguments` in `workdir`, feeding `input` to its
// stdin. With `merge`, stdout and stderr share one pipe and land in `out`.
// The program (and its process group) is killed after `timeout`.
RunResult run_program(const std::string& executable, const std::vector<std::string>& arguments,
                      const std::string& workdir, const std::string& input, bool merge,
                      std::chrono::seconds timeout)
{
    RunResult result;
    // In a merged run err_pipe keeps its -1 values, so closing it does nothing and the poll loop
    // leaves it out.
    int in_pipe[2], out_pipe[2], err_pipe[2] = {-1, -1}, exec_pipe[2];
    make_pipe(in_pipe);
    make_pipe(out_pipe);
    if (!merge) {
        make_pipe(err_pipe);
    }
    make_pipe(exec_pipe);

    // argv is built before the fork because allocating memory is not allowed between fork and exec
    // in the child. Its first entry is the bare file name, so a program that prints argv[0] gives
    // the same text for every --bin-dir. The pointers refer to argv0 and arguments, which outlive
    // the call to execv.
    const std::string argv0 = std::filesystem::path(executable).filename().string();
    std::vector<char*> argv{const_cast<char*>(argv0.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        throw CaseError("fork failed: " + std::string(std::strerror(errno)));
    }
    // Parent and child both call setpgid, so the group exists whichever of them runs first. The
    // child restores SIGPIPE because an ignored signal stays ignored across exec, and the program
    // would otherwise run with the runner's setting.
    if (pid == 0) {
        // Child: only async-signal-safe calls from here to exec.
        ::setpgid(0, 0);
        ::signal(SIGPIPE, SIG_DFL);
        int failure = 0;
        if (::chdir(workdir.c_str()) != 0 || ::dup2(in_pipe[0], 0) < 0 || ::dup2(out_pipe[1], 1) < 0
            || ::dup2(merge ? out_pipe[1] : err_pipe[1], 2) < 0) {
            failure = errno;
        } else {
            ::execv(executable.c_str(), argv.data());
            // execv returns only when it fails, so this line is reached just in that case.
            failure = errno;
        }
        (void)!::write(exec_pipe[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::setpgid(pid, pid);

    // The parent must drop its copies of the child's ends. While it held a write end, reading that
    // pipe would never reach end of file, and the read of exec_pipe below would block for good
    // after a successful exec.
    close_fd(in_pipe[0]);
    close_fd(out_pipe[1]);
    close_fd(err_pipe[1]);
    close_fd(exec_pipe[1]);

    // The exec pipe closes on a successful exec, or carries errno.
    int failure = 0;
    ssize_t got = 0;
    do {
        got = ::read(exec_pipe[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close_fd(exec_pipe[0]);
    // A full int means that the setup or the exec failed. After a successful exec the read returns
    // 0 instead, because the last write end has closed.
    if (got == static_cast<ssize_t>(sizeof failure)) {
        result.start_error = std::strerror(failure);
        close_fd(in_pipe[1]);
        close_fd(out_pipe[0]);
        close_fd(err_pipe[0]);
        // The child exits straight after reporting its error; this wait only keeps it from staying
        // behind as a zombie.
        int status = 0;
        ::waitpid(pid, &status, 0);
        return result;
    }
    result.started = true;

    // One deadline covers the exchange of data and the wait for the exit together. The steady
    // clock keeps it unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto remaining_ms = [&]() {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A negative timeout would make poll wait forever, so a deadline that has passed gives 0.
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    };

    int in_fd = in_pipe[1];
    int out_fd = out_pipe[0];
    int err_fd = err_pipe[0];
    // With no input, stdin is closed at once so that the program reads end of file. Otherwise the
    // write end is made non-blocking: a blocking write of a large input could stall the runner
    // while the program itself is stalled on a full output pipe that nobody is reading.
    std::string_view pending = input;
    if (pending.empty()) {
        close_fd(in_fd);
    } else {
        ::fcntl(in_fd, F_SETFL, ::fcntl(in_fd, F_GETFL) | O_NONBLOCK);
    }

    bool give_up = false;
    // Input and output are served in the same loop, since either side may have to wait for the
    // other. The loop ends when all streams are closed, the deadline passes, poll fails or a
    // stream grows too large.
    while (!give_up && (in_fd >= 0 || out_fd >= 0 || err_fd >= 0)) {
        // The array is rebuilt each round from the descriptors still open, so its positions vary
        // and the code below identifies a stream by its descriptor.
        pollfd fds[3];
        nfds_t count = 0;
        if (in_fd >= 0) fds[count++] = {in_fd, POLLOUT, 0};
        if (out_fd >= 0) fds[count++] = {out_fd, POLLIN, 0};
        if (err_fd >= 0) fds[count++] = {err_fd, POLLIN, 0};
        const int ready = ::poll(fds, count, remaining_ms());
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 means the deadline has passed; a negative one is a poll error, which ends
        // the exchange without counting as a timeout.
        if (ready <= 0) {
            result.timed_out = ready == 0;
            break;
        }
        for (nfds_t k = 0; k < count; ++k) {
            // Any event is handled, including POLLHUP and POLLERR that were not asked for: the
            // read or write that follows then returns the end of file or the error that closes the
            // stream.
            if (fds[k].revents == 0) {
                continue;
            }
            if (fds[k].fd == in_fd) {
                const ssize_t n = ::write(in_fd, pending.data(), pending.size());
                if (n > 0) {
                    pending.remove_prefix(static_cast<std::size_t>(n));
                }
                // A program that closes stdin early just gets no more input.
                if (pending.empty() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                    close_fd(in_fd);
                }
                continue;
            }
            std::string& sink = fds[k].fd == out_fd ? result.out : result.err;
            char buffer[65536];
            const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                sink.append(buffer, static_cast<std::size_t>(n));
                // The test comes after the append, so a stream may pass the limit by up to one
                // buffer before the run is given up.
                if (sink.size() > max_stream_bytes) {
                    result.too_large = true;
                    give_up = true;
                }
            } else if (n == 0 || errno != EINTR) {
                close_fd(fds[k].fd == out_fd ? out_fd : err_fd);
            }
        }
    }
    close_fd(in_fd);
    close_fd(out_fd);
    close_fd(err_fd);

    // The streams are closed; wait for the exit within the same deadline.
    int status = 0;
    bool reaped = false;
    // waitpid has no timeout, so the exit is polled for with WNOHANG and a pause of 10 ms between
    // tries. After a timeout or an oversized stream the loop is skipped, which leaves reaped false
    // and leads to the kill below.
    while (!give_up && !result.timed_out) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            reaped = true;
            break;
        }
        if (done < 0 && errno != EINTR) {
            break;
        }
        if (remaining_ms() == 0) {
            result.timed_out = true;
            break;
        }
        ::poll(nullptr, 0, 10);
    }
    // A negative pid addresses the whole process group, so helpers started by the program and
    // still in its group end too. The wait afterwards collects the killed program.
    if (!reaped) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    result.wait_status = status;
    return result;
}

// Prepares a fresh working directory, runs the program once, cleans up.
RunResult run_case_once(const Transcript& t, const std::string& executable, bool merge,
                        std::chrono::seconds timeout)
{
    // Each run gets its own directory, so files left by the first run cannot influence the second.
    const std::string dir = make_workdir();
    std::vector<pid_t> writers;
    RunResult result;
    try {
        populate_workdir(dir, t.entries);
        // The fifos must exist before their writers start, and the writers must be forked before
        // run_program creates its pipes, as start_fifo_writer requires.
        for (const Entry& entry : t.entries) {
            if (entry.kind == EntryKind::fifo) {
                writers.push_back(start_fifo_writer(dir + "/" + entry.name, entry));
            }
        }
        result = run_program(executable, t.arguments, dir, t.stdin_bytes, merge, timeout);
    } catch (...) {
        stop_children(writers);
        // This overload reports through the error code instead of throwing, so the exception being
        // handled is the one that reaches the caller.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        throw;
    }
    stop_children(writers);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // A directory that cannot be removed gives a warning only and does not change the outcome of
    // the case.
    if (ec) {
        std::cerr << "warning: could not remove " << dir << ": " << ec.message() << "\n";
    }
    return result;
}

// ---------------------------------------------------------------------------
// Reporting

// Compares one stream; on a mismatch, describes the first differing line and
// shows the whole actual stream. Returns true if the bytes are equal.
bool check_stream(const std::string& label, const std::string& expected, const std::string& actual,
                  std::ostream& report)
{
    if (expected == actual) {
        return true;
    }
    const std::vector<std::string> want = split_lines(expected);
    const std::vector<std::string> have = split_lines(actual);
    std::size_t line = 0;
    while (line < want.size() && line < have.size() && want[line] == have[line]) {
        ++line;
    }
    const std::string end_of_stream = "<end of stream>";
    const std::string want_line = line < want.size() ? want[line] : std::string{};
    const std::string have_line = line < have.size() ? have[line] : std::string{};
    std::size_t column = 0;
    // Columns count bytes, so a character of several bytes in UTF-8 takes several columns.
    while (column < want_line.size() && column < have_line.size()
           && want_line[column] == have_line[column]) {
        ++column;
    }

    report << "  " << label << " differs at line " << line + 1;
    // If one stream has simply ended there is no line to compare with, so no column is given and
    // the ended side is shown as the end-of-stream mark.
    if (line < want.size() && line < have.size()) {
        report << ", column " << column + 1;
    }
    report << ":\n"
           << "    expected: " << (line < want.size() ? visible(want_line) : end_of_stream) << "\n"
           << "    actual:   " << (line < have.size() ? visible(have_line) : end_of_stream) << "\n";
    report << "  ----- actual " << label << " (" << have.size()
           << (have.size() == 1 ? " line, " : " lines, ") << actual.size() << " bytes) -----\n";
    for (std::size_t k = 0; k < have.size() && k < max_shown_lines; ++k) {
        report << printable(have[k]);
    }
    // An unfinished last line needs an extra newline first, or the closing mark would be printed
    // on the same line as the program's text.
    if (!actual.empty() && actual.back() != '\n' && have.size() <= max_shown_lines) {
        report << "\n  ----- end of actual " << label << " (no line end after the last line) -----\n";
    } else if (have.size() > max_shown_lines) {
        report << "  ----- " << have.size() - max_shown_lines << " more lines not shown -----\n";
    } else {
        report << "  ----- end of actual " << label << " -----\n";
    }
    return false;
}

// Checks how the run ended. Returns true if it exited with `expected`.
bool check_exit(const RunResult& run, int expected, std::chrono::seconds timeout,
                std::ostream& report)
{
    if (!run.started) {
        report << "  cannot start the program: " << run.start_error << "\n";
        return false;
    }
    // Timeout and size are tested before the signal, because in both cases the runner itself sent
    // SIGKILL, and the report should name the cause instead of that signal.
    if (run.timed_out) {
        report << "  timed out after " << timeout.count() << " s (program killed)\n";
        return false;
    }
    if (run.too_large) {
        report << "  output exceeded " << max_stream_bytes << " bytes (program killed)\n";
        return false;
    }
    if (WIFSIGNALED(run.wait_status)) {
        const int sig = WTERMSIG(run.wait_status);
        report << "  program was killed by signal " << sig << " (" << ::strsignal(sig) << ")\n";
        return false;
    }
    // waitpid was called without options for stopped children, so a program not killed by a signal
    // has exited and WEXITSTATUS applies.
    const int status = WEXITSTATUS(run.wait_status);
    if (status != expected) {
        report << "  exit status: expected " << expected << ", actual " << status << "\n";
        return false;
    }
    return true;
}

struct Arguments {
    std::string bin_dir;
    std::string case_path;
    int timeout_seconds = 20;
};

Arguments parse_arguments(int argc, char** argv)
{
    Arguments args;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        // An option given last, without its value, fails the k + 1 < argc test. It then reaches
        // the error branch, because the case path may not begin with "--".
        if (arg == "--bin-dir" && k + 1 < argc) {
            args.bin_dir = argv[++k];
        } else if (arg == "--timeout" && k + 1 < argc) {
            // atoi gives 0 for text that does not start with a number, and the check after the
            // loop refuses 0 and negative values.
            args.timeout_seconds = std::atoi(argv[++k]);
        } else if (args.case_path.empty() && !arg.starts_with("--")) {
            args.case_path = arg;
        } else {
            throw CaseError("unexpected argument '" + std::string(arg)
                            + "'; usage: transcript_runner [--timeout SECONDS] --bin-dir DIR CASE.t");
        }
    }
    if (args.bin_dir.empty() || args.case_path.empty() || args.timeout_seconds <= 0) {
        throw CaseError("usage: transcript_runner [--timeout SECONDS] --bin-dir DIR CASE.t");
    }
    return args;
}

// Runs the case (twice if it has an output section) and reports.
int run(int argc, char** argv)
{
    const Arguments args = parse_arguments(argc, argv);
    const Transcript t = parse_transcript(args.case_path, read_file(args.case_path));
    const std::string executable = args.bin_dir + "/" + t.program;
    const std::chrono::seconds timeout{args.timeout_seconds};

    std::ostringstream report;
    bool ok = true;
    // The first run keeps the two streams apart to compare each one exactly. The second, on one
    // shared pipe, checks the order in which stdout and stderr text arrives.
    const RunResult first = run_case_once(t, executable, false, timeout);
    ok = check_exit(first, t.expected_status, timeout, report) && ok;
    if (first.started) {
        // The check stands to the left of && ok so that it runs even after an earlier failure; the
        // report then covers the exit and both streams.
        ok = check_stream("stdout", t.expected_stdout, first.out, report) && ok;
        ok = check_stream("stderr", t.expected_stderr, first.err, report) && ok;
    }
    // A program that could not be started the first time is not tried again.
    if (t.expected_output && first.started) {
        const RunResult second = run_case_once(t, executable, true, timeout);
        // The second run has its own report so that the heading is printed only if that run
        // failed.
        std::ostringstream second_report;
        bool second_ok = check_exit(second, t.expected_status, timeout, second_report);
        second_ok = check_stream("output", *t.expected_output, second.out, second_report) && second_ok;
        if (!second_ok) {
            report << "  in the second run (stdout and stderr on one pipe):\n" << second_report.str();
            ok = false;
        }
    }

    if (!ok) {
        std::cerr << "FAIL " << t.path << " (program " << executable << ")\n" << report.str();
        return 1;
    }
    std::cout << "PASS " << t.path << "\n";
    return 0;
}

}  // namespace twobody

int main(int argc, char** argv)
{
    // A program that stops reading must not kill the runner with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // run returns 0 or 1 for the case itself. CaseError also carries failures of the runner's own
    // setup, such as a failed fork or an entry that cannot be created, so these exit with 2 as
    // well.
    try {
        return twobody::run(argc, argv);
    } catch (const twobody::CaseError& error) {
        std::cerr << "transcript_runner: " << error.what() << "\n";
        return 2;
    }
}
