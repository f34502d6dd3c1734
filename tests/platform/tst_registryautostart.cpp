#include "registryautostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const QString FailedMessage = QStringLiteral("Failed to set data for 'Quorvane'");

struct StoredValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// The value "Quorvane" under the Run key as the registry holds it; nullopt when it (or the key)
// is missing.
std::optional<StoredValue> storedValue() {
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, RegistryAutostart::RunKey, RegistryAutostart::ValueName,
                     RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    StoredValue value;
    value.type = type;
    value.data.resize(size);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, RegistryAutostart::RunKey, RegistryAutostart::ValueName,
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

bool runKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, RegistryAutostart::RunKey, 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void deleteValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, RegistryAutostart::RunKey, 0, KEY_SET_VALUE, &key) ==
        ERROR_SUCCESS) {
        RegDeleteValueW(key, RegistryAutostart::ValueName);
        RegCloseKey(key);
    }
}

// Removes the Run key with everything in it, as an administrator or a broken installation may;
// gives it back with its values when the returned guard ends.
auto withoutRunKey() {
    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
    };
    std::vector<Value> saved;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, RegistryAutostart::RunKey, 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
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
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, RegistryAutostart::RunKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, RegistryAutostart::RunKey);
    return qScopeGuard([saved] {
        HKEY restored = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, RegistryAutostart::RunKey, 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &restored, nullptr) != ERROR_SUCCESS)
            return;
        for (const Value &value : saved)
            RegSetValueExW(restored, value.name.c_str(), 0, value.type, value.data.data(),
                           DWORD(value.data.size()));
        RegCloseKey(restored);
    });
}

} // namespace

class TestRegistryAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanupTestCase();
    void writesThePath_data();
    void writesThePath();
    void runningExecutableByDefault();
    void rewriteAndDelete();
    void deleteWithoutValue();
    void missingKeyIsNeverCreated();
};

void TestRegistryAutostart::init() {
    deleteValue();
}

void TestRegistryAutostart::cleanupTestCase() {
    deleteValue();
}

void TestRegistryAutostart::writesThePath_data() {
    QTest::addColumn<QString>("path");

    QTest::addRow("plain") << QStringLiteral("C:\\Programs\\Quorvane\\quorvane.exe");
    QTest::addRow("blanks, no quotes")
        << QStringLiteral("C:\\Program Files\\My Clock\\quorvane.exe");
    // Neither fits one ANSI code page: only the wide functions keep such a path.
    QTest::addRow("outside the ANSI code page")
        << QStringLiteral("C:\\Пользователи\\时钟\\Ζώνη ✓\\quorvane.exe");
}

void TestRegistryAutostart::writesThePath() {
    QFETCH(QString, path);

    RegistryAutostart(path).apply(true);

    const std::optional<StoredValue> value = storedValue();
    QVERIFY(value);
    QCOMPARE(value->type, DWORD(REG_SZ));
    // The path and its terminating zero, nothing more.
    QCOMPARE(value->data.size(), size_t(path.size() + 1) * sizeof(wchar_t));
    QVERIFY(value->data == stringData(path));
}

void TestRegistryAutostart::runningExecutableByDefault() {
    RegistryAutostart().apply(true);

    const QString expected = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    QVERIFY(expected.contains(u'\\'));
    QVERIFY(!expected.contains(u'/'));
    const std::optional<StoredValue> value = storedValue();
    QVERIFY(value);
    QVERIFY(value->data == stringData(expected));
}

void TestRegistryAutostart::rewriteAndDelete() {
    const QString path = QStringLiteral("C:\\Clock\\quorvane.exe");
    RegistryAutostart autostart(path);
    autostart.apply(true);
    // Every Accept writes again; the same data and no error.
    autostart.apply(true);
    QVERIFY(storedValue() && storedValue()->data == stringData(path));

    // A moved executable replaces the stored path.
    const QString moved = QStringLiteral("D:\\Elsewhere\\quorvane.exe");
    RegistryAutostart(moved).apply(true);
    QVERIFY(storedValue() && storedValue()->data == stringData(moved));

    autostart.apply(false);
    QVERIFY(!storedValue());
    QVERIFY(runKeyExists());
}

void TestRegistryAutostart::deleteWithoutValue() {
    RegistryAutostart(QStringLiteral("C:\\quorvane.exe")).apply(false);
    QVERIFY(!storedValue());
    QVERIFY(runKeyExists());
}

void TestRegistryAutostart::missingKeyIsNeverCreated() {
    const auto restore = withoutRunKey();
    QVERIFY(!runKeyExists());
    RegistryAutostart autostart(QStringLiteral("C:\\quorvane.exe"));

    try {
        autostart.apply(true);
        QFAIL("no error without the Run key");
    } catch (const AutostartRefused &error) {
        QCOMPARE(QString::fromStdString(error.what()), FailedMessage);
    }
    QVERIFY(!runKeyExists());

    // Clearing the option without the key is silent and creates nothing either.
    autostart.apply(false);
    QVERIFY(!runKeyExists());
}

QTEST_GUILESS_MAIN(TestRegistryAutostart)
#include "tst_registryautostart.moc"
