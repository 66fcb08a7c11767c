// Opening a file to read it, as the programs and twobody open their inputs.
#pragma once

#include <string>

namespace twobody {

// Opens the file at path for reading (close-on-exec), and returns its
// descriptor.
// Failure: -1 with errno set: the reason open or fstat gave, or EISDIR for a
// directory, which opens but cannot be read as a file.
// Notes: (1) an open interrupted by a signal is retried; (2) path must hold
// no NUL (the caller tells that apart).
int open_for_reading(const std::string& path);

}  // namespace twobody
