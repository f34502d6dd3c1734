#include "registryautostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

using Scope = Autostart::Scope;
Q_DECLARE_METATYPE(Scope)

namespace {

const QString FailedMessage = QStringLiteral("Failed to set data for 'Quorvane'");

HKEY rootOf(Scope scope) {
    return scope == Scope::User ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

Scope otherScope(Scope scope) {
    return scope == Scope::User ? Scope::Machine : Scope::User;
}

struct StoredValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// The value "Quorvane" under the scope's Run key as the registry holds it; nullopt when it (or
// the key) is missing.
std::optional<StoredValue> storedValue(Scope scope) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(rootOf(scope), RegistryAutostart::RunKey, RegistryAutostart::ValueName,
                     RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    StoredValue value;
    value.type = type;
    value.data.resize(size);
    if (RegGetValueW(rootOf(scope), RegistryAutostart::RunKey, RegistryAutostart::ValueName,
                     RRF_RT_ANY | RRF_NOEXPAND, &type, value.data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.data.resize(size);
    return value;
}

// The data a REG_SZ holding text has: its UTF-16 code units and the terminating zero.
std::vector<BYTE> stringData(const QString &text) {
    std::wstring wide = text.toStdWString();
    const auto *bytes = reinterpret_cast<const BYTE *>(wide.c_str());
    return std::vector<BYTE>(bytes, bytes + (wide.size() + 1) * sizeof(wchar_t));
}

// The data the entry for path has: the path in quotes.
std::vector<BYTE> commandData(const QString &path) {
    return stringData(u'"' + path + u'"');
}

bool storedCommandIs(Scope scope, const QString &path) {
    const std::optional<StoredValue> value = storedValue(scope);
    return value && value->type == REG_SZ && value->data == commandData(path);
}

bool runKeyExists(Scope scope) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(rootOf(scope), RegistryAutostart::RunKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void deleteValue(Scope scope) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(rootOf(scope), RegistryAutostart::RunKey, 0, KEY_SET_VALUE, &key) ==
        ERROR_SUCCESS) {
        RegDeleteValueW(key, RegistryAutostart::ValueName);
        RegCloseKey(key);
    }
}

// Removes the scope's Run key with everything in it, as an administrator, a broken installation
// or a new user profile may have it; gives it back with its values when the returned guard ends.
auto withoutRunKey(Scope scope) {
    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
    };
    const HKEY root = rootOf(scope);
    std::vector<Value> saved;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, RegistryAutostart::RunKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        for (DWORD index = 0;; ++index) {
            wchar_t name[16384];
            DWORD nameLength = DWORD(std::size(name));
            DWORD type = 0;
            BYTE data[65536];
            DWORD size = sizeof data;
            if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &size) !=
                ERROR_SUCCESS)
                break;
            saved.push_back(
                {std::wstring(name, nameLength), type, std::vector<BYTE>(data, data + size)});
        }
        RegCloseKey(key);
    }
    RegDeleteTreeW(root, RegistryAutostart::RunKey);
    RegDeleteKeyW(root, RegistryAutostart::RunKey);
    return qScopeGuard([root, saved] {
        HKEY restored = nullptr;
        if (RegCreateKeyExW(root, RegistryAutostart::RunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &restored, nullptr) != ERROR_SUCCESS)
            return;
        RegDeleteValueW(restored, RegistryAutostart::ValueName);
        for (const Value &value : saved)
            RegSetValueExW(restored, value.name.c_str(), 0, value.type, value.data.data(),
                           DWORD(value.data.size()));
        RegCloseKey(restored);
    });
}

void addScopes() {
    QTest::addColumn<Scope>("scope");
    QTest::addRow("machine") << Scope::Machine;
    QTest::addRow("user") << Scope::User;
}

} // namespace

class TestRegistryAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanupTestCase();
    void writesTheQuotedPath_data();
    void writesTheQuotedPath();
    void runningExecutableByDefault_data() { addScopes(); }
    void runningExecutableByDefault();
    void rewriteAndDelete_data() { addScopes(); }
    void rewriteAndDelete();
    void deleteWithoutValue_data() { addScopes(); }
    void deleteWithoutValue();
    void missingMachineKeyIsNeverCreated();
    void missingUserKeyIsMade();
};

void TestRegistryAutostart::init() {
    deleteValue(Scope::Machine);
    deleteValue(Scope::User);
}

void TestRegistryAutostart::cleanupTestCase() {
    init();
}

void TestRegistryAutostart::writesTheQuotedPath_data() {
    QTest::addColumn<Scope>("scope");
    QTest::addColumn<QString>("path");

    for (const Scope scope : {Scope::Machine, Scope::User}) {
        const char *name = scope == Scope::User ? "user" : "machine";
        QTest::addRow("%s: plain", name)
            << scope << QStringLiteral("C:\\Programs\\Quorvane\\quorvane.exe");
        // Unquoted, Windows would first try to start C:\My.exe with the rest as arguments.
        QTest::addRow("%s: a folder with a blank", name)
            << scope << QStringLiteral("C:\\My Clock\\quorvane.exe");
        QTest::addRow("%s: blanks in several folders", name)
            << scope << QStringLiteral("C:\\Program Files\\My Clock\\quorvane.exe");
        // Neither fits one ANSI code page: only the wide functions keep such a path.
        QTest::addRow("%s: outside the ANSI code page", name)
            << scope << QStringLiteral("C:\\Пользователи\\时钟\\Ζώνη ✓\\quorvane.exe");
    }
}

void TestRegistryAutostart::writesTheQuotedPath() {
    QFETCH(Scope, scope);
    QFETCH(QString, path);

    RegistryAutostart(scope, path).apply(true);

    const std::optional<StoredValue> value = storedValue(scope);
    QVERIFY(value);
    QCOMPARE(value->type, DWORD(REG_SZ));
    // The path in quotes and the terminating zero, nothing more.
    QCOMPARE(value->data.size(), size_t(path.size() + 3) * sizeof(wchar_t));
    QVERIFY(value->data == commandData(path));
    QCOMPARE(RegistryAutostart::command(path), u'"' + path + u'"');
    // Only the scope's own Run key holds it.
    QVERIFY(!storedValue(otherScope(scope)));
}

void TestRegistryAutostart::runningExecutableByDefault() {
    QFETCH(Scope, scope);
    RegistryAutostart(scope).apply(true);

    const QString expected = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    QVERIFY(expected.contains(u'\\'));
    QVERIFY(!expected.contains(u'/'));
    QVERIFY(storedCommandIs(scope, expected));
}

void TestRegistryAutostart::rewriteAndDelete() {
    QFETCH(Scope, scope);
    const QString path = QStringLiteral("C:\\Clock\\quorvane.exe");
    RegistryAutostart autostart(scope, path);
    autostart.apply(true);
    // Every Accept writes again; the same data and no error.
    autostart.apply(true);
    QVERIFY(storedCommandIs(scope, path));

    // A moved executable replaces the stored path.
    const QString moved = QStringLiteral("D:\\Elsewhere\\quorvane.exe");
    RegistryAutostart(scope, moved).apply(true);
    QVERIFY(storedCommandIs(scope, moved));

    autostart.apply(false);
    QVERIFY(!storedValue(scope));
    QVERIFY(runKeyExists(scope));
}

void TestRegistryAutostart::deleteWithoutValue() {
    QFETCH(Scope, scope);
    RegistryAutostart(scope, QStringLiteral("C:\\quorvane.exe")).apply(false);
    QVERIFY(!storedValue(scope));
    QVERIFY(runKeyExists(scope));
}

void TestRegistryAutostart::missingMachineKeyIsNeverCreated() {
    const auto restore = withoutRunKey(Scope::Machine);
    QVERIFY(!runKeyExists(Scope::Machine));
    RegistryAutostart autostart(Scope::Machine, QStringLiteral("C:\\quorvane.exe"));

    try {
        autostart.apply(true);
        QFAIL("no error without the Run key");
    } catch (const AutostartRefused &error) {
        QCOMPARE(QString::fromStdString(error.what()), FailedMessage);
    }
    QVERIFY(!runKeyExists(Scope::Machine));

    // Clearing the option without the key is silent and creates nothing either.
    autostart.apply(false);
    QVERIFY(!runKeyExists(Scope::Machine));
}

void TestRegistryAutostart::missingUserKeyIsMade() {
    const auto restore = withoutRunKey(Scope::User);
    QVERIFY(!runKeyExists(Scope::User));
    const QString path = QStringLiteral("C:\\quorvane.exe");
    RegistryAutostart autostart(Scope::User, path);

    // Clearing the option makes nothing.
    autostart.apply(false);
    QVERIFY(!runKeyExists(Scope::User));

    // The user's own key is made, as the user's folders are.
    autostart.apply(true);
    QVERIFY(storedCommandIs(Scope::User, path));
    QVERIFY(!storedValue(Scope::Machine));
}

QTEST_GUILESS_MAIN(TestRegistryAutostart)
#include "tst_registryautostart.moc"
