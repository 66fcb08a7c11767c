// One run of `twobody`: the records read, computed and written in turn.
#pragma once

#include "cli/invocation.h"

namespace twobody {

// One run of the command: reads the records of invocation (its arguments,
// its --input file or standard input), computes each and writes its rows on
// standard output as it goes.
//
// Inputs: invocation, the command line taken apart.
// Returns 0 when every record was computed.
// Failure: failure_status after a bad record (the run stops there, or with
// --keep-going goes on), when a record or a flight could not be computed
// (its error line is written and the run goes on), or when the input file
// cannot be opened or the output cannot be written.
int run_invocation(const Invocation& invocation);

}  // namespace twobody
