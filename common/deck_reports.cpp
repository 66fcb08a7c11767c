/*
 * Turns the outcome of opening and reading a deck into text on standard error. open_program_deck
 * stores the layout before the dialogue runs, so that later fault reports can name values by
 * meaning. Both report functions give 0 when there is nothing to report, and otherwise hand back a
 * status for the caller.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/deck.h"
#include "common/report.h"

namespace twobody {

bool open_program_deck(const char* program, DeckLayout layout, Deck& deck) {
    deck.layout = layout;
    const DeckOpen opened = open_input_deck(deck);
    if (opened != DeckOpen::opened) {
        report_deck_open(program, deck, opened);
        return false;
    }
    return true;
}

int report_deck_open(const char* program, const Deck& deck, DeckOpen result) {
    switch (result) {
    case DeckOpen::opened:
        return 0;
    case DeckOpen::no_name:
        return report_error(program, "no deck name given: standard input ended before a name was typed");
    case DeckOpen::name_has_nul:
        return report_error(program, "the deck name holds a NUL byte, which no file name can");
    case DeckOpen::name_too_long:
        return report_error(program, "the deck name is longer than " + std::to_string(deck_name_max) +
                                         " bytes, the most a name may have");
    case DeckOpen::open_failed:
        break;
    }
    // Standard output is flushed first, so that the dialogue's buffered lines come out before the
    // error. The flush may change errno, so errno is set from the deck after it, just before
    // perror reads it.
    std::fflush(stdout);
    errno = deck.system_error;
    std::perror("Open error \n");
    return failure_status;
}

int report_deck_fault(const char* program, const Deck& deck) {
    std::string message = "deck \"" + deck.name + "\", line " + std::to_string(deck.fault_line) +
                          ", column " + std::to_string(deck.fault_column) + ": value " +
                          std::to_string(deck.fault_value) + " of " + std::to_string(deck.layout.count);
    // The meaning is added only when the place lies within the layout: value 6 of 10 takes
    // meanings[5], while a read beyond the layout is reported by number alone.
    if (deck.fault_value >= 1 && deck.fault_value <= deck.layout.count) {
        message += " (";
        message += deck.layout.meanings[deck.fault_value - 1];
        message += ")";
    }
    message += ": ";
    switch (deck.fault) {
    case DeckFault::none:
        return 0;
    case DeckFault::ended:
        message += "the deck ends before this value";
        break;
    case DeckFault::not_a_number:
        message += "expected a number, found " + deck.found;
        break;
    // For these two faults found already holds a whole clause, such as "1e400" is beyond the range
    // of doubles.
    case DeckFault::out_of_range:
    case DeckFault::too_long:
        message += deck.found;
        break;
    case DeckFault::unreadable:
        message += "cannot read the deck: ";
        message += std::strerror(deck.system_error);
        break;
    }
    return report_error(program, message);
}

}  // namespace twobody
