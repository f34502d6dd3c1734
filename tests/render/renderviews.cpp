// Renders the clock face and the options and help views to PNG files for a person to look at
// (the README shows them). Runs offscreen at a fixed time with default settings in a temporary
// folder: renderviews <output folder>

#include "applicationidentity.h"
#include "systemenvironment.h"
#include "tform1.h"
#include "wallclock.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>

namespace {

bool save(const QPixmap &picture, const QString &folder, const QString &name) {
    const QString path = QDir(folder).filePath(name);
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// 10:37:20 for good: the pictures show one time, and nothing wakes the program.
class StillClock final : public WallClock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 12), QTime(10, 37, 20)); }
    bool armAt(const QDateTime &) override { return true; }
    void disarm() override {}
};

// The face pixel for pixel, enlarged without smoothing so the grid stays sharp.
QPixmap enlargedFace(TForm1 &form) {
    auto *img = form.findChild<QWidget *>(QStringLiteral("Img"));
    const QImage face = img->grab(QRect(0, 0, 86, 122)).toImage();
    return QPixmap::fromImage(
        face.scaled(face.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplicationIdentity::apply();
    if (argc != 2) {
        std::fprintf(stderr, "usage: renderviews <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);

    QTemporaryDir settings;
    // The pictures use neither the settings' place nor the autostart entry.
    SettingsLocation::Location settingsFile;
    settingsFile.path = settings.filePath(QStringLiteral("Quorvane.ini"));
    FormEnvironment environment = systemEnvironment(settingsFile, Autostart::Scope::Machine);
    environment.clock = std::make_unique<StillClock>();

    TForm1 form(std::move(environment));
    form.show();
    bool ok = save(enlargedFace(form), out, QStringLiteral("face.png"));

    form.findChild<QAction *>(QStringLiteral("N_Opt"))->trigger();
    ok = save(form.grab(), out, QStringLiteral("options.png")) && ok;

    form.findChild<QAbstractButton *>(QStringLiteral("SBut_Cancel"))->click();
    form.findChild<QAction *>(QStringLiteral("N_Help"))->trigger();
    ok = save(form.grab(), out, QStringLiteral("help.png")) && ok;
    return ok ? 0 : 1;
}
