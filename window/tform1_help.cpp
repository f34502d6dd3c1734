#include "tform1.h"

#include "formseams.h"
#include "helplinks.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace {

// Hands the address to the desktop's default handler; a failure shows nothing.
void openAddress(const QString &address) {
    // Tolerant parsing keeps the text as built, escapes included.
    const QUrl url = QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode);
    const FormSeams &seams = formSeams();
    if (seams.openUrl)
        seams.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace

void TForm1::Lab_SiteClick() {
    openAddress(HelpLinks::siteLink(HelpLinks::WebAddress));
}

void TForm1::Lab_PostClick() {
    openAddress(
        HelpLinks::mailLink(HelpLinks::MailAddress, QGuiApplication::applicationDisplayName()));
}
