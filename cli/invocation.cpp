/*
 * Turns the command line into an Invocation, or answers it at once with help, the version or a
 * usage error. The arguments are looked over before CLI11 sees them, so that mistyped words and
 * misplaced options get this command's own messages; CLI11 then only sorts the words into the
 * texts of OptionTexts. Those texts are converted and checked against each other for the chosen
 * subcommand, and the results go into the Invocation. A check that fails throws UsageError, which
 * parse_invocation catches and reports together with a hint at the right --help.
 */
#include "cli/invocation.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <limits>

#include "cli/numbers.h"
#include "cli/suggestions.h"
#include "common/report.h"

#ifndef TWOBODY_VERSION
#error "TWOBODY_VERSION is set by the build"
#endif

namespace twobody {

namespace {

constexpr const char* program = "twobody";

// A command-line value that does not do, with the option it belongs to.
struct UsageError {
    // The whole sentence to print, option name included: the catch in parse_invocation adds only
    // the hint line.
    std::string message;
};

// The text of each option as given; the numbers are read by the suite's own
// syntax, not by the option parser's.
struct OptionTexts {
    // The initial values of format and position are the defaults of --format and --anomaly. The
    // other texts start empty, and since an empty text can also be given on purpose, later code
    // asks command.count whether an option was present. Several subcommands bind the same field
    // (mu, for one), which does no harm as a single subcommand is parsed in a run.
    std::string format = "text";
    std::string input;
    std::string mu;
    std::string psi;
    std::vector<std::string> to;
    std::string from;
    std::string step;
    std::string steps;
    std::string e;
    // The --from and --to of anomaly name kinds of angle, while those of propagate are times and
    // its --to repeats, so the two pairs have fields of their own.
    std::string anomaly_from;
    std::string anomaly_to;
    bool retrograde = false;
    std::string normal;
    std::string way;
    std::string revolutions;
    std::string branch;
    std::string all;
    bool keep_going = false;
    std::string jobs;
    std::string position = "mean";
    std::vector<std::string> numbers;
};

constexpr const char* main_description =
    "Two-body orbits from the command line, on the library of propagate, rv2elem, elem2rv and\n"
    "anomaly, with its anomalies of every conic and Lambert's problem: where a subcommand does\n"
    "what one of those programs does, its numbers agree with that program's.";

constexpr const char* main_footer = R"(
twobody help SUBCOMMAND shows the options of a subcommand, as twobody SUBCOMMAND --help.

Records are read from the numbers given as arguments (one record), or one a line from
--input FILE or standard input: numbers separated by blanks or commas; '#' starts a
comment; blank lines are passed over. A first line that does not begin with a number is
a header naming the columns (quoted or not, in any case): the values are then taken from
the columns of their names, so the csv that twobody writes can be read back. Negative
numbers (-300, -.5) are numbers, not options.

Output (--format): text, the programs' real field, one row a line; csv, a header row and
the shortest numbers that read back to the same doubles, angles in [0, 360); jsonl, one
JSON object a line, its numbers as in csv.
Notices (a parabolic, equatorial or circular orbit) and math-function fault lines are a
"notices" column in csv and jsonl, and notes on standard error in text.

Exit status: 0 when every record was computed; 1 on a bad record (the run stops there,
with the rows before it written; with --keep-going it goes on) or a record that cannot be
computed (an error line, and the run goes on); 2 on a usage error.

Example:
  twobody elements --mu 398600.4418 6800 1200 -300 -1.2 6.9 3.1)";

// The default of --from and the rules on which options go together are carried out in
// propagate_times; a change there has to be made in these words too.
constexpr const char* propagate_footer = R"(
Each record: a state, rx ry rz vx vy vz. Each time of flight gives one row:
  rx,ry,rz,vx,vy,vz,t    (the state at time t after the record's epoch)
Times: --to T, repeatable, in the order given; or a grid: --from T0 (default 0) --to T1
with --step DT (the times T0 + k DT that do not pass T1) or --steps N (N equal steps,
N + 1 times, the last exactly T1). Each record's first solve starts from --psi; each
later time starts from the psi the time before it reached, as propagate does.
A flight that cannot be computed gives an error line naming the record and the time.

Example:
  twobody propagate --mu 398600.4418 --from 0 --to 5400 --step 600 7000 100 -50 0.5 7.5 1)";

constexpr const char* elements_footer = R"(
Each record: a state, rx ry rz vx vy vz. Each row: the elements as rv2elem computes
them, then the time from periapsis and the anomalies of the conic's own kind:
  a,e,i,lan,w,m,true_anom,eccen_anom,semi_latus_rectum,period,
  t_periapsis,conic_anom,conic_mean_anom,notices
Angles in degrees. t_periapsis: the signed time since the nearest periapsis (below 0
before it). conic_anom, conic_mean_anom, signed about periapsis: E and M (degrees) on
an ellipse, F and N = e sinh F - F (degrees) on a hyperbola, D = tan(nu/2) and
B = D + D^3/3 (pure numbers) on a parabola. A hyperbola (a below 0) has m, eccen_anom
and period as rv2elem gives them (0 or 360, and 0). Notices: parabolic, equatorial,
perigee-undefined, and the fault lines sqrt-domain, pow-domain, acos-domain,
atan2-domain (those of rv2elem's elliptic formulas on a hyperbola are not given).

Example:
  twobody elements --mu 398600.4418 --format csv 6800 1200 -300 -1.2 6.9 3.1)";

constexpr const char* state_footer = R"(
Each record: elements, a e i lan w X (angles in degrees), of any conic: a above 0 for
e below 1, below 0 for e above 1, and for e = 1 the semi-latus rectum p in its place.
X is what --anomaly says (and the column a header names): mean (m: M or N in degrees,
Barker's B = D + D^3/3 for e = 1), true (true_anom, degrees) or time (t_periapsis,
the time since periapsis). A header that names semi_latus_rectum and conic_mean_anom
too, as elements writes them, gives a parabola's p from the first (its a is rv2elem's 0)
and a parabola's or hyperbola's mean anomaly from the second (its m is rv2elem's, 0 or
360). Each row:
  rx,ry,rz,vx,vy,vz,notices
An ellipse by its mean anomaly is converted as elem2rv converts it (m is first reduced
into (-360, 360) exactly). A set that fits no conic, or a true anomaly beyond the
asymptotes, gives an error line. Notices: sin-tloss, cos-tloss (an angle beyond 2^31
radians).

Examples:
  twobody state --mu 398600.4418 7000 0.01 51.6 40 30 90
  twobody state --mu 398600.4418 --anomaly time -- -15000 1.5 30 40 50 -3600)";

constexpr const char* anomaly_footer = R"(
Each record: one angle in degrees, of the kind --from. Each row: the angle and the
converted angle, in columns named after their kinds, and the notices:
  FROM,TO,notices        (for instance mean,true,notices)
An ellipse (e below 1): mean to eccentric solves Kepler's equation as elem2rv does
(from M itself; M of 360 or more in magnitude is brought into (-360, 360) with its
sign); eccentric to mean is M = E - e sin E; eccentric and true convert as anomaly
does (the angle is brought into [0, 360] first); mean and true go through the
eccentric anomaly. A hyperbola (e above 1): eccentric is F and mean N = e sinh F - F,
both in degrees; a parabola (e = 1): eccentric is D = tan(nu/2) and mean Barker's
B = D + D^3/3, pure numbers; true lies within the asymptotes, signed (in text).
In csv and jsonl a converted E or M of an ellipse, or true anomaly of any conic, lies
in [0, 360): one below 0 is written a turn on, or as 0 where that rounds to 360 (an M
of -7e-19, say).

Example:
  twobody anomaly --e 0.1 --from mean --to true 30 45 60)";

// The exclusions and the default directions told here are carried out in transfer_request, and the
// two must agree.
constexpr const char* lambert_footer = R"(
Each record: two positions and the time of flight between them, r1x r1y r1z r2x r2y r2z t,
and optionally the number of whole revolutions N (with --all the most). Each transfer
gives one row:
  rx,ry,rz,vx,vy,vz,v2x,v2y,v2z,t,revolutions,branch,error_estimate,iterations
rx..vz: r1 and the velocity v1 there (a state that propagate carries to r2 in t);
v2x..v2z: the velocity at r2; branch: 0 for N = 0, -1 left, 1 right; error_estimate: the
estimated relative error of v1 and v2; iterations: the evaluations of the time equation.
The transfer is prograde about the normal (default +z; --retrograde the other way), or
--way short|long. N >= 1 gives both branches unless --branch names one; --all MAX gives
every transfer of 0 to MAX revolutions. Opposite positions (180 degrees) need a normal;
a position along the other gives the radial transfer. A record with no transfer gives an
error line.

Example:
  twobody lambert --mu 1 1 0 0 -1.3 0.8 0.1 4.5)";

// The record of propagate and elements, as their help names it.
constexpr const char* state_record_help = "One state: rx ry rz vx vy vz";

// Gives a number or does not return: both failures of read_number become a UsageError that names
// the option and quotes the text as it stands, so callers need no check of their own for a
// malformed number.
double number_option(const std::string& option, const std::string& text) {
    double value = 0.0;
    switch (read_number(text, value)) {
    case NumberRead::ok:
        return value;
    case NumberRead::not_a_number:
        throw UsageError{option + ": expected a number, found \"" + text + "\""};
    case NumberRead::out_of_range:
        throw UsageError{option + ": \"" + text + "\" is beyond the range of doubles"};
    }
    // Reached only by a value outside the enumerators; it gives the compiler a return on every
    // path.
    return value;
}

// A whole number beyond long long is given as the nearest end of its range,
// for the caller's own range check to refuse with its own words. A leading
// '+' before a digit is taken, as the reals of the options take it.
long long whole_number_option(const std::string& option, const std::string& text) {
    // std::from_chars takes no leading '+', so it is stepped over here, but only before a digit:
    // "+5" is read as 5, while "+-5" keeps its '+' and is refused instead of being read as -5.
    const bool plus = text.size() > 1 && text.front() == '+' && text[1] >= '0' && text[1] <= '9';
    const char* begin = text.data() + (plus ? 1 : 0);
    long long value = 0;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // On overflow from_chars leaves value alone but still moves end past all the digits, so the
    // test of end tells a pure number from one with a tail. "99999999999999999999" becomes the
    // largest long long, which the range check of --jobs then refuses; "99999999999999999999x"
    // goes on to the error below.
    if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
        return text.front() == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    }
    // A number followed by anything else is refused as well: "1.5" stops at the '.', so end falls
    // short of the end of the text.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        throw UsageError{option + ": expected a whole number, found \"" + text + "\""};
    }
    return value;
}

// The match is exact, case included. An unknown word throws, so no value stands for
// "unrecognised"; a new kind needs its line here, its place in the message and its words in the
// help of state.
ConicPosition position_option(const std::string& text) {
    if (text == "mean") return ConicPosition::mean_anomaly;
    if (text == "true") return ConicPosition::true_anomaly;
    if (text == "time") return ConicPosition::time_from_periapsis;
    throw UsageError{"--anomaly: expected mean, true or time, found \"" + text + "\""};
}

// Serves both --from and --to of anomaly, which is why the option's name is passed in for the
// message.
Anomaly anomaly_option(const std::string& option, const std::string& text) {
    if (text == "mean") return Anomaly::mean;
    if (text == "eccentric") return Anomaly::eccentric;
    if (text == "true") return Anomaly::true_anomaly;
    throw UsageError{option + ": expected mean, eccentric or true, found \"" + text + "\""};
}

// Also run on the default "text" when --format is absent, so that default must remain one of the
// accepted words.
OutputFormat format_option(const std::string& text) {
    if (text == "text") return OutputFormat::text;
    if (text == "csv") return OutputFormat::csv;
    if (text == "jsonl") return OutputFormat::jsonl;
    throw UsageError{"--format: expected text, csv or jsonl, found \"" + text + "\""};
}

// " did you mean ..." for a mistyped word, or nothing when no candidate is close.
std::string did_you_mean(const std::string& word, const std::vector<std::string>& candidates) {
    // closest_word gives an empty string for no near match, and the message then ends without a
    // suggestion. The result begins with "; " because callers append it to a finished clause.
    const std::string closest = closest_word(word, candidates);
    return closest.empty() ? "" : "; did you mean \"" + closest + "\"?";
}

// Whether an argument is an option word rather than a value: it begins
// with a dash and is not a number ("-300", "-.5", "-1e999" and "-" are
// values).
bool is_option_word(const std::string& word) {
    double value = 0.0;
    // Only the part before the first comma is read, so a --normal of "-1,0,0" is judged by "-1". A
    // number out of range counts as a value too: "-1e999" gets through to number_option, which can
    // then say what is wrong with it.
    return word.size() > 1 && word.front() == '-' &&
           read_number(word.substr(0, word.find(',')), value) == NumberRead::not_a_number;  // "-1,0,0" a value
}

// The long names of the options of command ("--mu", ..., "--help").
std::vector<std::string> option_names(const CLI::App& command) {
    std::vector<std::string> names;
    // CLI11 keeps long names without their dashes, so these are put back to compare with words as
    // typed. The positional "numbers" has no long name and is therefore not suggested.
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            names.push_back("--" + name);
        }
    }
    return names;
}

// The arguments as the parser is to take them: a number that begins with
// "-." is given as "-0." and the same digits, the same number, which the
// parser would take for an option otherwise.
std::vector<std::string> parser_words(int argc, const char* const* argv) {
    std::vector<std::string> words(argv, argv + argc);
    // Starts at 1 because word 0 is the program's name. For example "-.5" becomes "-0.5". A word
    // like "-.x", which read_number does not accept, is left as it is.
    for (std::size_t k = 1; k < words.size(); ++k) {
        double value = 0.0;
        if (words[k].starts_with("-.") && read_number(words[k], value) != NumberRead::not_a_number) {
            words[k].insert(1, "0");
        }
    }
    return words;
}

// The texts of the numbers as they were given: a number the parser was given
// as "-0..." in place of "-..." is given back its own text, for messages.
void restore_number_texts(OptionTexts& texts, int argc, const char* const* argv) {
    // Undoes parser_words by looking for the short form among the original arguments: for "-0.5"
    // it builds "-" and ".5" and searches for "-.5". If that was typed, the zero at index 1 is
    // dropped; otherwise the user wrote the zero and it stays. Both spellings are the same number,
    // so only the wording of messages depends on this.
    const auto restore = [&](std::string& text) {
        if (text.starts_with("-0.") &&
            std::find(argv + 1, argv + argc, "-" + text.substr(2)) != argv + argc) {
            text.erase(1, 1);
        }
    };
    for (std::string* text : {&texts.mu, &texts.psi, &texts.from, &texts.step, &texts.e}) {
        restore(*text);
    }
    std::for_each(texts.to.begin(), texts.to.end(), restore);
    std::for_each(texts.numbers.begin(), texts.numbers.end(), restore);
}

// The subcommands by name.
struct Subcommand {
    // Owned by the parent CLI::App, so the pointer is good only while that lives.
    CLI::App* app;
    Command command;
};

// The names of the subcommands of app, in their order.
std::vector<std::string> subcommand_names(const CLI::App& app) {
    std::vector<std::string> names;
    // The filter that accepts everything matters: without one, get_subcommands gives the
    // subcommands already parsed, and this runs before the parse, when there are none.
    for (const CLI::App* subcommand : app.get_subcommands([](const CLI::App*) { return true; })) {
        names.push_back(subcommand->get_name());
    }
    return names;
}

// The subcommand of that name; throws UsageError naming an unknown one.
const CLI::App* subcommand_named(const CLI::App& app, const std::string& word) {
    // Compares whole names, so an abbreviation such as "prop" is unknown and gets at most a
    // suggestion.
    for (const CLI::App* subcommand : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (subcommand->get_name() == word) {
            return subcommand;
        }
    }
    throw UsageError{"unknown subcommand \"" + word + "\"" + did_you_mean(word, subcommand_names(app))};
}

// The subcommand that the first argument names, or null for an option of
// the command itself (--help, --version), which the parser answers. Throws
// UsageError for no argument, an unknown word or an unknown option.
const CLI::App* first_word_subcommand(const CLI::App& app, const std::vector<std::string>& args) {
    // With no arguments the message lists the names in the order they were added: "a subcommand is
    // needed: propagate, elements, state, anomaly, lambert".
    if (args.empty()) {
        std::string names;
        for (const std::string& name : subcommand_names(app)) {
            names += (names.empty() ? "" : ", ") + name;
        }
        throw UsageError{"a subcommand is needed: " + names};
    }
    const std::string& word = args.front();
    // Anything that is not an option word is taken for a subcommand's name, a number included:
    // "twobody 7000" reports an unknown subcommand "7000".
    if (!is_option_word(word)) {
        return subcommand_named(app, word);
    }
    // Options of a subcommand are not options of app, so "--mu" in first place is refused here;
    // the subcommand has to come first.
    if (app.get_option_no_throw(word) == nullptr) {
        throw UsageError{"unknown option \"" + word + "\"" + did_you_mean(word, option_names(app))};
    }
    if (word == "--version" && args.size() > 1) {
        throw UsageError{"--version takes nothing after it, found \"" + args[1] + "\""};
    }
    // Null tells parse_invocation to skip check_option_words. The parse that follows then ends in
    // CallForHelp or CallForVersion.
    return nullptr;
}

// Checks the option words after the subcommand before the parser takes
// them: each names an option of the subcommand, a flag has no "=value", one
// that takes a value is followed by one (not by an option word or the end),
// and only a repeatable option comes twice. Throws UsageError naming the
// option. Returns a hint for a record of the arguments that is one number
// short, for when the numbers end the arguments and an option's number
// comes just before them ("the 7000 after --to is its value"), or nothing.
std::string check_option_words(const CLI::App& command, const std::vector<std::string>& args) {
    std::vector<std::string> seen;
    std::string last_name;           // the last option with a value before the numbers
    std::string last_value;
    std::size_t value_end = 0;       // the argument after that value
    std::size_t numbers_begin = 0;   // the first number of the record; 0 before it
    bool options_among_numbers = false;
    // Index 0 is the subcommand itself. That is also why 0 can mean "no numbers yet" in
    // numbers_begin: no number of the record can stand there.
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string& word = args[k];
        if (word == "--") {
            options_among_numbers = true;  // no hint past "--"
            break;
        }
        if (!is_option_word(word)) {
            // Only the first number's place is kept; later ones leave it alone.
            numbers_begin = numbers_begin == 0 ? k : numbers_begin;
            continue;
        }
        // An option after the first number means the numbers do not simply end the arguments, so
        // the hint is given up.
        options_among_numbers = options_among_numbers || numbers_begin != 0;
        // Cuts "--to=5" down to "--to" for the lookup; a word without '=' stays whole, since
        // substr clamps the length npos.
        const std::string name = word.substr(0, word.find('='));
        const CLI::Option* option = command.get_option_no_throw(name);
        if (option == nullptr) {
            throw UsageError{"unknown option \"" + name + "\"" + did_you_mean(name, option_names(command))};
        }
        // A flag is known by expecting no items, so a flag added later is recognised without a
        // list to update here.
        const bool flag = option->get_items_expected_max() == 0;
        // The name is shorter than the word only when there was a '=', so this catches forms such
        // as "--keep-going=yes".
        if (flag && name.size() < word.size()) {
            throw UsageError{name + " takes no value, found \"" + word.substr(name.size() + 1) + "\""};
        }
        // Only a repeatable option (--to) comes twice; a flag no more than
        // one that takes a value.
        const std::string canonical = option->get_name();
        // Names are compared in the one form get_name gives, so two spellings of an option count
        // as the same one. The policy TakeAll, which parse_invocation sets on propagate's --to, is
        // what marks an option as repeatable.
        if (std::find(seen.begin(), seen.end(), canonical) != seen.end() &&
            option->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll) {
            throw UsageError{name + " is given more than once"};
        }
        seen.push_back(canonical);
        if (flag) {
            continue;
        }
        // The value is inside the word, so there is no following argument to check or to step
        // over.
        if (name.size() < word.size()) {
            continue;  // --to=T
        }
        const std::string expected = name + ": expected a value (" + option->get_type_name() + "), found ";
        if (k + 1 == args.size()) {
            throw UsageError{expected + "the end of the arguments"};
        }
        const std::string& value = args[k + 1];
        // Negative numbers are not option words, so "--to -5400" passes, whereas "--to --step" is
        // reported here and --step is not swallowed as a time.
        if (is_option_word(value)) {
            throw UsageError{expected + "\"" + value + "\""};
        }
        // Remembers the last option and value before the numbers. value_end is k + 2, the argument
        // after the value, where the record has to begin for the hint to apply.
        if (numbers_begin == 0) {
            last_name = name;
            last_value = value;
            value_end = k + 2;
        }
        // Steps over the value, which would otherwise be taken for the first number of the record.
        k += 1;
    }
    double number = 0.0;
    // For "propagate --mu 1 --to 7000 100 -50 0.5 7.5 1", --to is at 3, so value_end is 5, and the
    // first number, 100, is at 5 as well: the hint says that 7000 belongs to --to. A flag between
    // the value and the numbers moves numbers_begin on and there is no hint; nor is there one when
    // the last value is a word, as in "--format csv".
    if (numbers_begin == 0 || numbers_begin != value_end || options_among_numbers ||
        read_number(last_value, number) != NumberRead::ok) {
        return "";
    }
    // Only the text is made here. Whether the record really is a number short is not decided by
    // this function, so the hint must not be printed on its own.
    return "the " + last_value + " after " + last_name + " is its value";
}

// The options every subcommand has: the output format and the input file,
// the numbers of one record as arguments.
void add_record_options(CLI::App& command, OptionTexts& texts, const char* numbers_help) {
    // CLI11 writes to the bound field only when the option is given, which keeps the defaults set
    // in OptionTexts.
    command.add_option("--format", texts.format, "Output format: text (default), csv or jsonl")
        ->type_name("FORMAT");
    command.add_option("--input", texts.input,
                       "Read the records from FILE, one a line (default, or -: standard input)")
        ->type_name("FILE");
    command.add_flag("--keep-going", texts.keep_going,
                     "After a bad record, report it and go on (the exit status is still 1)");
    command.add_option("--jobs", texts.jobs,
                       "Compute a stream's records on N threads, written in order (default 1; 0: all cores)")
        ->type_name("N");
    // Without dashes the name makes a positional argument, and the vector takes as many as there
    // are. How many numbers make a record is not checked here.
    command.add_option("numbers", texts.numbers, numbers_help)->type_name("NUMBER");
}

// Added to each subcommand but anomaly, whose conversions need no mu. The parser itself reports a
// missing --mu, because it is required.
void add_mu_option(CLI::App& command, OptionTexts& texts) {
    command.add_option("--mu", texts.mu, "Gravitational parameter, length^3/time^2 (above 0)")
        ->required()
        ->type_name("MU");
}

double positive_mu(const OptionTexts& texts) {
    const double mu = number_option("--mu", texts.mu);
    // Written as a negation so that a NaN would be refused as well, which "mu <= 0.0" would let
    // through.
    if (!(mu > 0.0)) {
        throw UsageError{"--mu must be above 0"};
    }
    return mu;
}

// The times of propagate: the --to list, or a grid.
Times propagate_times(const CLI::App& command, const OptionTexts& texts) {
    Times times;
    // Presence is asked of the parser and not read from the texts, so that an empty value given to
    // --step still counts as given and is reported as a bad number.
    const bool by_step = command.count("--step") > 0;
    const bool by_steps = command.count("--steps") > 0;
    if (by_step && by_steps) {
        throw UsageError{"--step and --steps cannot be given together"};
    }
    if (texts.to.empty()) {
        throw UsageError{"a time is needed: --to T (repeatable), or a grid --from T0 --to T1 --step DT"};
    }
    // Either form of step makes a grid; with neither, the --to values are a plain list, kept in
    // the order given.
    times.grid = by_step || by_steps;
    if (!times.grid) {
        // A lone --from would otherwise be dropped without a word, as a list has no use for it.
        if (command.count("--from") > 0) {
            throw UsageError{"--from makes a grid, which needs --step DT or --steps N"};
        }
        for (const std::string& text : texts.to) {
            times.list.push_back(number_option("--to", text));
        }
    } else {
        // Several --to are fine in a list, but a grid has one end. None at all was refused above,
        // so front() is there to read.
        if (texts.to.size() != 1) {
            throw UsageError{"a grid takes one --to"};
        }
        times.from = command.count("--from") > 0 ? number_option("--from", texts.from) : 0.0;
        times.to = number_option("--to", texts.to.front());
        if (by_step) {
            times.step = number_option("--step", texts.step);
            // With a step of 0 the times T0 + k DT would stay at T0 and never pass T1. A negative
            // step is not refused here.
            if (times.step == 0.0) {
                throw UsageError{"--step must not be 0"};
            }
        } else {
            times.steps = whole_number_option("--steps", texts.steps);
        }
    }
    std::string reason;
    // Runs for lists and grids alike, after every field is filled. When it returns false, reason
    // is the whole message of the usage error, so it has to read as one.
    if (!plan_times(times, reason)) {
        throw UsageError{reason};
    }
    return times;
}

// The three components of --normal, NX,NY,NZ.
Vector3 normal_option(const std::string& text) {
    double c[3] = {};
    std::size_t begin = 0;
    for (int k = 0; k < 3; ++k) {
        // The first two parts end at a comma and the third at the end of the text. For "0,0,1" the
        // parts are [0,1), [2,3) and [4,5).
        const std::size_t end = k < 2 ? text.find(',', begin) : text.size();
        // A missing comma means too few numbers: "0,0" fails at k = 1. A comma still left in the
        // third part means too many: "0,0,1,5" fails at k = 2.
        if (end == std::string::npos || (k == 2 && text.find(',', begin) != std::string::npos)) {
            throw UsageError{"--normal: expected three numbers NX,NY,NZ, found \"" + text + "\""};
        }
        c[k] = number_option("--normal", text.substr(begin, end - begin));
        begin = end + 1;
    }
    // A zero vector has no direction to turn about. The comparison holds for -0.0 too, so "-0,0,0"
    // is refused as well.
    if (c[0] == 0.0 && c[1] == 0.0 && c[2] == 0.0) {
        throw UsageError{"--normal must not be zero"};
    }
    return Vector3{c[0], c[1], c[2]};
}

// A whole number of revolutions from 0 to transfer_revolutions_max.
double revolutions_option(const std::string& option, const std::string& text) {
    const long long n = whole_number_option(option, text);
    // A number too long for long long arrives as the end of its range and is refused here like any
    // other that is too large.
    if (n < 0 || n > static_cast<long long>(transfer_revolutions_max)) {
        // The bound is written out in this message, unlike that of --jobs, which is built from its
        // constant; a change of transfer_revolutions_max has to be repeated here.
        throw UsageError{option + " must be from 0 to 1000000"};
    }
    // The conversion is exact: doubles hold every whole number of this size.
    return static_cast<double>(n);
}

// The transfers lambert asks of every record.
TransferRequest transfer_request(const CLI::App& command, const OptionTexts& texts) {
    // Fields whose option is absent keep the defaults of TransferRequest, so both branches and the
    // default normal are not set here.
    TransferRequest request;
    request.mu = positive_mu(texts);
    // --way picks the transfer by its angle, --normal and --retrograde by its sense about an axis.
    // They are two ways to fix the same choice, so mixing them is an error and neither takes
    // precedence.
    const bool about_normal = texts.retrograde || command.count("--normal") > 0;
    if (command.count("--way") > 0) {
        if (about_normal) {
            throw UsageError{"--way cannot be given with --normal or --retrograde"};
        }
        if (texts.way != "short" && texts.way != "long") {
            throw UsageError{"--way: expected short or long, found \"" + texts.way + "\""};
        }
        request.direction = texts.way == "short" ? LambertDirection::short_way : LambertDirection::long_way;
    } else {
        // --retrograde and --normal do go together: the motion is then against the normal given.
        request.direction = texts.retrograde ? LambertDirection::retrograde : LambertDirection::prograde;
        if (command.count("--normal") > 0) {
            request.normal = normal_option(texts.normal);
            // Tells a normal the user chose from the default one, even when the two have the same
            // components.
            request.normal_given = true;
        }
    }
    if (command.count("--branch") > 0) {
        if (texts.branch != "left" && texts.branch != "right") {
            throw UsageError{"--branch: expected left or right, found \"" + texts.branch + "\""};
        }
        // Both fields are needed: branch names the side, and both_branches must be false for a
        // single one to be asked for.
        request.both_branches = false;
        request.branch = texts.branch == "left" ? LambertBranch::left : LambertBranch::right;
    }
    if (command.count("--all") > 0) {
        if (command.count("--revolutions") > 0 || command.count("--branch") > 0) {
            throw UsageError{"--all cannot be given with --revolutions or --branch"};
        }
        // With all set, revolutions is the largest number to try and not the one wanted, so a
        // reader of the request has to look at all first.
        request.all = true;
        request.revolutions = revolutions_option("--all", texts.all);
    } else if (command.count("--revolutions") > 0) {
        request.revolutions = revolutions_option("--revolutions", texts.revolutions);
    }
    return request;
}

// Checks and converts the texts of the chosen subcommand.
void read_texts(const CLI::App& command, const OptionTexts& texts, Invocation& invocation) {
    // The options common to every subcommand come first, then those of the command. The first bad
    // one throws, so a command line with several mistakes reports one at a time, and the
    // Invocation may be left partly filled.
    invocation.format = format_option(texts.format);
    invocation.keep_going = texts.keep_going;
    // Without --jobs the field keeps the value Invocation starts with.
    if (command.count("--jobs") > 0) {
        const long long jobs = whole_number_option("--jobs", texts.jobs);
        // The check comes before the cast to unsigned, which would turn a negative number into a
        // huge one. 0 is let through, as the help gives it a meaning of its own.
        if (jobs < 0 || jobs > jobs_max) {
            throw UsageError{"--jobs must be 0 to " + std::to_string(jobs_max)};
        }
        invocation.jobs = static_cast<unsigned>(jobs);
    }
    invocation.input = texts.input;
    invocation.numbers = texts.numbers;
    // An absent --input and one given as "" leave the same empty text, and only count tells them
    // apart. Without this check, an unset shell variable in --input "$FILE" would pass for no
    // --input at all.
    if (command.count("--input") > 0 && texts.input.empty()) {
        throw UsageError{"--input: expected a file name, or - for standard input, found \"\""};
    }
    // Both empty is allowed: the records then come from standard input.
    if (!texts.input.empty() && !texts.numbers.empty()) {
        throw UsageError{"give the numbers as arguments or --input FILE, not both"};
    }
    // Only the fields of the chosen command are set; the others stay as the caller passed them and
    // should not be read for it. invocation.command must therefore be set before this call.
    switch (invocation.command) {
    case Command::propagate:
        invocation.mu = positive_mu(texts);
        invocation.psi = command.count("--psi") > 0 ? number_option("--psi", texts.psi) : 0.0;
        invocation.times = propagate_times(command, texts);
        break;
    case Command::elements:
        invocation.mu = positive_mu(texts);
        break;
    case Command::state:
        invocation.mu = positive_mu(texts);
        invocation.position = position_option(texts.position);
        break;
    case Command::anomaly:
        invocation.e = number_option("--e", texts.e);
        // Negated like the check of mu, so a NaN would be refused too. Exactly 0, a circle, is
        // allowed.
        if (!(invocation.e >= 0.0)) {
            throw UsageError{"--e must be at least 0"};
        }
        invocation.from = anomaly_option("--from", texts.anomaly_from);
        invocation.to = anomaly_option("--to", texts.anomaly_to);
        // Besides having nothing to convert, such a run would give its two output columns the same
        // name, since they are named after the kinds.
        if (invocation.from == invocation.to) {
            throw UsageError{"--from and --to name the same anomaly"};
        }
        break;
    case Command::lambert:
        invocation.transfer = transfer_request(command, texts);
        break;
    }
}

// Writes the error and then a line such as "Try 'twobody propagate --help' for more information.";
// an empty command gives the general "Try 'twobody --help'".
void report_usage_error(const std::string& message, const std::string& command) {
    report_error(program, message);
    const std::string hint = std::string("Try '") + program + (command.empty() ? "" : " ") + command +
                             " --help' for more information.";
    report_line(hint.c_str());
}

}  // namespace

// Returns run only with invocation filled and checked; done when help or the version has been
// printed; usage_error when the fault has been reported, so the caller has nothing more to print.
// After anything but run, invocation may be partly written. argc must be at least 1, as the
// arguments are taken from argv + 1 on.
ParseOutcome parse_invocation(int argc, const char* const* argv, Invocation& invocation) {
    // Declared before app because the options hold references to these fields, which must outlive
    // them.
    OptionTexts texts;
    CLI::App app{main_description, program};
    app.set_version_flag("--version", std::string(program) + " " + TWOBODY_VERSION,
                         "Print the version and exit");
    app.require_subcommand(1);
    app.footer(main_footer);

    CLI::App* propagate = app.add_subcommand("propagate", "The state at chosen times of flight");
    add_mu_option(*propagate, texts);
    // By default a vector option takes all the values that follow it and would swallow the numbers
    // of the record. expected(1) without extra arguments limits each --to to one value, and
    // TakeAll collects the repeats: "--to 10 --to 20 7000 ..." gives the times 10 and 20 and
    // leaves 7000 to the record.
    propagate->add_option("--to", texts.to, "A time of flight (repeatable, any sign); or the grid's end")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->type_name("T");
    propagate->add_option("--from", texts.from, "The grid's first time (default 0)")->type_name("T0");
    propagate->add_option("--step", texts.step, "The grid's step")->type_name("DT");
    propagate->add_option("--steps", texts.steps, "The number of equal steps of the grid")->type_name("N");
    propagate->add_option("--psi", texts.psi, "Starting estimate of the universal anomaly (default 0)")
        ->type_name("PSI");
    add_record_options(*propagate, texts, state_record_help);
    propagate->footer(propagate_footer);

    CLI::App* elements = app.add_subcommand("elements", "A state to its orbital elements");
    add_mu_option(*elements, texts);
    add_record_options(*elements, texts, state_record_help);
    elements->footer(elements_footer);

    CLI::App* state = app.add_subcommand("state", "Orbital elements of any conic to a state");
    add_mu_option(*state, texts);
    state->add_option("--anomaly", texts.position,
                      "What the sixth number is: mean (default), true or time (from periapsis)")
        ->type_name("KIND");
    add_record_options(*state, texts, "One element set: a e i lan w and the anomaly (degrees) or time");
    state->footer(state_footer);

    CLI::App* anomaly = app.add_subcommand("anomaly", "Between the mean, eccentric and true anomalies");
    anomaly->add_option("--e", texts.e, "Eccentricity, 0 or above")->required()->type_name("E");
    // Bound to anomaly_from, not to the from of propagate. Both kinds are required, so read_texts
    // can convert them without asking whether they were given.
    anomaly->add_option("--from", texts.anomaly_from, "The kind of the angles given: mean, eccentric or true")
        ->required()
        ->type_name("KIND");
    anomaly->add_option("--to", texts.anomaly_to, "The kind to convert to: mean, eccentric or true")
        ->required()
        ->type_name("KIND");
    add_record_options(*anomaly, texts, "Angles in degrees, each a record");
    anomaly->footer(anomaly_footer);

    CLI::App* lambert = app.add_subcommand("lambert", "The transfer between two positions in a given time");
    add_mu_option(*lambert, texts);
    lambert->add_flag("--retrograde", texts.retrograde, "Against the normal (default: prograde about it)");
    lambert->add_option("--normal", texts.normal, "The normal of prograde motion (default 0,0,1)")
        ->type_name("NX,NY,NZ");
    lambert->add_option("--way", texts.way, "short or long: through the angle below or above 180 degrees")
        ->type_name("WAY");
    lambert->add_option("--revolutions", texts.revolutions, "Whole revolutions N before r2 (default 0)")
        ->type_name("N");
    lambert->add_option("--branch", texts.branch, "left or right: one branch of N >= 1 (default both)")
        ->type_name("BRANCH");
    lambert->add_option("--all", texts.all, "Every transfer of 0 to MAX revolutions")->type_name("MAX");
    add_record_options(*lambert, texts, "One record: r1x r1y r1z r2x r2y r2z t [N]");
    lambert->footer(lambert_footer);

    // Ties each parser object to its Command; a new subcommand needs an entry here, or
    // invocation.command would not be set for it.
    const Subcommand subcommands[] = {{propagate, Command::propagate}, {elements, Command::elements},
                                      {state, Command::state}, {anomaly, Command::anomaly},
                                      {lambert, Command::lambert}};
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Stays null until the first word has been recognised. The UsageError handler reads it to
    // choose between the general hint and that of a subcommand.
    const CLI::App* chosen = nullptr;
    try {
        // help is not declared to the parser and would be refused as an unknown subcommand, so it
        // is answered before the first word is looked up.
        if (!args.empty() && args.front() == "help") {
            // help [SUBCOMMAND]: the help of --help; help help is the
            // command's own, which says what help does.
            const bool own = args.size() == 1 || args[1] == "help";
            // The name is looked up before the extra words are counted, so "help foo bar"
            // complains of foo and not of bar.
            const CLI::App* asked = own ? nullptr : subcommand_named(app, args[1]);
            if (args.size() > 2) {
                throw UsageError{"help takes one subcommand, found \"" + args[2] + "\" after it"};
            }
            // Passing the program's name makes the usage line read "twobody propagate" and not
            // just "propagate".
            std::fputs((asked == nullptr ? app.help() : asked->help(program)).c_str(), stdout);
            return ParseOutcome::done;
        }
        chosen = first_word_subcommand(app, args);
        if (chosen != nullptr) {
            // Runs before the parse, so its more exact messages come ahead of the parser's. The
            // hint is stored for whoever reads the record.
            invocation.numbers_hint = check_option_words(*chosen, args);
        }
        // words owns the characters that word_texts points to, so it must stay alive and unchanged
        // until the parse is over.
        const std::vector<std::string> words = parser_words(argc, argv);
        std::vector<const char*> word_texts;
        for (const std::string& word : words) {
            word_texts.push_back(word.c_str());
        }
        app.parse(argc, word_texts.data());
        // Has to come after the parse, which fills the texts, and before read_texts, whose
        // messages quote them.
        restore_number_texts(texts, argc, argv);
        for (const Subcommand& subcommand : subcommands) {
            if (subcommand.app->parsed()) {
                chosen = subcommand.app;
                invocation.command = subcommand.command;
            }
        }
        // chosen is not null here: it is null only for an option in first place, and then parse
        // has already thrown.
        read_texts(*chosen, texts, invocation);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp and CallForVersion derive from ParseError, so their handlers must stand
        // before its own; the other way round, asking for help would end as a usage error. With no
        // filter, get_subcommands gives the parsed ones: empty for "twobody --help", one entry for
        // "twobody state --help".
        const std::vector<CLI::App*> called = app.get_subcommands();
        std::fputs((called.empty() ? app.help() : called.front()->help(program)).c_str(), stdout);
        return ParseOutcome::done;
    } catch (const CLI::CallForVersion& version) {
        std::printf("%s\n", version.what());
        return ParseOutcome::done;
    } catch (const CLI::ParseError& error) {
        // What the checks above leave to the parser ("--mu is required"),
        // begun in lower case as the command's own messages are.
        std::string message = error.what();
        // Messages that begin with an option's dashes are left alone; only an ASCII capital is
        // changed.
        if (!message.empty() && message.front() >= 'A' && message.front() <= 'Z') {
            message.front() = static_cast<char>(message.front() - 'A' + 'a');
        }
        const std::vector<CLI::App*> called = app.get_subcommands();
        report_usage_error(message, called.empty() ? "" : called.front()->get_name());
        return ParseOutcome::usage_error;
    } catch (const UsageError& error) {
        // A failure in first_word_subcommand comes before chosen is set and gets the general hint;
        // one in check_option_words or read_texts comes after, and its hint names the subcommand.
        report_usage_error(error.message, chosen == nullptr ? "" : chosen->get_name());
        return ParseOutcome::usage_error;
    }
    return ParseOutcome::run;
}

}  // namespace twobody
