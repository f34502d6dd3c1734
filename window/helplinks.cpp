#include "helplinks.h"

namespace HelpLinks {

namespace {

// Tolerant parsing keeps the text as built, escapes included.
QUrl addressUrl(const QString &address) {
    return QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode);
}

} // namespace

QString lowerAsciiLetters(const QString &text) {
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return result;
}

QString siteLink(const QString &webAddress) {
    return QStringLiteral("http://") + lowerAsciiLetters(webAddress);
}

QString mailLink(const QString &mailAddress, const QString &title) {
    QString subject = title;
    subject.replace(u' ', QStringLiteral("%20"));
    return QStringLiteral("mailto:") + lowerAsciiLetters(mailAddress) +
           QStringLiteral("?subject=") + subject;
}

QUrl siteUrl() {
    return addressUrl(siteLink(WebAddress));
}

QUrl postUrl(const QString &title) {
    return addressUrl(mailLink(MailAddress, title));
}

// Qt's tooltips break lines at "\n"; a carriage return would show as a stray glyph.
QString siteHint() {
    return QStringLiteral("Посетить сайт автора:\n") + WebAddress;
}

QString postHint() {
    return QStringLiteral("Написать автору:\n") + MailAddress;
}

} // namespace HelpLinks
