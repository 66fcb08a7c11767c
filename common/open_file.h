// Opening a file to read it, as the programs and twobody open their inputs.
#pragma once

#include <string>

namespace twobody {

// Opens the file at path for reading (close-on-exec).
//
// Inputs: path, the file's name, holding no NUL (the caller tells that
// apart).
// Returns the open descriptor.
// Failure: -1 with errno set: the reason open or fstat gave, or EISDIR for a
// directory, which opens but cannot be read as a file.
// Notes:
// 1. An open interrupted by a signal is retried.
int open_for_reading(const std::string& path);

}  // namespace twobody
