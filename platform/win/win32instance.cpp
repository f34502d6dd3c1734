#include "win32instance.h"

#include "instancemessage.h"

#include <QMetaObject>

#include <windows.h>
// Needs windows.h first.
#include <sddl.h>

#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t ClassName[] = L"QuorvaneSingleInstance";
// Marks the WM_COPYDATA of a later start, and the holder's answer to it.
constexpr ULONG_PTR RequestTag = 0x51564657; // "QVFW"
constexpr LRESULT Accepted = 0x51564f4b;     // "QVOK"
// A start that finds the mutex while its holder has no window (it is starting up, or has just
// ended) tries again after this.
constexpr DWORD RetryPauseMs = 20;

QString systemError(const char *call) {
    const DWORD error = GetLastError();
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    const QString message =
        text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("error %1").arg(error);
    LocalFree(text);
    return QLatin1String(call) + QStringLiteral(": ") + message;
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        auto *self = reinterpret_cast<Win32Instance *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        if (self && data && data->dwData == RequestTag &&
            self->received(
                QByteArray(static_cast<const char *>(data->lpData), qsizetype(data->cbData))))
            return Accepted;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerWindowClass() {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = ClassName;
    return RegisterClassExW(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The mutex of name, when this call made it; null when it exists already or cannot be made
// (error says which, from GetLastError).
HANDLE createMutex(const QString &name, DWORD &error) {
    const QString fullName = QStringLiteral("Local\\") + name;
    HANDLE mutex =
        CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t *>(fullName.utf16()));
    error = GetLastError();
    if (mutex && error == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return nullptr;
    }
    return mutex;
}

DWORD remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? DWORD(left.count()) : 0;
}

} // namespace

Win32Instance::Win32Instance(QString name, std::chrono::milliseconds answerTime)
    : m_name(std::move(name))
    , m_answerTime(answerTime) {}

Win32Instance::~Win32Instance() {
    if (m_window)
        DestroyWindow(static_cast<HWND>(m_window));
    if (m_mutex)
        CloseHandle(static_cast<HANDLE>(m_mutex));
}

QString Win32Instance::nameFor(const QString &key) {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    QString user = QStringLiteral("unknown");
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        QByteArray buffer(qsizetype(size), Qt::Uninitialized);
        wchar_t *sid = nullptr;
        if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
            ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid, &sid)) {
            user = QString::fromWCharArray(sid);
            LocalFree(sid);
        }
        CloseHandle(token);
    }
    return QStringLiteral("Quorvane-%1-%2-%3").arg(session).arg(user, key);
}

SingleInstance::Claim Win32Instance::claim(const Request &request) {
    const QByteArray message = InstanceMessage::encode(request);
    const Clock::time_point deadline = Clock::now() + m_answerTime;
    const std::wstring name = m_name.toStdWString();
    while (true) {
        DWORD error = 0;
        if (HANDLE mutex = createMutex(m_name, error)) {
            m_mutex = mutex;
            return listen();
        }
        // Held by another user who runs programs in this session: not a clock of this user's.
        if (error != ERROR_ALREADY_EXISTS)
            return {Outcome::Unavailable, systemError("CreateMutex")};
        if (HWND holder = FindWindowExW(HWND_MESSAGE, nullptr, ClassName, name.c_str())) {
            DWORD process = 0;
            GetWindowThreadProcessId(holder, &process);
            // Only the program the user has just started may take the foreground; it hands
            // that right on to the clock it asks.
            AllowSetForegroundWindow(process);
            COPYDATASTRUCT data = {RequestTag, DWORD(message.size()),
                                   const_cast<char *>(message.constData())};
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(holder, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                    SMTO_BLOCK | SMTO_ABORTIFHUNG, remainingMs(deadline),
                                    &answer)) {
                if (answer == DWORD_PTR(Accepted))
                    return {Outcome::Forwarded, {}};
            } else if (GetLastError() == ERROR_TIMEOUT) {
                break;
            }
        }
        if (Clock::now() >= deadline)
            break;
        // The holder has no window yet, or has just ended: then the mutex is free next time.
        Sleep(RetryPauseMs);
    }
    return {Outcome::NoAnswer,
            QStringLiteral("no answer within %1 ms from %2").arg(m_answerTime.count()).arg(m_name)};
}

SingleInstance::Claim Win32Instance::listen() {
    if (registerWindowClass()) {
        const std::wstring name = m_name.toStdWString();
        HWND window = CreateWindowExW(0, ClassName, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
        if (window) {
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            m_window = window;
            return {Outcome::Taken, {}};
        }
    }
    const QString problem = systemError("CreateWindowEx");
    // Later starts could not reach this clock: the name is left to the next one.
    CloseHandle(static_cast<HANDLE>(m_mutex));
    m_mutex = nullptr;
    return {Outcome::Unavailable, problem};
}

bool Win32Instance::received(const QByteArray &bytes) {
    const InstanceMessage::Decoded decoded = InstanceMessage::decode(bytes);
    if (decoded.status != InstanceMessage::Status::Complete)
        return false;
    if (m_handler)
        deliver(decoded.request);
    else
        m_pending.push_back(decoded.request);
    return true;
}

void Win32Instance::deliver(const Request &request) {
    // From the event loop, not inside the window procedure the later start is waiting on.
    QMetaObject::invokeMethod(
        this, [this, request] { m_handler(request); }, Qt::QueuedConnection);
}

void Win32Instance::onRequest(std::function<void(const Request &)> handler) {
    m_handler = std::move(handler);
    for (const Request &request : std::exchange(m_pending, {}))
        deliver(request);
}
