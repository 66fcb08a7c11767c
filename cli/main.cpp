// twobody: the suite's orbits from the command line. Subcommands propagate,
// elements, state and anomaly read records from their arguments, a file or
// standard input and write one row each in text, csv or jsonl.
#include <cstdio>

#include "cli/invocation.h"
#include "cli/run.h"
#include "common/report.h"

int main(int argc, char** argv) {
    using namespace twobody;

    // Whole blocks of rows at a time; the record reader flushes before it
    // waits for more input.
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);

    Invocation invocation;
    switch (parse_invocation(argc, argv, invocation)) {
    case ParseOutcome::done:
        return finish_output("twobody");
    case ParseOutcome::usage_error:
        return usage_status;
    case ParseOutcome::run:
        break;
    }
    return run_invocation(invocation);
}
