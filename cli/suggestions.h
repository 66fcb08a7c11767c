// The "did you mean" of the command line: the known word closest to one
// that was mistyped.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace twobody {

// The candidate closest to word, or an empty text when none is close. A
// candidate is close when word begins it (at least two letters after any
// leading dashes; "--form" for "--format"), or when it lies within one edit
// of word for words of up to four letters and within two beyond (an edit: a
// letter inserted, dropped, changed, or two neighbours swapped, as in
// Damerau's count; letters compared without regard to case). A prefix wins
// over an edit; among equals the first candidate wins.
std::string closest_word(std::string_view word, std::span<const std::string> candidates);

}  // namespace twobody
