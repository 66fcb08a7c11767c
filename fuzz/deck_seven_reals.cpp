// The deck reads of rv2elem and elem2rv, which share one layout, on
// arbitrary bytes: two reads of three reals (position and velocity, or a,
// e, i and lan, w, m) and one of a real (mu).
#include "fuzz/deck_oracle.h"

namespace {

using twobody::fuzz::DeckRead;

constexpr DeckRead seven_reals[] = {DeckRead::three_reals, DeckRead::three_reals, DeckRead::real};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::check_deck_reads(data, size, {seven_reals, 3});
    return 0;
}
