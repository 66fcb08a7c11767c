// The programs under abuse: each case starts one program with its standard
// input from bytes or a device, its standard output into a pipe, a device or
// a pipe whose reader has gone, and checks its status, its standard error,
// its time and (without the sanitizers, which have memory of their own) its
// peak memory.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool memory_is_measured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool memory_is_measured = false;
#else
constexpr bool memory_is_measured = true;
#endif
#else
constexpr bool memory_is_measured = true;
#endif

constexpr long memory_limit_kb = 10 * 1024;
constexpr double time_limit_seconds = 10.0;

// Where a run's standard input comes from and its standard output goes.
enum class Out { captured, gone_reader, device };

struct Run {
    std::string program;
    std::vector<std::string> args;
    std::string input;                // bytes written to a pipe, or
    const char* input_device = nullptr;  // a device to read instead
    Out out = Out::captured;
    const char* output_device = nullptr;
};

struct Ran {
    int status = -1;     // exit status, or -1 for a death by signal
    int signal = 0;
    std::string out;
    std::string err;
    long peak_kb = 0;
    double seconds = 0.0;
};

// A fresh directory for the files of one case, removed afterwards.
struct Scratch {
    std::filesystem::path path;
    Scratch() {
        std::string name = (std::filesystem::temp_directory_path() / "abuse_XXXXXX").string();
        path = ::mkdtemp(name.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(path / name, std::ios::binary) << content;
    }
};

void drain(int fd, std::string& into) {
    char block[65536];
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got > 0) {
        into.append(block, static_cast<std::size_t>(got));
    }
}

// Runs one case in directory, SIGPIPE ignored, killed after the time limit.
Ran run(const Run& r, const std::filesystem::path& directory) {
    int in[2];
    int out[2];
    int err[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    if (r.out == Out::gone_reader) {
        ::close(out[0]);
        out[0] = -1;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGPIPE, SIG_IGN);
        if (::chdir(directory.c_str()) != 0) {
            ::_exit(127);
        }
        const int input = r.input_device != nullptr ? ::open(r.input_device, O_RDONLY) : in[0];
        const int output = r.out == Out::device ? ::open(r.output_device, O_WRONLY) : out[1];
        ::dup2(input, 0);
        ::dup2(output, 1);
        ::dup2(err[1], 2);
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1], input, output}) {
            if (fd > 2) {
                ::close(fd);
            }
        }
        const std::string path = std::string(TWOBODY_BIN_DIR) + "/" + r.program;
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : r.args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The inputs fit in a pipe's buffer.
    EXPECT_EQ(::write(in[1], r.input.data(), r.input.size()), static_cast<ssize_t>(r.input.size()));
    ::close(in[1]);

    Ran ran;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    for (;;) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > time_limit_seconds) {
            ::kill(child, SIGKILL);
            ADD_FAILURE() << r.program << " still runs after " << time_limit_seconds << " s";
            break;
        }
        if (fds[0].fd < 0 && fds[1].fd < 0) {
            break;
        }
        if (::poll(fds, 2, 100) <= 0) {
            continue;
        }
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd >= 0 && (fds[k].revents & (POLLIN | POLLHUP)) != 0) {
                const std::size_t before = (k == 0 ? ran.out : ran.err).size();
                drain(fds[k].fd, k == 0 ? ran.out : ran.err);
                if ((k == 0 ? ran.out : ran.err).size() == before) {
                    ::close(fds[k].fd);
                    fds[k].fd = -1;
                }
            }
        }
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    ran.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ran.peak_kb = usage.ru_maxrss;
    if (WIFEXITED(status)) {
        ran.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        ran.signal = WTERMSIG(status);
    }
    for (const pollfd& p : fds) {
        if (p.fd >= 0) {
            ::close(p.fd);
        }
    }
    return ran;
}

const std::string leo_deck = "7000 100 -50\n0.5 7.5 1\n0\n398600.4418\n0\n0\n";
const std::string leo_elements = "7000 0.01 28.5 40 30 10\n398600.4418\n";

// One abuse and what must come of it: the status and the whole of standard
// error, in bounded time and memory.
struct AbuseCase {
    const char* what;
    Run run;
    int status;
    std::string err;
};

void expect_case(const AbuseCase& c, const Scratch& scratch) {
    SCOPED_TRACE(c.what);
    const Ran ran = run(c.run, scratch.path);
    EXPECT_EQ(ran.signal, 0) << "killed by a signal";
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.err, c.err);
    if (memory_is_measured) {
        EXPECT_LT(ran.peak_kb, memory_limit_kb);
    }
}

TEST(Abuse, TheDeckProgramsReadBoundedInput) {
    Scratch scratch;
    scratch.write("leo.deck", leo_deck);
    scratch.write("leo-elements.deck", leo_elements);
    scratch.write("long-number.deck", "7000 100 " + std::string(100000, '5') + "\n");
    const std::string long_name(4097, 'n');
    const std::string longest_name(4096, 'n');
    const std::string too_long = "the deck name is longer than 4096 bytes, the most a name may have\n";
    const AbuseCase cases[] = {
        {"propagate < /dev/zero", {"propagate", {}, "", "/dev/zero"}, 1, "propagate: " + too_long},
        {"rv2elem < /dev/zero", {"rv2elem", {}, "", "/dev/zero"}, 1, "rv2elem: " + too_long},
        {"elem2rv < /dev/zero", {"elem2rv", {}, "", "/dev/zero"}, 1, "elem2rv: " + too_long},
        {"a name one byte too long, without a line end", {"propagate", {}, long_name}, 1,
         "propagate: " + too_long},
        {"the longest name, with CR LF", {"propagate", {}, longest_name + "\r\n"}, 1,
         "Open error \n: File name too long\n"},
        {"a deck number without end", {"propagate", {}, "long-number.deck\n"}, 1,
         "propagate: deck \"long-number.deck\", line 1, column 10: value 3 of 10 (position z): "
         "\"555555555555555555555555...\" runs beyond 512 characters, the most a number may have\n"},
        {"twobody < /dev/zero", {"twobody", {"elements", "--mu", "1"}, "", "/dev/zero"}, 1,
         "twobody: 1:1: the line is longer than 65536 bytes\n"},
        {"a deck that is standard input, from a pipe", {"propagate", {}, "/dev/stdin\n" + leo_deck}, 0, ""},
        {"the same, from a pipe of elements", {"elem2rv", {}, "/dev/stdin\n" + leo_elements}, 0, ""},
    };
    for (const AbuseCase& c : cases) {
        expect_case(c, scratch);
    }
}

// Output to a full disk or into a pipe whose reader has gone (SIGPIPE
// ignored) stops a run at its first failed write, with the reason, however
// much it had still to write; --help and --version too.
TEST(Abuse, AFailedWriteStopsTheRunAtOnceWithItsReason) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    Scratch scratch;
    scratch.write("leo.deck", leo_deck);
    // A billion rows, were the writes not checked.
    const std::vector<std::string> long_grid{"propagate", "--mu", "398600.4418", "--from", "0", "--to", "1e9",
                                             "--step", "1", "7000", "100", "-50", "0.5", "7.5", "1"};
    const std::string full = "cannot write the results to standard output: No space left on device\n";
    const std::string gone = "cannot write the results to standard output: Broken pipe\n";
    const AbuseCase cases[] = {
        {"a long grid to a full disk", {"twobody", long_grid, "", nullptr, Out::device, "/dev/full"}, 1,
         "twobody: " + full},
        {"a long grid into a pipe whose reader has gone", {"twobody", long_grid, "", nullptr, Out::gone_reader}, 1,
         "twobody: " + gone},
        {"a stream of records to a full disk", {"twobody", {"elements", "--mu", "1", "--format", "csv"}, "", "/dev/zero",
                                                Out::device, "/dev/full"}, 1,
         "twobody: 1:1: the line is longer than 65536 bytes\ntwobody: " + full},
        {"--help to a full disk", {"twobody", {"--help"}, "", nullptr, Out::device, "/dev/full"}, 1, "twobody: " + full},
        {"--version to a full disk", {"twobody", {"--version"}, "", nullptr, Out::device, "/dev/full"}, 1,
         "twobody: " + full},
        {"a deck program to a full disk", {"propagate", {}, "leo.deck\n", nullptr, Out::device, "/dev/full"}, 1,
         "propagate: " + full},
        {"a deck program into a pipe whose reader has gone", {"propagate", {}, "leo.deck\n", nullptr,
                                                              Out::gone_reader}, 1, "propagate: " + gone},
    };
    for (const AbuseCase& c : cases) {
        expect_case(c, scratch);
    }
}

// A deck named /dev/stdin is read on from just after the name, and gives
// the results of the same deck named as a file.
TEST(Abuse, ADeckThatIsStandardInputGivesTheResultsOfTheFile) {
    Scratch scratch;
    const std::pair<const char*, std::string> decks[] = {
        {"propagate", leo_deck}, {"rv2elem", "7000 100 -50\n0.5 7.5 1\n398600.4418\n"}};
    for (const auto& [program, deck] : decks) {
        SCOPED_TRACE(program);
        scratch.write("leo.deck", deck);
        const Ran by_name = run({program, {}, "leo.deck\n"}, scratch.path);
        const Ran by_stdin = run({program, {}, "/dev/stdin\n" + deck}, scratch.path);
        const std::string echo_by_name = "filename = leo.deck\n";
        const std::string echo_by_stdin = "filename = /dev/stdin\n";
        ASSERT_NE(by_name.out.find(echo_by_name), std::string::npos);
        std::string expected = by_name.out;
        expected.replace(expected.find(echo_by_name), echo_by_name.size(), echo_by_stdin);
        EXPECT_EQ(by_stdin.out, expected);
        EXPECT_EQ(by_stdin.status, 0);
    }
}

}  // namespace
