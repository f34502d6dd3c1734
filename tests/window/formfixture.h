#pragma once

#include "autostart.h"
#include "expectedtitle.h"
#include "formdriver.h"
#include "screenlayout.h"
#include "settingserror.h"
#include "tform1.h"
#include "windowmanagerhints.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QUrl>

#include <memory>

// What the main window told the window manager, kept after the window is gone.
struct HintsLog {
    bool onTop = false;
    bool skipTaskbar = false;
    int onTopCalls = 0;
    int skipTaskbarCalls = 0;
    // The controls a window move was started from.
    QStringList moves;
};

class RecordingHints final : public WindowManagerHints {
public:
    explicit RecordingHints(std::shared_ptr<HintsLog> log)
        : m_log(std::move(log)) {}
    void setStaysOnTop(QWidget *, bool onTop) override {
        m_log->onTop = onTop;
        ++m_log->onTopCalls;
    }
    void setSkipTaskbar(QWidget *, bool skip) override {
        m_log->skipTaskbar = skip;
        ++m_log->skipTaskbarCalls;
    }
    void startMove(QWidget *pressed, QPointF) override {
        m_log->moves.append(pressed->objectName());
    }

private:
    std::shared_ptr<HintsLog> m_log;
};

// The system's autostart entry as the main window sees it: there or not, and whether the system
// refuses to write it (as it does for a user without the right). Each system's real entry has
// tests of its own (tests/platform/).
struct AutostartState {
    bool entry = false;
    bool refuses = false;
};

class FakeAutostart final : public Autostart {
public:
    explicit FakeAutostart(std::shared_ptr<AutostartState> state)
        : m_state(std::move(state)) {}
    void apply(bool enabled) override {
        if (!enabled) {
            if (!m_state->refuses)
                m_state->entry = false;
            return;
        }
        if (m_state->refuses)
            throw SettingsError(QStringLiteral("Failed to set data for 'Quorvane'"));
        m_state->entry = true;
    }

private:
    std::shared_ptr<AutostartState> m_state;
};

// The desktop's screens as a test sets them (FormFixture::changeScreens).
class FakeScreens final : public ScreenLayout {
public:
    explicit FakeScreens(const QList<ReachablePlace::Screen> &desktop)
        : m_desktop(desktop) {}
    QList<ReachablePlace::Screen> screens() const override { return m_desktop; }

private:
    const QList<ReachablePlace::Screen> &m_desktop;
};

// A main window's outside world for one test: its settings file in a temporary folder, a clock
// the test sets, and records of error boxes, opened addresses, window moves, window manager
// states and the autostart entry instead of the real things.
class FormFixture {
public:
    FormFixture() {
        QVERIFY(m_dir.isValid());
        m_settingsPath = settingsPath();
    }

    // The environment of a new main window: the fixture's clock, settings file and records.
    FormEnvironment environment() {
        FormEnvironment environment;
        environment.clock = [this] {
            return now;
        };
        environment.settingsPath = m_settingsPath;
        environment.openUrl = [this](const QUrl &url) {
            openedUrls.append(url);
        };
        environment.presentError = [this](QWidget *, const QString &caption, const QString &text) {
            errorCaptions.append(caption);
            errors.append(text);
        };
        environment.reportUnattended = [this](QWidget *, const QString &caption,
                                              const QString &text) {
            unattendedReports.append(caption + QStringLiteral(": ") + text);
        };
        environment.windowManager = std::make_unique<RecordingHints>(hints);
        environment.autostart = std::make_unique<FakeAutostart>(autostart);
        auto fakeScreens = std::make_unique<FakeScreens>(m_screens);
        m_screenLayouts.append(fakeScreens.get());
        environment.screens = std::move(fakeScreens);
        return environment;
    }

    FormFixture(const FormFixture &) = delete;
    FormFixture &operator=(const FormFixture &) = delete;

    QString dir() const { return m_dir.path(); }
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("Quorvane.ini")); }

    // Points the settings at another file, for forms created from now on.
    void useSettingsPath(const QString &path) { m_settingsPath = path; }

    // Points the settings at a file beneath a regular file, which nobody can write, root
    // included; returns its path.
    QString useUnwritableSettingsPath() {
        const QString notAFolder = dir() + QStringLiteral("/plain-file");
        QFile file(notAFolder);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(notAFolder));
        const QString path = notAFolder + QStringLiteral("/Quorvane.ini");
        useSettingsPath(path);
        return path;
    }

    void writeSettings(const QByteArray &bytes) const {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray settingsBytes() const {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool settingsExist() const { return QFile::exists(settingsPath()); }

    // The screens of the desktop from now on, as if a screen had been plugged in, unplugged or
    // resized: the windows of this fixture are told.
    void changeScreens(const QList<ReachablePlace::Screen> &screens) {
        m_screens = screens;
        for (const QPointer<FakeScreens> &layout : m_screenLayouts) {
            if (layout)
                Q_EMIT layout->changed();
        }
    }

    // A new main window, initialised (and so ticked once) but not shown.
    std::unique_ptr<TForm1> createForm() { return std::make_unique<TForm1>(environment()); }

    // A new main window, shown and active.
    std::unique_ptr<TForm1> showForm() {
        auto form = createForm();
        form->show();
        activate(form.get());
        return form;
    }

    static void activate(TForm1 *form) {
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

    QTime now = QTime(10, 37, 20);
    std::shared_ptr<HintsLog> hints = std::make_shared<HintsLog>();
    std::shared_ptr<AutostartState> autostart = std::make_shared<AutostartState>();
    QStringList errors;
    QStringList errorCaptions;
    // Errors reported while the system ended the program, as "caption: text".
    QStringList unattendedReports;
    QList<QUrl> openedUrls;

    // One screen of 1280x1024, all of it available.
    static QList<ReachablePlace::Screen> oneScreen(QRect geometry = QRect(0, 0, 1280, 1024)) {
        return {{geometry, geometry}};
    }

private:
    QTemporaryDir m_dir;
    QString m_settingsPath;
    QList<ReachablePlace::Screen> m_screens = oneScreen();
    QList<QPointer<FakeScreens>> m_screenLayouts;
};

// A control of the layout, by its name.
template <typename T = QWidget> T *control(const TForm1 &form, const char *name) {
    return form.findChild<T *>(QLatin1String(name));
}

// The offscreen platform keeps masks, size hints and opacity without applying them, and says so
// each time; those notes are dropped so that real warnings stand out.
inline QtMessageHandler &previousMessageHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void dropOffscreenNotes(QtMsgType type, const QMessageLogContext &context,
                               const QString &message) {
    if (message == QLatin1String("This plugin does not support setting window masks") ||
        message == QLatin1String("This plugin does not support propagateSizeHints()") ||
        message == QLatin1String("This plugin does not support setting window opacity"))
        return;
    if (previousMessageHandler())
        previousMessageHandler()(type, context, message);
}

// Initialises a test application the way the program does: its title and no quitting when a
// test closes its window.
inline void initTestApplication() {
    QGuiApplication::setApplicationDisplayName(ExpectedTitle);
    QApplication::setQuitOnLastWindowClosed(false);
    previousMessageHandler() = qInstallMessageHandler(dropOffscreenNotes);
}
