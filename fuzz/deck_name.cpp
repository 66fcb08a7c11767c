// The read of a deck's name on arbitrary bytes as standard input: it ends
// at the first LF, or at the end of the input, or once the line is known to
// be longer than deck_name_max, having taken no byte beyond those; the name
// is the line without its LF or CR LF; a line longer than deck_name_max
// (CR LF aside) is too long, found within deck_name_max + 2 bytes; no byte
// at all is no name.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "common/deck.h"
#include "fuzz/fuzz_support.h"

namespace {

using twobody::deck_name_max;
using twobody::NameRead;
using twobody::fuzz::property_broken;

// Makes data the whole of standard input, read from its start.
void load_standard_input(const std::uint8_t* data, std::size_t size) {
    static const int descriptor = ::memfd_create("name", 0);
    if (descriptor < 0 || ::ftruncate(descriptor, 0) != 0 ||
        (size > 0 && ::pwrite(descriptor, data, size, 0) != static_cast<ssize_t>(size)) ||
        ::lseek(descriptor, 0, SEEK_SET) != 0 || ::dup2(descriptor, STDIN_FILENO) != STDIN_FILENO) {
        property_broken("cannot set up standard input: %s", std::strerror(errno));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    load_standard_input(data, size);
    std::string name;
    const NameRead got = twobody::read_deck_name(name);
    const auto taken = static_cast<std::size_t>(::lseek(STDIN_FILENO, 0, SEEK_CUR));

    // The independent reading: the line up to the first LF, its CR dropped.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line_feed = input.find('\n');
    std::string_view line = input.substr(0, line_feed);
    if (line_feed != std::string_view::npos && !line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::size_t line_end = line_feed == std::string_view::npos ? size : line_feed + 1;

    if (size == 0) {
        if (got != NameRead::ended_before_name || taken != 0) {
            property_broken("empty input: read %d, %zu bytes taken", static_cast<int>(got), taken);
        }
    } else if (line.size() > deck_name_max) {
        if (got != NameRead::too_long || taken > deck_name_max + 2 || taken > line_end) {
            property_broken("a line of %zu bytes: read %d, %zu bytes taken", line.size(), static_cast<int>(got),
                            taken);
        }
    } else if (got != NameRead::line || name != line || taken != line_end) {
        property_broken("a line of %zu bytes: read %d, a name of %zu bytes, %zu bytes taken of %zu", line.size(),
                        static_cast<int>(got), name.size(), taken, line_end);
    }
    return 0;
}
