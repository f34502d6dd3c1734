#include "initext.h"

namespace IniText {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Only ASCII letters fold: the file's other bytes are in a code page we do not know.
bool sameName(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

struct Line {
    qsizetype begin = 0;
    qsizetype contentEnd = 0; // before the line ending
    qsizetype end = 0;        // after the line ending
};

enum class Kind { Other, Section, Key };

// Where a key sits in the text, or where a new one for the section goes.
struct Place {
    bool sectionFound = false;
    bool keyFound = false;
    qsizetype valueBegin = 0; // right after the key's "="
    qsizetype valueEnd = 0;   // end of the key line's content
    Line lastLine;            // the key's line, or the section's last key line (or its header)
};

Line lineAt(QByteArrayView text, qsizetype begin) {
    Line line;
    line.begin = begin;
    qsizetype at = begin;
    while (at < text.size() && text[at] != '\n' && text[at] != '\r')
        ++at;
    line.contentEnd = at;
    if (at < text.size())
        at += (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
    line.end = at;
    return line;
}

Kind kindOf(QByteArrayView content, QByteArrayView *name, qsizetype *equalsAt) {
    const QByteArrayView text = trimmed(content);
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        *name = trimmed(close < 0 ? text.sliced(1) : text.sliced(1, close - 1));
        return Kind::Section;
    }
    if (text.startsWith(';') || text.startsWith('#'))
        return Kind::Other;
    const qsizetype equals = content.indexOf('=');
    if (equals < 0)
        return Kind::Other;
    *name = trimmed(content.first(equals));
    *equalsAt = equals;
    return Kind::Key;
}

Place locate(QByteArrayView text, QByteArrayView section, QByteArrayView key) {
    Place place;
    bool inSection = false;
    for (qsizetype at = 0; at < text.size();) {
        const Line line = lineAt(text, at);
        at = line.end;
        const QByteArrayView content = text.sliced(line.begin, line.contentEnd - line.begin);
        QByteArrayView name;
        qsizetype equalsAt = 0;
        switch (kindOf(content, &name, &equalsAt)) {
        case Kind::Section:
            if (inSection)
                return place; // the first section of that name has ended
            inSection = sameName(name, section);
            if (inSection) {
                place.sectionFound = true;
                place.lastLine = line;
            }
            break;
        case Kind::Key:
            if (!inSection)
                break;
            place.lastLine = line;
            if (sameName(name, key)) {
                place.keyFound = true;
                place.valueBegin = line.begin + equalsAt + 1;
                place.valueEnd = line.contentEnd;
                return place;
            }
            break;
        case Kind::Other:
            break;
        }
    }
    return place;
}

// What has to come before text appended after the last line, so that it starts a line. A lone
// CR at the end becomes a CR LF, like the lines written anew.
QByteArrayView lineBreakBefore(QByteArrayView text) {
    if (text.isEmpty() || text.endsWith('\n'))
        return {};
    if (text.endsWith('\r'))
        return "\n";
    return "\r\n";
}

QByteArray keyLine(QByteArrayView key, QByteArrayView value) {
    QByteArray line;
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append('=').append(value).append("\r\n");
    return line;
}

} // namespace

std::optional<QByteArray> value(QByteArrayView text, QByteArrayView section, QByteArrayView key) {
    const Place place = locate(text, section, key);
    if (!place.keyFound)
        return std::nullopt;
    return trimmed(text.sliced(place.valueBegin, place.valueEnd - place.valueBegin)).toByteArray();
}

QByteArray withValue(const std::optional<QByteArray> &text, QByteArrayView section,
                     QByteArrayView key, QByteArrayView value) {
    const QByteArray sectionLine = QByteArray("[").append(section).append("]\r\n");
    if (!text)
        return sectionLine + keyLine(key, value);

    const QByteArray &old = *text;
    const Place place = locate(old, section, key);
    QByteArray result;
    result.reserve(old.size() + sectionLine.size() + key.size() + value.size() + 8);

    if (!place.sectionFound) {
        result.append(old).append(lineBreakBefore(old)).append(sectionLine);
        result.append(keyLine(key, value));
    } else if (place.keyFound) {
        // The line keeps everything up to its "=" and its own line ending; only the value changes.
        result.append(QByteArrayView(old).first(place.valueBegin)).append(value);
        result.append(QByteArrayView(old).sliced(place.valueEnd));
    } else {
        // A new key goes right after the section's last key line (or its header when it has no
        // keys yet). Comments and blank lines after that line stay below the new key, so a blank
        // line or a comment that introduces the next section stays with it.
        const Line &after = place.lastLine;
        const QByteArrayView head = QByteArrayView(old).first(after.end);
        result.append(head);
        if (after.end == old.size())
            result.append(lineBreakBefore(head));
        result.append(keyLine(key, value));
        result.append(QByteArrayView(old).sliced(after.end));
    }
    return result;
}

} // namespace IniText
