/*
 * Holds the text of the messages and decides where an emitted one goes. A thread-local pointer
 * names the record in use: MessageCapture sets it and later puts the old one back, and
 * emit_message reads it to choose between recording and printing. Captures therefore have to end
 * on the thread that began them, in reverse order, and a record must outlive its capture.
 */
#include "common/messages.h"

#include <cstdio>

#include "common/message_sink.h"
#include "common/report.h"

namespace twobody {

namespace {

// The record of the call under way on this thread, or null to print.
thread_local Messages* current_record = nullptr;

// With 16 slots, a 17th message raises count to 17 and leaves items alone, so a reader must stop
// at the smaller of count and messages_capacity.
void record(Messages& messages, Message m) {
    if (messages.count >= 0 && messages.count < messages_capacity) {
        messages.items[messages.count] = m;
    }
    messages.count = messages.count + 1;
}

}  // namespace

const char* message_text(Message m) {
    switch (m) {
        case Message::parabolic_notice: return "a is infinite; orbit is parabolic ";
        case Message::equatorial_notice: return "lan is undefined; orbit is equatorial. ";
        case Message::perigee_notice: return "e or node vec is zero; arg of perigee is undefined ";
        case Message::not_elliptic_notice: return "Input orbit is not elliptic. ";
        case Message::sqrt_domain: return "sqrt: DOMAIN error";
        case Message::pow_domain: return "pow: DOMAIN error";
        case Message::acos_domain: return "acos: DOMAIN error";
        case Message::atan2_domain: return "atan2: DOMAIN error";
        case Message::sin_tloss: return "sin: TLOSS error";
        case Message::cos_tloss: return "cos: TLOSS error";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

bool message_is_notice(Message m) {
    switch (m) {
        case Message::parabolic_notice:
        case Message::equatorial_notice:
        case Message::perigee_notice:
        case Message::not_elliptic_notice:
            return true;
        default:
            return false;
    }
}

void emit_message(Message m) {
    if (current_record != nullptr) {
        record(*current_record, m);
    } else if (message_is_notice(m)) {
        // The line and its end in one call, so that lines from several
        // threads never tear.
        std::fprintf(stdout, "%s\n", message_text(m));
    } else {
        report_line(message_text(m));
    }
}

// previous is initialised before the body replaces current_record, so nested captures unwind one
// by one.
MessageCapture::MessageCapture(Messages* messages) : previous(current_record) {
    if (messages != nullptr) {
        messages->count = 0;
        current_record = messages;
    }
}

MessageCapture::~MessageCapture() {
    current_record = previous;
}

}  // namespace twobody
