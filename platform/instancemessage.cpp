/*
 * Writes and reads the request a later start sends: encode emits "forward", a startup-id line when
 * the id is acceptable, then an empty line; decode waits for that empty line, checks the first
 * line and takes the id from the last startup-id line.
 */
#include "instancemessage.h"

#include <QList>

#include <algorithm>

namespace InstanceMessage {
namespace {

constexpr QByteArrayView FirstLine = "forward";
constexpr QByteArrayView StartupIdKey = "startup-id=";
constexpr qsizetype MaxStartupIdSize = 256;

} // namespace

QByteArray acceptableStartupId(QByteArrayView id) {
    const bool printable =
        std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 127; });
    if (!printable || id.size() > MaxStartupIdSize)
        return {};
    return id.toByteArray();
}

QByteArray encode(const SingleInstance::Request &request) {
    QByteArray bytes = FirstLine.toByteArray() + '\n';
    const QByteArray id = acceptableStartupId(request.startupId);
    if (!id.isEmpty())
        bytes += StartupIdKey.toByteArray() + id + '\n';
    return bytes + '\n';
}

Decoded decode(QByteArrayView bytes) {
    const qsizetype end = bytes.indexOf("\n\n");
    if (end < 0) {
        // Without the ending, the bytes can still become a request only while under the limit and
        // a prefix of "forward": "forw" is Incomplete, "hello" is Malformed.
        const bool mayGrow =
            bytes.size() < MaxRequestSize &&
            FirstLine.startsWith(bytes.first(std::min(bytes.size(), FirstLine.size())));
        return {mayGrow ? Status::Incomplete : Status::Malformed, {}};
    }
    if (end + 2 > MaxRequestSize)
        return {Status::Malformed, {}};
    const QList<QByteArray> lines = bytes.first(end).toByteArray().split('\n');
    if (lines.first() != FirstLine)
        return {Status::Malformed, {}};
    Decoded decoded{Status::Complete, {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].startsWith(StartupIdKey))
            decoded.request.startupId =
                acceptableStartupId(QByteArrayView(lines[i]).sliced(StartupIdKey.size()));
    }
    return decoded;
}

} // namespace InstanceMessage
