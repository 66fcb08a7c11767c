// The "did you mean" of the command line: the known word closest to one
// that was mistyped.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace twobody {

// The known word closest to a mistyped one.
//
// Inputs: word; candidates, the known words.
// Returns the closest candidate.
// Failure: an empty text when none is close.
// Notes:
// 1. A candidate is close when word begins it (at least two letters after
//    any leading dashes; "--form" for "--format"), or when it lies within
//    one edit of word for words of up to four letters and within two
//    beyond (an edit: a letter inserted, dropped, changed, or two
//    neighbours swapped, as in Damerau's count; letters compared without
//    regard to case).
// 2. A prefix wins over an edit; among equals the first candidate wins.
std::string closest_word(std::string_view word, std::span<const std::string> candidates);

}  // namespace twobody
