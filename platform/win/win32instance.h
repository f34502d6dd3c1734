#pragma once

#include "singleinstance.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

// SingleInstance on Windows: a named mutex in the session's own namespace (Local\) marks the
// holder, and a message-only window of the same name takes the requests of later starts as
// WM_COPYDATA. The system destroys both with the last handle, so a crash leaves nothing behind.
// A later start lets the holder take the foreground (AllowSetForegroundWindow) before it asks,
// as the system gives that right only to the program the user has just started.
class Win32Instance final : public QObject, public SingleInstance {
public:
    // name: the same for the same settings file, user and session (nameFor).
    explicit Win32Instance(QString name,
                           std::chrono::milliseconds answerTime = std::chrono::seconds(2));
    ~Win32Instance() override;

    Claim claim(const Request &request) override;
    void onRequest(std::function<void(const Request &)> handler) override;

    // "Quorvane-<session id>-<user's SID>-<key>": names are per session in Local\ already; the
    // user's SID keeps another user who runs programs in the same session apart.
    static QString nameFor(const QString &key);

    // Called by the window procedure with the bytes of a request; true when they are one.
    bool received(const QByteArray &bytes);

private:
    // Makes the message-only window while holding the mutex.
    Claim listen();
    void deliver(const Request &request);

    QString m_name;
    std::chrono::milliseconds m_answerTime;
    void *m_mutex = nullptr;  // HANDLE
    void *m_window = nullptr; // HWND
    std::function<void(const Request &)> m_handler;
    std::vector<Request> m_pending;
};
