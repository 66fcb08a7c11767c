#include "cli/suggestions.h"

#include <gtest/gtest.h>

namespace twobody {
namespace {

TEST(ClosestWord, SuggestsAMistypedOrShortenedWordAndNothingFar) {
    const std::string subcommands[] = {"propagate", "elements", "state", "anomaly"};
    const std::string options[] = {"--mu", "--to", "--from", "--step", "--steps", "--format"};
    struct Case {
        const char* word;
        bool options;
        const char* closest;
    };
    const Case cases[] = {
        {"elemnts", false, "elements"},   // a letter dropped
        {"elemetns", false, "elements"},  // neighbours swapped
        {"STATE", false, "state"},        // case
        {"prop", false, "propagate"},     // a beginning
        {"porpagte", false, "propagate"}, // two edits on a long word
        {"orbit", false, ""},
        {"s", false, ""},                 // one letter begins nothing
        {"--frmat", true, "--format"},
        {"--too", true, "--to"},
        {"--stp", true, "--step"},        // the first of --step and --steps
        {"--form", true, "--format"},
        {"--x", true, ""},                // within one edit of nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.options ? closest_word(c.word, options) : closest_word(c.word, subcommands),
                  c.closest)
            << c.word;
    }
}

}  // namespace
}  // namespace twobody
