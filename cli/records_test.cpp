/*
 * These tests run the record reader over real descriptors and compare what it gives with exact
 * values, places and fault texts. Most of them hand a string of bytes to one helper, which writes
 * it to a temporary file, reads records until the end or the first fault, and returns what came.
 * The test of reads that may not wait uses a pipe instead, so that it decides when bytes arrive,
 * and the arguments are checked by direct calls. Fault texts are compared whole, so a change of
 * wording or of column counting in the reader must be made here too.
 */
#include "cli/records.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace twobody {
namespace {

using namespace std::string_literals;

constexpr const char* state_names[] = {"rx", "ry", "rz", "vx", "vy", "vz"};
// No optional values and no header extras, so a plain line must hold exactly six numbers. The
// order of the names is the order of the values in each record.
constexpr RecordLayout state_layout{state_names, 6};

// What reading a whole input gives: the records' values and places, and the
// fault that ended it, if any.
struct Reading {
    std::vector<std::vector<double>> records;
    // One entry for each entry of records, at the same index.
    std::vector<std::string> places;
    std::string fault;  // "WHERE: message", empty when the input ended well
};

// Stops at the first fault, even one after which the stream could be read on, so records holds
// just what came before it. A layout's count and extras together must not exceed
// record_values_max, the size of the values array.
Reading read_all(const std::string& bytes, const RecordLayout& layout = state_layout) {
    // mkstemp writes the name it chose over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/twobody-records-XXXXXX";
    const int fd = ::mkstemp(path);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // Reading.
    EXPECT_GE(fd, 0);
    // The length comes from the string's size, so a zero byte inside the input reaches the file.
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    // The stream holds its buffer of 65538 bytes inside itself, so it is kept on the heap and not
    // on the stack.
    auto stream = std::make_unique<RecordStream>();
    EXPECT_TRUE(open_record_file(*stream, path));
    stream->name.clear();  // places as for standard input
    Reading reading;
    double values[record_values_max];
    RecordPlace fault;
    for (;;) {
        // Done before every read, or a value left out would show the previous record's number:
        // after "1 2 3", the line "1 2" would seem to give 3 again instead of -1.
        std::fill_n(values, record_values_max, -1.0);  // what a value left out keeps
        const RecordRead got = read_record(*stream, layout, values, fault);
        if (got == RecordRead::end) {
            break;
        }
        if (got == RecordRead::fault) {
            reading.fault = fault.where + ": " + fault.message;
            break;
        }
        // The extras stand right after the layout's own values, so a layout of 2 values and 1
        // extra gives records of 3 numbers.
        reading.records.emplace_back(values, values + layout.count + layout.header_extra_count);
        reading.places.push_back(record_place_text(fault.record));
    }
    close_record_stream(*stream);
    ::unlink(path);
    return reading;
}

const std::vector<double> one_to_six{1, 2, 3, 4, 5, 6};

TEST(ReadRecord, SeparatorsCommentsAndLineEnds) {
    const Reading r = read_all(
        "# states\n"
        "\n"
        "1 2 3 4 5 6\n"
        "1,2,3,4,5,6\r\n"
        "\t1 , 2,3 ,4\t5,  6   # a comment after the numbers\n"
        "   \n"
        "1 2 3 4 5 6");  // no line end at the end
    EXPECT_EQ(r.fault, "");
    ASSERT_EQ(r.records.size(), 4u);
    for (const auto& record : r.records) {
        EXPECT_EQ(record, one_to_six);
    }
    // Comment lines and blank lines are counted though they give no record: the comment and the
    // empty line are 1 and 2, the line of blanks is 6.
    EXPECT_EQ(r.places, (std::vector<std::string>{"3", "4", "5", "7"}));
}

// A header extra comes only from a header's column of its name: elements'
// rows hold a hyperbola's mean anomaly in conic_mean_anom, beside rv2elem's
// m of 0 or 360, which state read as its mean anomaly.
TEST(ReadRecord, AHeaderExtraIsReadFromItsColumnAndFromNothingElse) {
    // Static, because the constexpr layout below keeps the array's address, and the address of an
    // automatic variable is not a constant expression.
    static constexpr const char* names[] = {"a", "m"};
    static constexpr const char* extras[] = {"conic_mean_anom"};
    constexpr RecordLayout layout{names, 2, 0, extras, 1};
    EXPECT_EQ(read_all("a,m,conic_mean_anom\n1,0,-40\n", layout).records,
              (std::vector<std::vector<double>>{{1, 0, -40}}));
    // The -1 is the filler put in by read_all, left as it was because no column has the extra's
    // name.
    EXPECT_EQ(read_all("a,m\n1,0\n", layout).records, (std::vector<std::vector<double>>{{1, 0, -1}}));
    EXPECT_EQ(read_all("1 0\n", layout).records, (std::vector<std::vector<double>>{{1, 0, -1}}));
    // Without a header the third number is one too many, and the message counts and names the
    // layout's own two values, not the extra.
    EXPECT_EQ(read_all("1 0 -40\n", layout).fault,
              "1:5: expected the end of the line after 2 numbers (a m), found \"-40\"");
    // With a header the field count is that of the header's columns, 3 here, and the extra is
    // checked as a number like the others.
    EXPECT_EQ(read_all("a,m,conic_mean_anom\n1,0,x\n", layout).fault,
              "2:5: field 3 of 3 (conic_mean_anom): expected a number, found \"x\"");
}

// A layout's optional last value may be left out of a line, of the header's
// columns and of the arguments; it keeps what the caller put there.
TEST(ReadRecord, AnOptionalLastValueMayBeLeftOut) {
    static constexpr const char* names[] = {"a", "b", "n"};
    // Three values of which the last one is optional, so a record holds 2 or 3 numbers.
    constexpr RecordLayout layout{names, 3, 1};
    const Reading plain = read_all("1 2\n1 2 3\n", layout);
    EXPECT_EQ(plain.fault, "");
    EXPECT_EQ(plain.records, (std::vector<std::vector<double>>{{1, 2, -1}, {1, 2, 3}}));
    // Column 2 is one past the end of the line "1", where the missing field would stand. The count
    // "of 3" includes the optional value.
    EXPECT_EQ(read_all("1 2\n1\n", layout).fault, "2:2: field 2 of 3 (b): expected a number, found the end of the line");
    EXPECT_EQ(read_all("1 2 3 4\n", layout).fault,
              "1:7: expected the end of the line after 3 numbers (a b [n]), found \"4\"");
    // The columns are swapped, so 2 goes to b and 1 to a. The header has no n, which is allowed
    // because n is optional.
    EXPECT_EQ(read_all("b,a\n2,1\n", layout).records, (std::vector<std::vector<double>>{{1, 2, -1}}));
    EXPECT_EQ(read_all("a,n,b\n1,3,2\n", layout).records, (std::vector<std::vector<double>>{{1, 2, 3}}));
    double values[record_values_max] = {-1, -1, -1};
    RecordPlace place;
    const std::vector<std::string> two{"1", "2"};
    EXPECT_TRUE(read_argument_record(two, layout, values, place));
    EXPECT_EQ(values[2], -1.0);
    const std::vector<std::string> one{"1"};
    EXPECT_FALSE(read_argument_record(one, layout, values, place));
    EXPECT_EQ(place.message, "expected 2 to 3 numbers (a b [n]), found 1");
}

TEST(ReadRecord, ABadLineStopsTheReadingAtItsLineAndColumn) {
    struct Case {
        // A std::string, because one input holds a zero byte, at which a plain character pointer
        // would end it; that input's literal has the s suffix to keep its full length.
        std::string input;
        const char* fault;
    };
    // Some literals are split in two, as in "\xa0" "4", because a hex escape takes every hex digit
    // that follows it and would swallow the 4. Where a line ends too early the column is the one
    // after its last number: 10 for "1 2 3 4 5", with or without a comment behind it.
    const Case cases[] = {
        {"1 2 3 4 5 6\n1 2 x 4 5 6\n", "2:5: field 3 of 6 (rz): expected a number, found \"x\""},
        {"1 2 3 4 5\n", "1:10: field 6 of 6 (vz): expected a number, found the end of the line"},
        {"1 2 3 4 5 # five\n", "1:10: field 6 of 6 (vz): expected a number, found the end of the line"},
        {"1 2 3 4 5 6 7\n",
         "1:13: expected the end of the line after 6 numbers (rx ry rz vx vy vz), found \"7\""},
        {"1,2,,4,5,6\n", "1:5: field 3 of 6 (rz): expected a number, found \",\""},
        {"1,2,3,4,5,6,\n",
         "1:12: expected the end of the line after 6 numbers (rx ry rz vx vy vz), found a trailing \",\""},
        {"1,2,3,4,5,6 , \n",
         "1:13: expected the end of the line after 6 numbers (rx ry rz vx vy vz), found a trailing \",\""},
        {"1,2,3,4,5,6,,\n",
         "1:13: expected the end of the line after 6 numbers (rx ry rz vx vy vz), found \",\""},
        {"1 2 3 4 5 1e400\n", "1:11: field 6 of 6 (vz): \"1e400\" is beyond the range of doubles"},
        {"1 2 3 4 5 6\n1 2 3 4 5 inf\n", "2:11: field 6 of 6 (vz): expected a number, found \"inf\""},
        {"1 2 \x01 4 5 6\n", "1:5: field 3 of 6 (rz): expected a number, found U+0001"},
        // What cannot be shown in quotes is named by its code.
        {"1 2 3 4 5 6\n1 0\0 0 0 1 0\n"s,
         "2:3: field 2 of 6 (ry): expected a number, found \"0\" followed by U+0000"},
        {"1 2 3\r4 5 6\r", "1:5: field 3 of 6 (rz): expected a number, found \"3\" followed by U+000D"},
        {"1 2 3\v4 5 6\n", "1:5: field 3 of 6 (rz): expected a number, found \"3\" followed by U+000B"},
        {"1 2 3\xc2\xa0" "4 5 6\n", "1:5: field 3 of 6 (rz): expected a number, found \"3\" followed by U+00A0"},
        {"1 2 \xe2\x88\x92" "3 4 5 6\n", "1:5: field 3 of 6 (rz): expected a number, found U+2212"},
        {"1 2 3\xa0 4 5 6\n", "1:5: field 3 of 6 (rz): expected a number, found \"3\" followed by the byte 0xA0"},
        {"1 2 \xc0\x80 4 5 6\n", "1:5: field 3 of 6 (rz): expected a number, found the byte 0xC0"},
        {"1 2 3 4 5 6\nrx ry rz vx vy vz\n",
         "2:1: field 1 of 6 (rx): expected a number, found \"rx\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_all(c.input).fault, c.fault) << c.input;
        // After a good line, where the quick read of plain records takes
        // the line first and must leave every bad one to the full read.
        const std::string fault = c.fault;
        const std::size_t colon = fault.find(':');
        // The good line put in front moves each fault down by one line and leaves its column
        // alone: "2:5: field 3" becomes "3:5: field 3".
        const std::string later = std::to_string(std::stol(fault.substr(0, colon)) + 1) + fault.substr(colon);
        EXPECT_EQ(read_all("1 2 3 4 5 6\n" + c.input).fault, later) << c.input;
    }
    // The records before the bad line are given.
    EXPECT_EQ(read_all(cases[0].input).records.size(), 1u);
}

TEST(ReadRecord, AHeaderNamesTheColumnsInAnyOrderAmongOthers) {
    const Reading r = read_all(
        "# written by twobody\n"
        "t,vz,vy,vx,rz,ry,rx,notices\n"
        "0,6,5,4,3,2,1,\n"
        "60,6,5,4,3,2,1,equatorial;perigee-undefined\n");
    EXPECT_EQ(r.fault, "");
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0], one_to_six);
    EXPECT_EQ(r.records[1], one_to_six);
    EXPECT_EQ(r.places, (std::vector<std::string>{"3", "4"}));

    struct Case {
        const char* input;
        const char* fault;
    };
    // Under a header the fields are counted against its columns: a short line is faulted one past
    // its end (column 12 for the 11 bytes "1,2,3,4,5,6"), a long one at its first extra field. A
    // repeated name is faulted where the second one begins, after 18 bytes at column 19, and RX
    // repeats rx.
    const Case cases[] = {
        {"rx,ry,rz,vx,vy\n1,2,3,4,5\n",
         "1:1: the header has no column \"vz\" (the records need rx ry rz vx vy vz): it reads \"rx,ry,rz,vx,vy\""},
        // The header as read, up to what cannot be shown.
        {"rx ry rz vx vy # vz\n",
         "1:1: the header has no column \"vz\" (the records need rx ry rz vx vy vz): it reads \"rx ry rz vx vy\""},
        {"rx,ry,rz,vx,vy,v\x01z\n",
         "1:1: the header has no column \"vz\" (the records need rx ry rz vx vy vz): it reads \"rx,ry,rz,vx,vy,v\" followed by U+0001"},
        {"rx,ry,rz,vx,vy,vz,RX\n", "1:19: the header names the column \"rx\" twice"},
        // A byte-order mark only at the start of the input.
        {"1 2 3 4 5 6\n\xEF\xBB\xBF" "1 2 3 4 5 6\n", "2:1: field 1 of 6 (rx): expected a number, found U+FEFF"},
        {"rx,ry,rz,vx,vy,vz,rx\n", "1:19: the header names the column \"rx\" twice"},
        {"rx,ry,rz,vx,vy,vz,t\n1,2,3,4,5,6\n", "2:12: expected 7 fields as the header names, found 6"},
        {"rx,ry,rz,vx,vy,vz\n1,2,3,4,5,6,7\n", "2:13: expected 6 fields as the header names, found more"},
        {"rx,ry,rz,vx,vy,vz\n1,2,3,4,5,6,\n", "2:12: expected 6 fields as the header names, found a trailing \",\""},
        {"t,rx,ry,rz,vx,vy,vz\n0,1,2,3,4,5,x\n", "2:13: field 7 of 7 (vz): expected a number, found \"x\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_all(c.input).fault, c.fault) << c.input;
    }
}

// A header as spreadsheets write it: a byte-order mark first, the names in
// double quotes, in upper or mixed case, CR LF line ends; a plain record
// after a byte-order mark too.
TEST(ReadRecord, AHeaderIsReadAsSpreadsheetsWriteIt) {
    for (const char* input : {"\xEF\xBB\xBF\"RX\",\"Ry\",\"rz\",\"VX\",\"vY\",\"vz\"\r\n1,2,3,4,5,6\r\n",
                              "\"t\",VZ,VY,VX,RZ,RY,RX\n0,6,5,4,3,2,1\n",
                              "\xEF\xBB\xBF" "1 2 3 4 5 6\n"}) {
        const Reading r = read_all(input);
        EXPECT_EQ(r.fault, "") << input;
        ASSERT_EQ(r.records.size(), 1u) << input;
        EXPECT_EQ(r.records[0], one_to_six) << input;
    }
}

// A line of record_line_max bytes is read whatever its line end, the last
// line without one too; one byte more is refused.
TEST(ReadRecord, TheLongestLineIsReadWithAnyLineEnd) {
    const std::string record = "1 2 3 4 5 6";
    // 11 bytes of numbers and 65525 blanks make exactly 65536 bytes, the line end not counted.
    const std::string longest = record + std::string(record_line_max - record.size(), ' ');
    for (const std::string& after : {"\n" + record, "\r\n" + record, std::string()}) {
        SCOPED_TRACE(after.empty() ? "no line end" : after[0] == '\r' ? "CR LF" : "LF");
        const Reading r = read_all(record + "\n" + longest + after);
        EXPECT_EQ(r.fault, "");
        // The short record, the longest line and, unless the input ends there, the record after
        // it.
        EXPECT_EQ(r.records.size(), after.empty() ? 2u : 3u);
        const Reading one_more = read_all(record + "\n" + longest + " " + after);
        EXPECT_EQ(one_more.records.size(), 1u);
        EXPECT_EQ(one_more.fault, "2:1: the line is longer than 65536 bytes");
    }
}

TEST(ReadRecord, ALineLongerThanTheBufferIsAFaultNotAGrowth) {
    std::string input = "1 2 3 4 5 6\n";
    // The blanks alone overfill the buffer, so the reader meets neither a number nor a line end
    // before it has to give up on the line.
    input += std::string(record_line_max + 10, ' ');
    input += "1 2 3 4 5 6\n";
    const Reading r = read_all(input);
    EXPECT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.fault, "2:1: the line is longer than 65536 bytes");
}

TEST(ReadRecord, ManyLinesThroughTheBufferKeepTheirNumbers) {
    // More than one buffer's worth, so lines straddle the refills.
    std::string input;
    // The lines come to about 369 thousand bytes, more than five buffers. The first value is the
    // line's index, so a line lost, repeated or cut at a refill would show.
    for (int k = 0; k < 20000; ++k) {
        input += std::to_string(k) + " 2 3 4 5 6.25\n";
    }
    const Reading r = read_all(input);
    EXPECT_EQ(r.fault, "");
    ASSERT_EQ(r.records.size(), 20000u);
    for (int k = 0; k < 20000; ++k) {
        ASSERT_EQ(r.records[static_cast<std::size_t>(k)][0], k);
        ASSERT_EQ(r.records[static_cast<std::size_t>(k)][5], 6.25);
    }
    EXPECT_EQ(r.places.back(), "20000");
}

TEST(ReadRecord, WithoutWaitingAPartLineIsPendingAndIsReadOnceWaitingIsAllowed) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const auto send = [&](const std::string& bytes) {
        ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    };
    auto stream = std::make_unique<RecordStream>();
    open_standard_input(*stream);
    // Opening as standard input sets the stream up with an empty name; the descriptor is then
    // replaced by the pipe's read end, so the test decides which bytes have come.
    stream->descriptor = ends[0];
    double values[record_values_max];
    RecordPlace place;

    send("1 2 3 4 5 6\n# a comment\n6 5 4");
    // This read may wait, so it takes all that the pipe holds into the buffer: the record
    // returned, the comment line and the part line "6 5 4".
    ASSERT_EQ(read_record(*stream, state_layout, values, place), RecordRead::record);
    EXPECT_EQ(std::vector<double>(values, values + 6), one_to_six);
    // The comment line is taken; the part line is not, and nothing is read.
    EXPECT_EQ(read_record(*stream, state_layout, values, place, InputWait::no_wait), RecordRead::pending);
    send(" 3 2 1\n");
    EXPECT_EQ(read_record(*stream, state_layout, values, place, InputWait::no_wait), RecordRead::pending);
    ASSERT_EQ(read_record(*stream, state_layout, values, place), RecordRead::record);
    EXPECT_EQ(std::vector<double>(values, values + 6), (std::vector<double>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(record_place_text(place.record), "3");
    ::close(ends[1]);
    // The end of the input is learnt only by reading, so after the writer has closed a read that
    // may not wait still answers pending, and the next one finds the end.
    EXPECT_EQ(read_record(*stream, state_layout, values, place, InputWait::no_wait), RecordRead::pending);
    EXPECT_EQ(read_record(*stream, state_layout, values, place), RecordRead::end);
    ::close(ends[0]);
}

TEST(ReadArgumentRecord, CountAndNumbers) {
    double values[record_values_max];
    RecordPlace fault;
    const std::vector<std::string> good{"1", "2", "3", "4", "5", "6"};
    ASSERT_TRUE(read_argument_record(good, state_layout, values, fault));
    EXPECT_EQ(std::vector<double>(values, values + 6), one_to_six);

    const std::vector<std::string> short_of_one{"1", "2", "3", "4", "5"};
    EXPECT_FALSE(read_argument_record(short_of_one, state_layout, values, fault));
    // A wrong count belongs to no single argument, so the place is "arguments" without a number.
    EXPECT_EQ(fault.where + ": " + fault.message,
              "arguments: expected 6 numbers (rx ry rz vx vy vz), found 5");

    // Each argument must be one whole number; the comma that separates fields on a line is not
    // accepted here.
    const std::vector<std::string> bad{"1", "2", "3", "4", "5", "6,"};
    EXPECT_FALSE(read_argument_record(bad, state_layout, values, fault));
    EXPECT_EQ(fault.where + ": " + fault.message,
              "argument 6 (vz): expected a number, found \"6,\"");
}

}  // namespace
}  // namespace twobody
