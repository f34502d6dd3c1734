#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The text of an INI file in the classic profile format, as bytes.
//
// Lines end in CR LF, LF or a lone CR, as the Windows profile functions read them. A line whose
// first non-blank byte is "[" names a section up to the next "]" (or the end of the line, as
// Windows reads a header without its "]"); a line starting with ";" or "#" is a comment; any other
// line holding "=" is a key line, its key being the text before the first "=". Names and values
// are trimmed of spaces and tabs and names match without regard to ASCII case. When a section or a
// key occurs more than once, the first one counts, for reading and for writing. Lines before the
// first section belong to none. A UTF-8 byte order mark is not skipped: like Windows, we see the
// line it starts as neither section nor comment.
namespace IniText {

// The value of key in section without surrounding blanks; nullopt when either is missing.
std::optional<QByteArray> value(QByteArrayView text, QByteArrayView section, QByteArrayView key);

// The text after setting key in section to value; text is nullopt when there is no file yet.
// Only the bytes the change needs are touched, and lines written anew end in CR LF.
QByteArray withValue(const std::optional<QByteArray> &text, QByteArrayView section,
                     QByteArrayView key, QByteArrayView value);

} // namespace IniText
