#pragma once

#include <QLatin1String>
#include <QString>
#include <QUrl>

// The maker's contact data shown in the help panel, and the addresses its two links open.
namespace HelpLinks {

inline constexpr QLatin1String WebAddress("www.Quorvane.Example.com");
inline constexpr QLatin1String MailAddress("Author@Quorvane.Example.com");

// text with the letters A to Z lower-cased and every other character kept.
QString lowerAsciiLetters(const QString &text);

// "http://" and the lower-cased web address.
QString siteLink(const QString &webAddress);

// "mailto:", the lower-cased mail address, "?subject=" and the title with each blank as "%20".
QString mailLink(const QString &mailAddress, const QString &title);

// The addresses the two links hand to the desktop, exactly as siteLink and mailLink build them.
QUrl siteUrl();
QUrl postUrl(const QString &title);

// The two-line tooltips of the link labels: a prompt, a line break, the address as written.
QString siteHint();
QString postHint();

} // namespace HelpLinks
