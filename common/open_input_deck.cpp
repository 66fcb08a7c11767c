#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/deck.h"

namespace twobody {

namespace {

enum class NameRead { line, ended_before_name };

// Reads one line of standard input into name, without its LF or CR LF.
NameRead read_name_line(std::string& name) {
    bool any = false;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        any = true;
        if (c == '\n') {
            if (!name.empty() && name.back() == '\r') {
                name.pop_back();
            }
            return NameRead::line;
        }
        name.push_back(static_cast<char>(c));
    }
    return any ? NameRead::line : NameRead::ended_before_name;
}

}  // namespace

DeckOpen open_deck_file(Deck& deck, const std::string& name) {
    deck.name = name;
    if (name.find('\0') != std::string::npos) {
        return DeckOpen::name_has_nul;
    }
    int descriptor = -1;
    do {
        descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    int reason = descriptor < 0 ? errno : 0;
    if (descriptor >= 0) {
        struct stat status {};
        if (::fstat(descriptor, &status) != 0) {
            reason = errno;
        } else if (S_ISDIR(status.st_mode)) {
            reason = EISDIR;
        }
        if (reason != 0) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
    if (descriptor < 0) {
        deck.system_error = reason;
        return DeckOpen::open_failed;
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
    if (read_name_line(name) == NameRead::ended_before_name) {
        return DeckOpen::no_name;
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
