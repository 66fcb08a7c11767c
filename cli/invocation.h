// What one run of `twobody` is asked to do, read from its command line.
#pragma once

#include <string>
#include <vector>

#include "cli/conversions.h"
#include "cli/output.h"
#include "cli/times.h"
#include "cli/transfer.h"

namespace twobody {

// The exit status of a usage error; a bad record or a record that cannot be
// computed gives failure_status (1), a run where every record was computed 0.
inline constexpr int usage_status = 2;

// The most threads --jobs may ask for.
inline constexpr unsigned jobs_max = 1024;

enum class Command { propagate, elements, state, anomaly, lambert };

struct Invocation {
    Command command = Command::propagate;
    OutputFormat format = OutputFormat::text;
    double mu = 0.0;
    double psi = 0.0;        // propagate: the starting estimate of each record
    Times times;             // propagate
    ConicPosition position = ConicPosition::mean_anomaly;  // state: --anomaly
    double e = 0.0;          // anomaly
    Anomaly from = Anomaly::mean;
    Anomaly to = Anomaly::eccentric;
    TransferRequest transfer;          // lambert
    bool keep_going = false;           // --keep-going: go on after a bad record
    unsigned jobs = 1;                 // --jobs: threads for a stream's records; 0 for all
    std::string input;                 // --input FILE; empty for none
    std::vector<std::string> numbers;  // the numbers given as arguments
    // Said when the arguments hold too few numbers for a record and an
    // option's number came just before them ("the 7000 after --to is its
    // value"); empty otherwise.
    std::string numbers_hint;
};

enum class ParseOutcome {
    run,          // invocation holds what to do
    done,         // --help or --version was answered on standard output
    usage_error,  // the error and a hint to --help are on standard error
};

// Reads the command line.
//
// Inputs: argc and argv, argv[0] the program.
// Outputs: invocation, what to do, when run.
// Returns run, or done once --help or --version was answered.
// Failure: usage_error, once the error and a hint to --help are written on
// standard error.
ParseOutcome parse_invocation(int argc, const char* const* argv, Invocation& invocation);

}  // namespace twobody
