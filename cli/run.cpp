#include "cli/run.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "cli/flight.h"
#include "cli/records.h"
#include "cli/transfer.h"
#include "common/parallel_chunks.h"
#include "common/report.h"

namespace twobody {

namespace {

constexpr const char* program = "twobody";

constexpr const char* state_names[] = {"rx", "ry", "rz", "vx", "vy", "vz"};
constexpr const char* flight_columns[] = {"rx", "ry", "rz", "vx", "vy", "vz", "t"};
constexpr const char* element_columns[] = {"a", "e", "i", "lan", "w", "m", "true_anom",
                                           "eccen_anom", "semi_latus_rectum", "period",
                                           "t_periapsis", "conic_anom", "conic_mean_anom"};

constexpr const char* transfer_names[] = {"r1x", "r1y", "r1z", "r2x", "r2y", "r2z", "t", "revolutions"};
constexpr const char* transfer_columns[] = {"rx", "ry", "rz", "vx", "vy", "vz", "v2x", "v2y", "v2z", "t",
                                            "revolutions", "branch", "error_estimate", "iterations"};

constexpr RecordLayout state_record{state_names, 6};
constexpr RecordLayout transfer_record{transfer_names, 8, 1};  // N may be left out

constexpr OutputLayout flight_rows{flight_columns, 7, false, 0, 0b1000000u};  // t repeats
// lan, w, m, true_anom, eccen_anom
constexpr OutputLayout element_rows{element_columns, 13, true, 0b0011111000u};
constexpr OutputLayout state_rows{state_names, 6, true};
constexpr OutputLayout transfer_rows{transfer_columns, 14, false};

// Where the records come from.
struct Source {
    std::span<const std::string> arguments;  // the numbers given as arguments
    bool argument_per_record = false;        // each argument a record (anomaly)
    std::size_t next_argument = 0;
    bool arguments_done = false;
    std::string short_hint;                  // for a record of the arguments one number short
    RecordStream* stream = nullptr;          // no arguments: the stream
};

// The next record of source into values. place.record names it (line 3 of
// the stream, argument 2, or the one record of the arguments); on a fault
// place.where holds the fault's place and place.message why.
RecordRead next_record(Source& source, const RecordLayout& layout, double* values,
                       RecordPlace& place, InputWait wait) {
    if (source.stream != nullptr) {
        return read_record(*source.stream, layout, values, place, wait);
    }
    if (source.argument_per_record) {
        if (source.next_argument == source.arguments.size()) {
            return RecordRead::end;
        }
        const std::size_t k = source.next_argument++;
        if (!read_argument_record(source.arguments.subspan(k, 1), layout, values, place)) {
            place.where = "argument " + std::to_string(k + 1);
            return RecordRead::fault;
        }
        place.record = RecordLabel{nullptr, static_cast<long>(k + 1)};
        return RecordRead::record;
    }
    if (source.arguments_done) {
        return RecordRead::end;
    }
    source.arguments_done = true;
    if (!read_argument_record(source.arguments, layout, values, place)) {
        // The hint only where the option's number would make the count.
        const int fewest = layout.count - layout.optional;
        if (static_cast<int>(source.arguments.size()) + 1 == fewest && !source.short_hint.empty()) {
            place.message += "; " + source.short_hint;
        }
        return RecordRead::fault;
    }
    place.record = RecordLabel{};
    return RecordRead::record;
}

StateVector state_of(const double* v) {
    return StateVector{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// Records whose flights go through the batch calls together, as many as
// leave room for all their times in one batch (one record a time when its
// times alone fill it), and the flights of those times.
struct FlightChunk {
    int records_max = 1;
    int count = 0;
    StateVector states[flight_batch_max];
    RecordLabel where[flight_batch_max];
    double psi[flight_batch_max];
    StateVector outputs[flight_batch_max];
    Flight flights[flight_batch_max];
    CapturedOutput output;  // the rows and error lines of the flights held, before they are written
};

int chunk_records_max(long long times) {
    return times >= flight_batch_max ? 1 : flight_batch_max / static_cast<int>(std::max(1LL, times));
}

// The row of one flight, or the error line of one not computed. True when
// it was computed.
bool write_flight(const Invocation& invocation, const RecordLabel& where, double t,
                  const Flight& flight, const StateVector& output) {
    if (flight.status != FlightStatus::computed) {
        write_error(record_place_text(where), describe_flight_failure(t, flight));
        return false;
    }
    const double row[] = {output.rx, output.ry, output.rz, output.vx, output.vy, output.vz, t};
    write_row(invocation.format, flight_rows, row, nullptr);
    return true;
}

// Writes the rows of the chunk's flights of the times first to last,
// record by record, or the error lines of those not computed. True when
// every flight was computed.
bool write_held_flights(const Invocation& invocation, const FlightChunk& chunk, long long first, long long last) {
    const int n = chunk.count;
    bool all_computed = true;
    for (int j = 0; j < n; ++j) {
        for (long long k = first; k < last; ++k) {
            const long long slot = (k - first) * n + j;
            if (!write_flight(invocation, chunk.where[j], time_at(invocation.times, k), chunk.flights[slot],
                              chunk.outputs[slot])) {
                all_computed = false;
            }
        }
    }
    return all_computed;
}

// The rows of the chunk's states at every time, record by record, each
// time's flights of all the records in one batch call; the first solve of
// each record starts from --psi and each later one from the psi the time
// before it reached. The rows of the flights held at once are gathered and
// written together, one write for the rows between two error lines (the
// output of a run on threads is gathered already). Empties the chunk. True
// when every flight was computed; false too when a write fails, at which
// it stops.
bool propagate_chunk(const Invocation& invocation, FlightChunk& chunk) {
    const int n = chunk.count;
    const long long count = invocation.times.count;
    // The times whose flights are held at once: all of them when the chunk
    // has room for more than one record.
    const long long times_held = flight_batch_max / chunk.records_max;
    std::fill_n(chunk.psi, n, invocation.psi);
    bool all_computed = true;
    for (long long first = 0; first < count; first += times_held) {
        const long long last = std::min(count, first + times_held);
        for (long long k = first; k < last; ++k) {
            const long long slot = (k - first) * n;
            propagate_flights(chunk.states, n, invocation.mu, time_at(invocation.times, k), chunk.psi,
                              chunk.outputs + slot, chunk.flights + slot);
        }
        if (output_captured()) {
            all_computed = write_held_flights(invocation, chunk, first, last) && all_computed;
            continue;
        }
        {
            const OutputCapture gather(chunk.output);
            all_computed = write_held_flights(invocation, chunk, first, last) && all_computed;
        }
        if (!write_captured_output(chunk.output)) {
            chunk.count = 0;
            return false;
        }
    }
    chunk.count = 0;
    return all_computed;
}

// The messages of a record: a column of its row, or notes in text.
const Messages* notes_of_row(const Invocation& invocation, const RecordLabel& where,
                             const Messages& messages) {
    if (invocation.format == OutputFormat::text) {
        if (messages.count > 0) {
            write_notes(record_place_text(where), messages);
        }
        return nullptr;
    }
    return &messages;
}

bool convert_state_record(const Invocation& invocation, const double* values, const RecordLabel& where) {
    OrbitalElements el{};
    DerivedQuantities dq{};
    Messages messages{};
    std::string reason;
    if (!compute_elements(state_of(values), invocation.mu, el, dq, messages, reason)) {
        write_error(record_place_text(where), reason);
        return false;
    }
    ConicColumns conic{};
    compute_conic_columns(state_of(values), invocation.mu, el, dq, conic);
    drop_elliptic_faults_of_hyperbola(el, messages);
    const double row[] = {el.a, el.e, el.i, el.lan, el.w, el.m,
                          dq.true_anom, dq.eccen_anom, dq.semi_latus_rectum, dq.period,
                          conic.t_periapsis, conic.anomaly, conic.mean_anomaly};
    write_row(invocation.format, element_rows, row, notes_of_row(invocation, where, messages));
    return true;
}

// The columns of elements' rows that hold a parabola's semi-latus rectum
// (a holds rv2elem's 0 there) and the mean anomaly of a parabola or
// hyperbola (m holds rv2elem's there, 0 or 360).
constexpr const char* conic_columns[] = {"semi_latus_rectum", "conic_mean_anom"};

bool convert_elements_record(const Invocation& invocation, const double* values, const RecordLabel& where) {
    // A parabola's p from semi_latus_rectum, and by the mean anomaly a
    // parabola's or hyperbola's from conic_mean_anom, when the header names
    // them (values[6] and values[7], NaN otherwise).
    const bool open_conic = values[1] >= 1.0;
    const bool conic_mean_given = invocation.position == ConicPosition::mean_anomaly && !std::isnan(values[7]);
    const double first = values[1] == 1.0 && !std::isnan(values[6]) ? values[6] : values[0];
    const double sixth = open_conic && conic_mean_given ? values[7] : values[5];
    const OrbitalElements elements{first, values[1], values[2], values[3], values[4], sixth};
    StateVector s{};
    Messages messages{};
    std::string reason;
    if (!compute_state(elements, invocation.position, invocation.mu, s, messages, reason)) {
        write_error(record_place_text(where), reason);
        return false;
    }
    const double row[] = {s.rx, s.ry, s.rz, s.vx, s.vy, s.vz};
    write_row(invocation.format, state_rows, row, notes_of_row(invocation, where, messages));
    return true;
}

bool convert_angle_record(const Invocation& invocation, const OutputLayout& rows, const double* values,
                    const RecordLabel& where) {
    double converted = 0.0;
    Messages messages{};
    std::string reason;
    if (!convert_between(values[0], invocation.e, invocation.from, invocation.to, converted,
                         messages, reason)) {
        write_error(record_place_text(where), reason);
        return false;
    }
    const double row[] = {values[0], converted};
    write_row(invocation.format, rows, row, notes_of_row(invocation, where, messages));
    return true;
}

// The rows of a record's transfers, or its error line. The first six
// values of a row are the state at r1, which propagate carries to r2.
bool transfer_record_rows(const Invocation& invocation, const double* values, const RecordLabel& where) {
    const auto write_transfer = [&](const Transfer& transfer) {
        const Vector3& v1 = transfer.solution.v1;
        const Vector3& v2 = transfer.solution.v2;
        const double row[] = {values[0], values[1], values[2], v1.x, v1.y, v1.z, v2.x, v2.y, v2.z, values[6],
                              static_cast<double>(transfer.revolutions), static_cast<double>(transfer.branch),
                              transfer.report.error_estimate, static_cast<double>(transfer.report.iterations)};
        write_row(invocation.format, transfer_rows, row, nullptr);
    };
    std::string reason;
    if (!for_each_transfer(invocation.transfer, values, write_transfer, reason)) {
        write_error(record_place_text(where), "cannot compute the transfer: " + reason);
        return false;
    }
    return true;
}

// The records of a run as they are computed: the propagate records
// waiting in the chunk for their flights, and whether any failed.
struct RecordWork {
    const Invocation& invocation;
    const OutputLayout& rows;
    std::unique_ptr<FlightChunk> chunk = std::make_unique<FlightChunk>();
    bool failed = false;

    RecordWork(const Invocation& run, const OutputLayout& layout) : invocation(run), rows(layout) {
        chunk->records_max = chunk_records_max(run.times.count);
    }
};

// Propagates the records waiting in the chunk, if any.
void propagate_waiting(RecordWork& work) {
    if (work.chunk->count > 0 && !propagate_chunk(work.invocation, *work.chunk)) {
        work.failed = true;
    }
}

// Computes the record of values at where and writes its rows; a record of
// propagate waits in the chunk, which is propagated when it is full.
void take_record(RecordWork& work, const double* values, const RecordLabel& where) {
    const Invocation& invocation = work.invocation;
    FlightChunk& chunk = *work.chunk;
    bool computed = true;
    switch (invocation.command) {
    case Command::propagate:
        chunk.states[chunk.count] = state_of(values);
        chunk.where[chunk.count] = where;
        chunk.count += 1;
        if (chunk.count == chunk.records_max) {
            propagate_waiting(work);
        }
        break;
    case Command::elements: computed = convert_state_record(invocation, values, where); break;
    case Command::state: computed = convert_elements_record(invocation, values, where); break;
    case Command::anomaly: computed = convert_angle_record(invocation, work.rows, values, where); break;
    case Command::lambert: computed = transfer_record_rows(invocation, values, where); break;
    }
    if (!computed) {
        work.failed = true;
    }
}

// A value a record leaves out, and a header extra it has no column of,
// reads as NaN.
void fill_left_out(const RecordLayout& layout, double* values) {
    std::fill(values + layout.count - layout.optional, values + layout.count + layout.header_extra_count,
              std::nan(""));
}

// A stream run on many threads, each of which in turn takes the next part of
// the stream's lines, reads and computes its records with the rows written
// into a capture, and writes the capture when the parts before it are out.
constexpr std::size_t part_lines = 4096;  // the most lines of a part

// One part of the stream: its lines, how their reading ended, and its output.
struct StreamPart {
    std::string text;               // the lines, one after another
    std::vector<std::size_t> ends;  // the end of each line in text
    long first_line = 0;            // the number of the first line
    long sequence = 0;              // the place of the part in the stream
    RecordRead ended = RecordRead::record;  // record: the part is full
    RecordPlace place;              // the fault that ended the reading, if one did
    CapturedOutput output;
    bool failed = false;            // a record was bad or could not be computed
    bool stopped = false;           // a bad record ended it, and the run with it
};

// What the threads of a stream share: the stream, read by one at a time,
// and the turn of the next part to be written.
struct SharedStream {
    const Invocation& invocation;
    const RecordLayout& layout;
    const OutputLayout& rows;
    RecordStream& stream;
    std::mutex reading;
    long parts_taken = 0;   // (reading)
    std::atomic<bool> input_done{false};  // the end, a fault, or the run stopped
    std::mutex writing;
    std::condition_variable turn;
    long parts_written = 0;  // (writing)
    bool stopped = false;    // (writing) a part ended the run
    int status = 0;          // (writing)

    SharedStream(const Invocation& run, const RecordLayout& records, const OutputLayout& layout,
                 RecordStream& input)
        : invocation(run), layout(records), rows(layout), stream(input) {}
};

// Waits until the parts before part are written; false when one of them
// ended the run.
bool wait_for_turn(SharedStream& shared, const StreamPart& part) {
    std::unique_lock<std::mutex> lock(shared.writing);
    shared.turn.wait(lock, [&] { return shared.parts_written == part.sequence; });
    return !shared.stopped;
}

// Takes the next lines of the stream into part: the first as long as it
// takes to come, the others as long as they have come, up to part_lines.
// The input is awaited only once the parts before this one are out, so
// that a run one of them ends does not wait for more input, and the rows
// before are out (flushed by the read) before it is awaited. False when the
// stream has no more.
bool take_part(SharedStream& shared, StreamPart& part) {
    const std::lock_guard<std::mutex> lock(shared.reading);
    if (shared.input_done.load()) {
        return false;
    }
    part.text.clear();
    part.ends.clear();
    part.sequence = shared.parts_taken++;
    part.ended = RecordRead::record;
    bool turn_reached = false;
    while (part.ends.size() < part_lines) {
        std::string_view line;
        const bool may_wait = part.ends.empty() && turn_reached;
        part.ended = next_record_line(shared.stream, shared.layout, line, part.place,
                                      may_wait ? InputWait::may_wait : InputWait::if_ready);
        if (part.ended == RecordRead::pending && part.ends.empty()) {
            turn_reached = wait_for_turn(shared, part);
            if (!turn_reached) {
                part.ended = RecordRead::end;  // an empty part, not written
                break;
            }
            continue;
        }
        if (part.ended != RecordRead::record) {
            break;
        }
        if (part.ends.empty()) {
            part.first_line = shared.stream.line;
        }
        part.text.append(line);
        part.ends.push_back(part.text.size());
    }
    if (part.ended == RecordRead::end || part.ended == RecordRead::fault) {
        shared.input_done.store(true);
    }
    return true;
}

// Reads and computes the records of part, writing their rows into its capture.
void compute_part(const SharedStream& shared, StreamPart& part) {
    const Invocation& invocation = shared.invocation;
    const OutputCapture capture(part.output);
    RecordWork work(invocation, shared.rows);
    double values[record_values_max] = {};
    RecordPlace place;
    part.stopped = false;
    for (std::size_t k = 0; k < part.ends.size(); ++k) {
        const std::size_t first = k == 0 ? 0 : part.ends[k - 1];
        const std::string_view line(part.text.data() + first, part.ends[k] - first);
        fill_left_out(shared.layout, values);
        const long number = part.first_line + static_cast<long>(k);
        const RecordRead got = read_record_line(shared.stream, number, line, shared.layout, values, place);
        if (got == RecordRead::record) {
            take_record(work, values, place.record);
        } else if (got == RecordRead::fault) {
            propagate_waiting(work);
            write_error(place.where, place.message);
            work.failed = true;
            if (!invocation.keep_going) {
                part.stopped = true;
                break;
            }
        }
    }
    propagate_waiting(work);
    if (!part.stopped && part.ended == RecordRead::fault) {
        write_error(part.place.where, part.place.message);
        work.failed = true;
        part.stopped = true;
    }
    part.failed = work.failed;
}

// Writes the output of part when the parts before it are out, unless one
// of them ended the run. A part that is not full is flushed at once: the
// input may be waiting for its answers.
void write_part(SharedStream& shared, StreamPart& part) {
    std::unique_lock<std::mutex> lock(shared.writing);
    shared.turn.wait(lock, [&] { return shared.parts_written == part.sequence; });
    if (!shared.stopped) {
        shared.status = part.failed ? failure_status : shared.status;
        const bool written = write_captured_output(part.output);
        if (written && part.ended != RecordRead::record) {
            flush_output();
        }
        shared.stopped = !written || part.stopped || output_failed();
    }
    part.output.text.clear();
    part.output.pieces.clear();
    const bool stopped = shared.stopped;
    shared.parts_written += 1;
    lock.unlock();
    shared.turn.notify_all();
    if (stopped) {
        shared.input_done.store(true);
    }
}

// Runs the records of the stream on threads threads. Returns 0, or
// failure_status when a record was bad or could not be computed.
int run_stream_on_threads(const Invocation& invocation, const RecordLayout& layout, const OutputLayout& rows,
                          RecordStream& stream, unsigned threads) {
    SharedStream shared(invocation, layout, rows, stream);
    run_in_chunks(threads, threads, 1, [&](std::size_t, std::size_t) {
        StreamPart part;
        while (take_part(shared, part)) {
            compute_part(shared, part);
            write_part(shared, part);
        }
    });
    return shared.status;
}

}  // namespace

int run_invocation(const Invocation& invocation) {
    // The layouts of the records read and of the rows written.
    const char* const anomaly_names[] = {anomaly_name(invocation.from), anomaly_name(invocation.to)};
    const RecordLayout anomaly_record_layout{anomaly_names, 1};
    // The converted angle is an angle of the turn, but for a hyperbola or a
    // parabola only a true anomaly is; the one given stays as given.
    const bool turn = invocation.e < 1.0 || invocation.to == Anomaly::true_anomaly;
    const OutputLayout anomaly_rows{anomaly_names, 2, true, turn ? 0b10u : 0u};
    // The elements of state, the sixth named after what it holds.
    const char* const element_names[] = {"a", "e", "i", "lan", "w", position_column(invocation.position)};
    const bool by_mean = invocation.position == ConicPosition::mean_anomaly;
    const RecordLayout elements_record{element_names, 6, 0, conic_columns, by_mean ? 2 : 1};
    const RecordLayout* layout = &state_record;
    const OutputLayout* rows = &flight_rows;
    switch (invocation.command) {
    case Command::propagate: break;
    case Command::elements: rows = &element_rows; break;
    case Command::state: layout = &elements_record; rows = &state_rows; break;
    case Command::anomaly: layout = &anomaly_record_layout; rows = &anomaly_rows; break;
    case Command::lambert: layout = &transfer_record; rows = &transfer_rows; break;
    }

    // The source: the arguments, the file or standard input.
    Source source;
    std::unique_ptr<RecordStream> stream;
    if (!invocation.numbers.empty()) {
        source.arguments = invocation.numbers;
        source.argument_per_record = invocation.command == Command::anomaly;
        source.short_hint = invocation.numbers_hint;
    } else {
        stream = std::make_unique<RecordStream>();
        if (invocation.input.empty() || invocation.input == "-") {
            open_standard_input(*stream);
        } else if (!open_record_file(*stream, invocation.input)) {
            return report_error(program, "cannot open \"" + invocation.input + "\": " + std::strerror(errno));
        }
        source.stream = stream.get();
    }

    write_header(invocation.format, *rows);
    const unsigned threads = invocation.jobs == 0 ? hardware_threads() : invocation.jobs;
    if (stream && threads > 1) {
        const int status = run_stream_on_threads(invocation, *layout, *rows, *stream, threads);
        close_record_stream(*stream);
        const int written = finish_output(program);
        return status != 0 ? status : written;
    }
    int status = 0;
    double values[record_values_max] = {};
    RecordPlace place;
    // The records of propagate wait in the chunk for their flights; the
    // chunk is propagated when it is full, before the input is awaited, and
    // before a bad record's line.
    RecordWork work(invocation, *rows);
    // The run stops at the first write that fails.
    while (!output_failed()) {
        const InputWait wait = work.chunk->count == 0 ? InputWait::may_wait : InputWait::no_wait;
        fill_left_out(*layout, values);
        const RecordRead got = next_record(source, *layout, values, place, wait);
        if (got == RecordRead::pending) {
            propagate_waiting(work);
            continue;
        }
        if (got == RecordRead::end) {
            break;
        }
        if (got == RecordRead::fault) {
            propagate_waiting(work);
            write_error(place.where, place.message);
            status = failure_status;
            if (invocation.keep_going && !place.ends_stream) {
                continue;
            }
            break;
        }
        take_record(work, values, place.record);
    }
    if (!output_failed()) {
        propagate_waiting(work);
    }
    status = work.failed ? failure_status : status;
    if (stream) {
        close_record_stream(*stream);
    }
    const int written = finish_output(program);
    return status != 0 ? status : written;
}

}  // namespace twobody
