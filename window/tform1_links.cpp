/*
 * Opens the help panel's site and mail links through the environment's openUrl, each address built
 * by HelpLinks and parsed into a QUrl before it is handed over.
 */
#include "tform1.h"

#include "helplinks.h"

#include <QGuiApplication>
#include <QUrl>

namespace {

// Tolerant parsing keeps the text as built, escapes included.
QUrl addressUrl(const QString &address) {
    return QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode);
}

} // namespace

void TForm1::Lab_SiteClick() {
    m_environment.openUrl(addressUrl(HelpLinks::siteLink(HelpLinks::WebAddress)));
}

void TForm1::Lab_PostClick() {
    m_environment.openUrl(addressUrl(
        HelpLinks::mailLink(HelpLinks::MailAddress, QGuiApplication::applicationDisplayName())));
}
