#pragma once

#include "singleinstance.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QSocketNotifier;

// SingleInstance on Linux: a lock file and a Unix socket in a folder only the user can enter.
// The holder keeps the lock file locked (flock) for as long as it runs; the kernel drops the lock
// when the process ends in any way, so a crash leaves nothing that blocks: the socket file it
// leaves is replaced by the next holder. A later start that finds the lock taken connects to the
// socket, sends its request and waits for the answer. Starts at the same moment meet at the lock,
// which exactly one of them gets.
class UnixSocketInstance final : public QObject, public SingleInstance {
public:
    // name: the key (InstanceKey::of); folder: made with mode 0700 when missing, and used only
    // when it is a folder of this user's that no one else may enter.
    UnixSocketInstance(QString folder, QString name,
                       std::chrono::milliseconds answerTime = std::chrono::seconds(2));
    ~UnixSocketInstance() override;

    Claim claim(const Request &request) override;
    void onRequest(std::function<void(const Request &)> handler) override;

    // The user's private folder for the names: "quorvane" in $XDG_RUNTIME_DIR, or, where that
    // is not set to an absolute path, "quorvane-<uid>" in the system's temporary folder.
    static QString defaultFolder();

    QString lockPath() const;
    QString socketPath() const;

private:
    enum class Attempt { Answered, NotListening, NoAnswer };

    // Makes the folder if it is missing; nullopt when it is ready, else why not.
    std::optional<QString> prepareFolder() const;
    // Starts listening on the socket while holding the lock.
    Claim listen();
    // One connection to the holder's socket: sends request, waits until deadline.
    Attempt forward(const QByteArray &request, std::chrono::steady_clock::time_point deadline);
    void acceptConnections();

    QString m_folder;
    QString m_name;
    std::chrono::milliseconds m_answerTime;
    int m_lock = -1;
    int m_listener = -1;
    QSocketNotifier *m_notifier = nullptr;
    std::function<void(const Request &)> m_handler;
};
