#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/deck.h"
#include "common/open_file.h"

namespace twobody {

namespace {

// The next byte of standard input, read by itself so that nothing after the
// name's line end is taken from the stream; EOF at its end or on a failed
// read.
int next_input_byte() {
    unsigned char c = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got == 1) {
            return c;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return EOF;
    }
}

// Whether descriptor is open on the same file as standard input.
bool is_standard_input(int descriptor) {
    struct stat opened {};
    struct stat input {};
    return ::fstat(descriptor, &opened) == 0 && ::fstat(STDIN_FILENO, &input) == 0 &&
           opened.st_dev == input.st_dev && opened.st_ino == input.st_ino;
}

}  // namespace

NameRead read_deck_name(std::string& name) {
    bool any = false;
    for (int c = next_input_byte(); c != EOF; c = next_input_byte()) {
        any = true;
        if (c == '\n') {
            if (!name.empty() && name.back() == '\r') {
                name.pop_back();
            }
            return name.size() > deck_name_max ? NameRead::too_long : NameRead::line;
        }
        if (name.size() > deck_name_max) {
            return NameRead::too_long;  // a CR here would not be the line end
        }
        name.push_back(static_cast<char>(c));
    }
    if (name.size() > deck_name_max) {
        return NameRead::too_long;
    }
    return any ? NameRead::line : NameRead::ended_before_name;
}

DeckOpen open_deck_file(Deck& deck, const std::string& name) {
    deck.name = name;
    if (name.find('\0') != std::string::npos) {
        return DeckOpen::name_has_nul;
    }
    int descriptor = open_for_reading(name);
    if (descriptor < 0) {
        deck.system_error = errno;
        return DeckOpen::open_failed;
    }
    // Standard input named as the deck is read on from where it stands, not
    // from a new start that a file opened again would have.
    if (is_standard_input(descriptor)) {
        const int input = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
        if (input >= 0) {
            ::close(descriptor);
            descriptor = input;
        }
    }
    deck.descriptor = descriptor;
    return DeckOpen::opened;
}

void close_deck(Deck& deck) {
    if (deck.descriptor >= 0) {
        ::close(deck.descriptor);
        deck.descriptor = -1;
    }
}

DeckOpen open_input_deck(Deck& deck) {
    std::fputs("Enter input file name: \n", stdout);
    std::fflush(stdout);

    std::string name;
    switch (read_deck_name(name)) {
    case NameRead::line:
        break;
    case NameRead::ended_before_name:
        return DeckOpen::no_name;
    case NameRead::too_long:
        return DeckOpen::name_too_long;
    }
    if (name.find('\0') != std::string::npos) {
        deck.name = name;
        return DeckOpen::name_has_nul;
    }
    const DeckOpen result = open_deck_file(deck, name);
    std::printf("filename = %s\n", deck.name.c_str());
    return result;
}

}  // namespace twobody
