/*
 * Checks the reads of a deck, its opening by name and the report of an unreadable one, on real
 * files in the temporary directory. Tables of texts drive the real and integer reads: each case
 * first takes its good values, then expect_failure checks the fault that ends it and that the deck
 * stays put afterwards. A second test compares read_real with a regular expression and strtod on
 * random texts, keeping its own count of line and column. The remaining tests cover system errors
 * and the order of grouped reads.
 */
#include "common/deck.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "common/report.h"

namespace twobody {
namespace {

using namespace std::string_literals;

// A deck open on a temporary file holding text. The file is unlinked at
// once; the open descriptor keeps it readable.
struct TextDeck {
    Deck deck;

    explicit TextDeck(const std::string& text) {
        std::string path = (std::filesystem::temp_directory_path() / "deck_test_XXXXXX").string();
        // mkstemp writes the unique name over the six X's in place, so path must be a writable
        // string.
        const int fd = ::mkstemp(path.data());
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
        deck.name = path;
        // The file is opened afresh, read only, so that reading starts at its first byte; it must
        // happen before the unlink, while the name still exists.
        deck.descriptor = ::open(path.c_str(), O_RDONLY);
        EXPECT_GE(deck.descriptor, 0);
        ::unlink(path.c_str());
    }
    // The destructor closes the descriptor, so copying is deleted: two copies would close the same
    // descriptor twice.
    ~TextDeck() { ::close(deck.descriptor); }
    TextDeck(const TextDeck&) = delete;
    TextDeck& operator=(const TextDeck&) = delete;
};

// The value put into a target before a read, to show whether the read wrote to it. It is a whole
// number within 16 bits, so expect_failure can cast it to either value type without loss.
constexpr double unset = -777.0;
constexpr double smallest_subnormal = std::numeric_limits<double>::denorm_min();

// What successive reads take from a text, then the failure of the read
// after them: its fault, line and column, and what it found there.
struct ReadsCase {
    const char* what;
    std::string text;
    // Integers are kept as doubles too, which hold every 16-bit value exactly, so that both tables
    // share this type.
    std::vector<double> values;
    DeckFault fault;
    // Where the failed value begins, after any whitespace; for a deck that ended, the place just
    // past its last byte. The 13 characters of "1 2 3 4 5 6 7" give column 14.
    long line;
    long column;
    std::string found;
};

// Checks the failure that ends a case, and that reads after it do nothing.
template <typename Value>
void expect_failure(Deck& deck, const ReadsCase& c, void (*read)(Deck&, Value&)) {
    Value value = static_cast<Value>(unset);
    read(deck, value);
    EXPECT_TRUE(deck_failed(deck));
    EXPECT_EQ(deck.fault, c.fault);
    // The failing read is itself counted, so after seven good values the fault is at value 8.
    EXPECT_EQ(deck.fault_value, static_cast<int>(c.values.size()) + 1);
    EXPECT_EQ(deck.fault_line, c.line);
    EXPECT_EQ(deck.fault_column, c.column);
    EXPECT_EQ(deck.found, c.found);
    EXPECT_EQ(value, static_cast<Value>(unset)) << "a failed read sets nothing";

    // Reads of both kinds are tried after the fault. They must return before counting a value or
    // skipping whitespace, so the place of the fault and the position in the deck both stay as
    // they were.
    const long line = deck.line;
    const long column = deck.column;
    double later = unset;
    std::int16_t later_integer = 7;
    read_real(deck, later);
    read_integer(deck, later_integer);
    EXPECT_EQ(later, unset);
    EXPECT_EQ(later_integer, 7);
    EXPECT_EQ(deck.fault_value, static_cast<int>(c.values.size()) + 1);
    EXPECT_EQ(deck.line, line);
    EXPECT_EQ(deck.column, column);
}

TEST(ReadReal, TableOfTexts) {
    // This is exactly 1 + 2^-53, halfway between 1 and the next double, 1 + 2^-52. Rounding to
    // even gives 1; the same digits followed by 300 zeros and a 1 lie just above the tie and must
    // round up.
    const std::string tie_above_one = "1.00000000000000011102230246251565404236316680908203125";
    // With a buffer of 4096 bytes, 4094 blanks leave room for just two bytes of the number. In
    // "1e5" the look-ahead past the e then needs a refill that moves the unread "1e" to the front
    // of the buffer.
    const std::string padding(4094, ' ');
    // Two rows fix the length limit: "1", 506 zeros and "e-506" make 512 characters and are read
    // as 1, while one zero more makes 513 and is refused. Where a number stops early, the next
    // read starts at the leftover: "1e x" gives 1, then fails at column 2 on the e.
    const ReadsCase cases[] = {
        {"seven on one line", "1 2 3 4 5 6 7", {1, 2, 3, 4, 5, 6, 7}, DeckFault::ended, 1, 14, ""},
        {"the same on three lines", "1 2 3\n4 5 6\n7\n", {1, 2, 3, 4, 5, 6, 7}, DeckFault::ended, 4, 1, ""},
        {"forms of a real, every kind of whitespace", "\t 1.5e3\v1.5E3\f.5\r\n5. +5 -.5e-2",
         {1500, 1500, 0.5, 5, 5, -0.005}, DeckFault::ended, 2, 13, ""},
        {"CR LF line ends", "1\r\n2\r\n", {1, 2}, DeckFault::ended, 3, 1, ""},
        {"a sign ends the number before it", "1-2", {1, -2}, DeckFault::ended, 1, 4, ""},
        {"d is no exponent", "1.5d3", {1.5}, DeckFault::not_a_number, 1, 4, "\"d3\""},
        {"e without digits stays unread", "1e x", {1}, DeckFault::not_a_number, 1, 2, "\"e\""},
        {"e and sign without digits stay unread", "1e+x", {1}, DeckFault::not_a_number, 1, 2, "\"e+x\""},
        {"E and sign at the end of the deck", "1E-", {1}, DeckFault::not_a_number, 1, 2, "\"E-\""},
        {"hexadecimal", "0x1A", {0}, DeckFault::not_a_number, 1, 2, "\"x1A\""},
        {"inf", "inf", {}, DeckFault::not_a_number, 1, 1, "\"inf\""},
        {"nan with a sign", "\n  -nan", {}, DeckFault::not_a_number, 2, 3, "\"-nan\""},
        {"a comma", "7000, 100", {7000}, DeckFault::not_a_number, 1, 5, "\",\""},
        {"a point alone", ".", {}, DeckFault::not_a_number, 1, 1, "\".\""},
        {"no digit before the exponent", "+.e5", {}, DeckFault::not_a_number, 1, 1, "\"+.e5\""},
        {"a sign alone", "- 5", {}, DeckFault::not_a_number, 1, 1, "\"-\""},
        {"long text is cut", "abcdefghijklmnopqrstuvwxyz0123456789", {}, DeckFault::not_a_number, 1, 1,
         "\"abcdefghijklmnopqrstuvwx...\""},
        {"a NUL byte", "1 \0 2"s, {1}, DeckFault::not_a_number, 1, 3, "the byte 0x00"},
        {"a byte of UTF-8", "1 \xc3\xa9", {1}, DeckFault::not_a_number, 1, 3, "the byte 0xC3"},
        {"beyond the doubles", "1e400", {}, DeckFault::out_of_range, 1, 1,
         "\"1e400\" is beyond the range of doubles"},
        {"beyond the doubles, negative", "5  -1e400", {5}, DeckFault::out_of_range, 1, 4,
         "\"-1e400\" is beyond the range of doubles"},
        {"underflow gives the nearest double",
         "1e-400 4.9e-324 2.4703282292062328e-324 2.4703282292062327e-324 -1e-400",
         {0.0, smallest_subnormal, smallest_subnormal, 0.0, -0.0}, DeckFault::ended, 1, 72, ""},
        {"hundreds of digits: a tie goes to even, anything above it up",
         tie_above_one + " " + tie_above_one + std::string(300, '0') + "1",
         {1.0, 1.0000000000000002}, DeckFault::ended, 1, 413, ""},
        {"the longest number, across the buffer", padding + "1" + std::string(506, '0') + "e-506",
         {1.0}, DeckFault::ended, 1, 4607, ""},
        {"a number one character longer", "1" + std::string(507, '0') + "e-507", {}, DeckFault::too_long, 1, 1,
         "\"100000000000000000000000...\" runs beyond 512 characters, the most a number may have"},
        {"digits without end are not all taken", "5 -" + std::string(100000, '7'), {5}, DeckFault::too_long, 1,
         3, "\"-77777777777777777777777...\" runs beyond 512 characters, the most a number may have"},
        {"the exponent's look-ahead across the buffer", padding + "1e5 2", {1e5, 2}, DeckFault::ended, 1,
         4100, ""},
        {"an empty deck", "", {}, DeckFault::ended, 1, 1, ""},
        {"a deck of blanks", "  \n\t \n  ", {}, DeckFault::ended, 3, 3, ""},
    };
    for (const ReadsCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextDeck text(c.text);
        for (const double expected : c.values) {
            double value = unset;
            read_real(text.deck, value);
            // A fault here ends the whole test, since the reads after it would do nothing and only
            // repeat the failure.
            ASSERT_FALSE(deck_failed(text.deck)) << text.deck.found;
            // The bits are compared because 0.0 == -0.0 holds: "-1e-400" must underflow to a zero
            // that keeps its sign.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
                << value << " instead of " << expected;
        }
        expect_failure<double>(text.deck, c, read_real);
    }
}

// The reads of random texts against another reading of the same syntax: a
// greedy regular expression, matched where each read starts, takes the
// longest real there.
TEST(ReadReal, AgreesWithALongestMatchOnRandomTexts) {
    // The two forms of the mantissa begin with a digit or with a point, so at most one can match
    // and their order does not matter. The exponent group needs a digit, so "1e+" matches only
    // "1".
    const std::regex real("[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?");
    // Digits, points, signs and exponent letters are repeated to make numbers and near-numbers
    // frequent; the comma and x can begin no real.
    const std::string alphabet = "0123456789011..eE+-+- \n\t,x";
    // The fixed seed gives the engine the same sequence on every run, and the trace below shows
    // the text of a failing case.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // Length 0 gives an empty deck. At most 24 characters keeps the texts far below
    // deck_number_max, so too_long cannot occur here.
    std::uniform_int_distribution<int> length(0, 24);
    for (int k = 0; k < 3000; ++k) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
            text += alphabet[pick(random)];
        }
        SCOPED_TRACE("text \"" + text + "\"");
        TextDeck deck(text);

        // The expected position is tracked apart from the deck's own: at indexes the text, while
        // line and column follow the same counting from 1.
        std::size_t at = 0;
        long line = 1;
        long column = 1;
        // The loop has no condition of its own but must end: each pass either breaks or moves at
        // forward by a match of at least one character.
        for (int value_number = 1;; ++value_number) {
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
                line = text[at] == '\n' ? line + 1 : line;
                column = text[at] == '\n' ? 1 : column + 1;
                ++at;
            }
            double value = unset;
            read_real(deck.deck, value);
            std::smatch match;
            // The match keeps iterators into the string searched, so rest is a named object that
            // outlives its use.
            const std::string rest = text.substr(at);
            const bool number =
                std::regex_search(rest, match, real, std::regex_constants::match_continuous);
            // The end of the text is told apart from a bad character: with nothing left the fault
            // must be ended, otherwise not_a_number.
            if (at == text.size() || !number) {
                ASSERT_TRUE(deck_failed(deck.deck));
                EXPECT_EQ(deck.deck.fault, at == text.size() ? DeckFault::ended : DeckFault::not_a_number);
                EXPECT_EQ(deck.deck.fault_value, value_number);
                EXPECT_EQ(deck.deck.fault_line, line);
                EXPECT_EQ(deck.deck.fault_column, column);
                break;
            }
            // Only the matched text goes to strtod, so forms that strtod takes but a deck does
            // not, such as hexadecimal, never reach it. An overflow comes back as infinity, which
            // read_real must report as out_of_range.
            const double converted = std::strtod(match.str().c_str(), nullptr);
            if (std::isinf(converted)) {
                EXPECT_EQ(deck.deck.fault, DeckFault::out_of_range);
                EXPECT_EQ(deck.deck.fault_column, column);
                break;
            }
            ASSERT_FALSE(deck_failed(deck.deck)) << "value " << value_number;
            EXPECT_EQ(value, converted) << "value " << value_number;
            // A match holds no whitespace, so the line stays and the column moves by the length of
            // the match.
            at += static_cast<std::size_t>(match.length());
            column += static_cast<long>(match.length());
        }
    }
}

TEST(ReadReal, AFileThatCannotBeReadIsReportedWithTheSystemsReason) {
    // A descriptor open for writing only cannot be read from.
    std::string path = (std::filesystem::temp_directory_path() / "deck_test_XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    constexpr const char* meanings[] = {"mu"};
    Deck deck;
    // The layout only points at the meanings, so the array must live as long as the deck is
    // reported on.
    deck.layout = DeckLayout{meanings, 1};
    deck.name = "w.deck";
    deck.descriptor = ::open(path.c_str(), O_WRONLY);
    ::unlink(path.c_str());
    double value = unset;
    // The failed read leaves no byte to peek at, as at the end of a deck; it is the saved system
    // error that makes the fault unreadable instead of ended.
    read_real(deck, value);
    ::close(deck.descriptor);
    EXPECT_EQ(deck.fault, DeckFault::unreadable);
    EXPECT_EQ(deck.system_error, EBADF);
    EXPECT_EQ(value, unset);

    // The report is captured whole, so its layout, the meaning "mu" and the system's text for
    // EBADF are all checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(report_deck_fault("prog", deck), failure_status);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prog: deck \"w.deck\", line 1, column 1: value 1 of 1 (mu): cannot read the deck: Bad file "
              "descriptor\n");
}

// Callers that name their decks themselves open them with no dialogue; a
// missing file and a directory are open failures with the system's reason.
TEST(OpenDeckFile, OpensByNameAndReportsWhyNot) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string path = (folder / "open_deck_file_test.deck").string();
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("2.5", file);
    std::fclose(file);

    Deck deck;
    ASSERT_EQ(open_deck_file(deck, path), DeckOpen::opened);
    EXPECT_EQ(deck.name, path);
    double value = unset;
    read_real(deck, value);
    EXPECT_EQ(value, 2.5);
    close_deck(deck);
    EXPECT_EQ(deck.descriptor, -1);
    // Removing the file makes the same path serve as the missing file of the next check.
    std::filesystem::remove(path);

    Deck missing;
    EXPECT_EQ(open_deck_file(missing, path), DeckOpen::open_failed);
    EXPECT_EQ(missing.system_error, ENOENT);
    Deck directory;
    EXPECT_EQ(open_deck_file(directory, folder.string()), DeckOpen::open_failed);
    EXPECT_EQ(directory.system_error, EISDIR);
    Deck with_nul;
    // The s suffix keeps the byte after the NUL, giving a name of three bytes; a plain literal
    // converted to a string would stop at "a".
    EXPECT_EQ(open_deck_file(with_nul, "a\0b"s), DeckOpen::name_has_nul);
}

TEST(ReadThreeReals, TakesThreeRealsInOrder) {
    TextDeck text("7000 100 -50\n0.5,");
    double x = unset;
    double y = unset;
    double z = unset;
    read_three_reals(text.deck, x, y, z);
    EXPECT_EQ(x, 7000.0);
    EXPECT_EQ(y, 100.0);
    EXPECT_EQ(z, -50.0);
    // The second call takes 0.5, fails on the comma and skips its third read. The fault therefore
    // stays at value 5, column 4 of the second line, and is not moved on to value 6.
    read_three_reals(text.deck, x, y, z);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(y, 100.0) << "the failed read leaves its target";
    EXPECT_EQ(text.deck.fault_value, 5);
    EXPECT_EQ(text.deck.fault_column, 4);
}

TEST(ReadInteger, TableOfTexts) {
    // The range is lopsided, so 32768 fails while -32768 is read. Length is judged before range:
    // 513 zeros are too_long although their value would fit, and 510 zeros between a minus sign
    // and a 5 make 512 characters and give -5.
    const ReadsCase cases[] = {
        {"signs and leading zeros", "7 +7 -7 0007 -0", {7, 7, -7, 7, 0}, DeckFault::ended, 1, 16, ""},
        {"the ends of the range", "-32768\n32767", {-32768, 32767}, DeckFault::ended, 2, 6, ""},
        {"one above the range", "32768", {}, DeckFault::out_of_range, 1, 1,
         "\"32768\" is outside the integer range -32768 to 32767"},
        {"one below the range", " -32769", {}, DeckFault::out_of_range, 1, 2,
         "\"-32769\" is outside the integer range -32768 to 32767"},
        {"far beyond the range", "123456789012345678901234567890", {}, DeckFault::out_of_range, 1, 1,
         "\"123456789012345678901234...\" is outside the integer range -32768 to 32767"},
        {"the longest integer", "-" + std::string(510, '0') + "5", {-5}, DeckFault::ended, 1, 513, ""},
        {"an integer one character longer", std::string(513, '0'), {}, DeckFault::too_long, 1, 1,
         "\"000000000000000000000000...\" runs beyond 512 characters, the most a number may have"},
        {"a point ends the integer", "7.5", {7}, DeckFault::not_a_number, 1, 2, "\".5\""},
        {"an exponent ends the integer", "1e3", {1}, DeckFault::not_a_number, 1, 2, "\"e3\""},
        {"a letter", "x", {}, DeckFault::not_a_number, 1, 1, "\"x\""},
        {"a sign alone", "+", {}, DeckFault::not_a_number, 1, 1, "\"+\""},
        {"an empty deck", "", {}, DeckFault::ended, 1, 1, ""},
    };
    for (const ReadsCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextDeck text(c.text);
        for (const double expected : c.values) {
            // No case expects 99, so a read that reports success without storing a value shows up.
            std::int16_t value = 99;
            read_integer(text.deck, value);
            ASSERT_FALSE(deck_failed(text.deck)) << text.deck.found;
            EXPECT_EQ(value, static_cast<std::int16_t>(expected));
        }
        expect_failure<std::int16_t>(text.deck, c, read_integer);
    }
}

}  // namespace
}  // namespace twobody
