// The deck reads of propagate on arbitrary bytes: two reads of three reals
// (position, velocity), three reads of a real (time of flight, mu, psi) and
// one of an integer (the flag).
#include "fuzz/deck_oracle.h"

namespace {

using twobody::fuzz::DeckRead;

constexpr DeckRead propagate_reads[] = {DeckRead::three_reals, DeckRead::three_reals, DeckRead::real,
                                        DeckRead::real,        DeckRead::real,        DeckRead::integer};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::check_deck_reads(data, size, {propagate_reads, 6});
    return 0;
}
