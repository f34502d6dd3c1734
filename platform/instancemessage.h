#pragma once

#include "singleinstance.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The bytes a later start sends the running clock, and its answer: text, one "key=value" a line
// after a first line "forward", ended by an empty line. Keys this version does not know are
// skipped, so an older and a newer copy of the program still understand each other.
namespace InstanceMessage {

// The most a request may take; anything longer is not a request.
inline constexpr qsizetype MaxRequestSize = 4096;
// What the running clock answers once it has come forward.
inline constexpr char Answer[] = "ok\n";

QByteArray encode(const SingleInstance::Request &request);

// The request in bytes, once they are complete: nothing while the ending empty line is still to
// come; Malformed for bytes that are no request (and no start of one).
enum class Status { Complete, Incomplete, Malformed };
struct Decoded {
    Status status = Status::Incomplete;
    SingleInstance::Request request;
};
Decoded decode(QByteArrayView bytes);

// The startup id as it may travel: printable ASCII without blanks, at most 256 bytes; anything
// else is dropped (empty).
QByteArray acceptableStartupId(QByteArrayView id);

} // namespace InstanceMessage
