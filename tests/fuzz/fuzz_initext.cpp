// libFuzzer target for the INI text layer. The input is the text of a settings file; it is read
// with each name of a small table, and written with one name and value of the table, checking:
// - no crash and no sanitizer report;
// - a read after the write returns the value written (without its surrounding blanks);
// - every line other than the one written keeps its bytes and its place: the write either
//   changes the value on one key line (its bytes up to "=" and its line ending stay), or inserts
//   the key line (after the section line when the section is new), where the only other change
//   allowed is a line ending added to a last line that had none (or only a CR).
#include "initext.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Lines with their endings; a line ends in CR LF, LF or a lone CR.
QList<QByteArrayView> linesOf(QByteArrayView text) {
    QList<QByteArrayView> lines;
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype end = begin;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        if (end < text.size())
            end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
        lines.append(text.sliced(begin, end - begin));
        begin = end;
    }
    return lines;
}

QByteArrayView withoutEnding(QByteArrayView line) {
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    return line;
}

QByteArrayView endingOf(QByteArrayView line) {
    return line.sliced(withoutEnding(line).size());
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

[[noreturn]] void fail(const char *what, QByteArrayView section, QByteArrayView key,
                       QByteArrayView value) {
    std::fprintf(stderr, "invariant broken: %s (section \"%.*s\", key \"%.*s\", value \"%.*s\")\n",
                 what, int(section.size()), section.data(), int(key.size()), key.data(),
                 int(value.size()), value.data());
    std::abort();
}

// Whether the lines in `added` are what inserting the key (and its new section) writes.
bool areInsertedLines(QList<QByteArrayView> added, QByteArrayView section, QByteArrayView key,
                      QByteArrayView value) {
    const QByteArray keyLine = key.toByteArray() + '=' + value.toByteArray() + "\r\n";
    const QByteArray sectionLine = '[' + section.toByteArray() + "]\r\n";
    return added == QList<QByteArrayView>{keyLine} ||
           added == QList<QByteArrayView>{sectionLine, keyLine};
}

void checkWrite(QByteArrayView old, QByteArrayView next, QByteArrayView section, QByteArrayView key,
                QByteArrayView value) {
    const std::optional<QByteArray> readBack = IniText::value(next, section, key);
    if (!readBack || *readBack != trimmed(value))
        fail("a read after the write does not return the value", section, key, value);

    const QList<QByteArrayView> before = linesOf(old);
    const QList<QByteArrayView> after = linesOf(next);
    qsizetype same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same])
        ++same;
    qsizetype sameAtEnd = 0;
    while (same + sameAtEnd < before.size() && same + sameAtEnd < after.size() &&
           before[before.size() - 1 - sameAtEnd] == after[after.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    const QList<QByteArrayView> removed = before.mid(same, before.size() - same - sameAtEnd);
    QList<QByteArrayView> added = after.mid(same, after.size() - same - sameAtEnd);

    if (removed.isEmpty() && added.isEmpty())
        return; // the value was already there
    if (removed.size() == 1 && added.size() == 1) {
        // The value changed on its line: the line up to its "=" and its ending stay.
        const qsizetype equals = removed[0].indexOf('=');
        if (equals >= 0 &&
            added[0].first(qMin(equals + 1, added[0].size())) == removed[0].first(equals + 1)) {
            const QByteArrayView newValue = withoutEnding(added[0]).sliced(equals + 1);
            if (newValue == value && endingOf(added[0]) == endingOf(removed[0]))
                return;
        }
    }
    if (removed.size() == 1 && sameAtEnd == 0 && same + 1 == before.size() && !added.isEmpty()) {
        // The old last line got the ending it lacked, then the new lines follow it.
        const QByteArrayView ending = endingOf(removed[0]);
        const QByteArray completed = withoutEnding(removed[0]).toByteArray() + "\r\n";
        if ((ending.isEmpty() || ending == "\r") && added[0] == completed)
            added.removeFirst();
        else
            fail("a line other than the written one changed", section, key, value);
    } else if (!removed.isEmpty()) {
        fail("a line other than the written one changed", section, key, value);
    }
    if (!areInsertedLines(added, section, key, value))
        fail("the write added other lines than the key's (and its section's)", section, key, value);
}

// FNV-1a: picks the write for an input, so that the corpus stays plain INI files and every
// mutation of one can lead to another name or value.
std::uint32_t hashOf(QByteArrayView bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char byte : bytes)
        hash = (hash ^ std::uint8_t(byte)) * 16777619u;
    return hash;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    // Names as the program and other programs write them; values with blanks, "=" and 8-bit
    // bytes that a read must give back trimmed and whole.
    static const char *const sections[] = {"Option", "window", "Q"};
    static const char *const keys[] = {"Left", "caption", "k"};
    static const char *const values[] = {"400", "", " a = b \xe9\xff\t"};
    for (const char *section : sections) {
        for (const char *key : keys)
            IniText::value(text, section, key);
    }
    std::uint32_t pick = hashOf(text);
    const char *section = sections[pick % 3];
    pick /= 3;
    const char *key = keys[pick % 3];
    pick /= 3;
    const char *value = values[pick % 3];
    checkWrite(text, IniText::withValue(text, section, key, value), section, key, value);
    return 0;
}
