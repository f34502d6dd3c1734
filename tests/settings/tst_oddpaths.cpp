#include "filestore.h"
#include "probeprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

// Whatever a user (or an accident) puts at the settings path: reads must give the defaults
// without hanging or filling the memory, writes must be refused without replacing what is there,
// and a real file reached through a link or with its own mode must keep working as before.
namespace {

enum class Setup {
    Fifo,
    LinkToDevZero,
    Folder,
    Socket,
    SparseHugeFile,
    FileOverLimit,
    LinkToFile,
    FileWithMode0640,
};

const QByteArray Original("[Option]\r\nLeft=123\r\n");

// A process that read a 4 GiB file or /dev/zero whole would be far above this; the probe itself
// needs a few tens of MiB (more under the sanitizers).
constexpr long PeakMemoryLimitKib = 200 * 1024;

bool store(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray head(const QString &path, qint64 size) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

#ifdef Q_OS_WIN
// What Windows has no counterpart of at a path in a folder, or what needs rights a test lacks.
const char *missingOnWindows(Setup setup) {
    switch (setup) {
    case Setup::Fifo:
        return "Windows has no FIFOs in folders (its pipes live in their own namespace)";
    case Setup::LinkToDevZero:
        return "Windows has no /dev/zero and no device files in folders";
    case Setup::Socket:
        return "Windows has no sockets in folders";
    case Setup::LinkToFile:
        return "symbolic links need a privilege on Windows (QFile::link makes a shortcut)";
    case Setup::FileWithMode0640:
        return "Windows has no mode bits (access lists instead)";
    case Setup::Folder:
    case Setup::SparseHugeFile:
    case Setup::FileOverLimit:
        break;
    }
    return nullptr;
}
#else
bool makeSocket(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}
#endif

bool setUp(Setup setup, const QString &path, const QString &target) {
    switch (setup) {
#ifdef Q_OS_WIN
    case Setup::Fifo:
    case Setup::LinkToDevZero:
    case Setup::Socket:
        return false;
#else
    case Setup::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    case Setup::LinkToDevZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Setup::Socket:
        return makeSocket(path);
#endif
    case Setup::Folder:
        return QDir().mkdir(path);
    case Setup::SparseHugeFile: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(Original) == Original.size() &&
               file.resize(qint64(4) << 30);
    }
    case Setup::FileOverLimit:
        return store(path,
                     Original + QByteArray(FileStore::MaxFileSize + 1 - Original.size(), ';'));
    case Setup::LinkToFile:
        return store(target, Original) && QFile::link(target, path);
    case Setup::FileWithMode0640:
        return store(path, Original) && ProbeProcess::setMode(path, 0640);
    }
    return false;
}

// What sits at the path itself, links not followed: its type, mode, size and link target.
struct Entry {
    mode_t mode = 0;
    qint64 size = 0;
    QString linkTarget;

    bool operator==(const Entry &) const = default;
};

Entry entryAt(const QString &path) {
    struct stat status {};
#ifdef Q_OS_WIN
    // No links are made on Windows; the path is what it leads to.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
#else
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
#endif
    return Entry{status.st_mode, qint64(status.st_size), QFileInfo(path).symLinkTarget()};
}

QStringList folderEntries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestOddPaths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void settingsPath_data();
    void settingsPath();

private:
    QTemporaryDir m_bin;
    QString m_probe;
};

void TestOddPaths::initTestCase() {
    QVERIFY(m_bin.isValid());
    m_probe = ProbeProcess::install(m_bin.filePath(QStringLiteral("bin")));
    QVERIFY(!m_probe.isEmpty());
}

void TestOddPaths::settingsPath_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("isSettingsFile"); // read and written as the file it is

    QTest::addRow("FIFO") << Setup::Fifo << false;
    QTest::addRow("link to /dev/zero") << Setup::LinkToDevZero << false;
    QTest::addRow("folder") << Setup::Folder << false;
    QTest::addRow("socket") << Setup::Socket << false;
    QTest::addRow("4 GiB sparse file with a real section") << Setup::SparseHugeFile << false;
    QTest::addRow("file one byte over the size limit") << Setup::FileOverLimit << false;
    QTest::addRow("link to a regular file") << Setup::LinkToFile << true;
    QTest::addRow("file with mode 0640") << Setup::FileWithMode0640 << true;
}

void TestOddPaths::settingsPath() {
    QFETCH(Setup, setup);
    QFETCH(bool, isSettingsFile);
#ifdef Q_OS_WIN
    if (const char *reason = missingOnWindows(setup))
        QSKIP(reason);
#endif

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Quorvane.ini"));
    const QString target = dir.filePath(QStringLiteral("real.ini"));
    QVERIFY(setUp(setup, path, target));
    const Entry before = entryAt(path);
    const QStringList entriesBefore = folderEntries(dir.path());
    const QString expectedLeft = isSettingsFile ? QStringLiteral("123") : QStringLiteral("400");

    // Reads: one key, and the whole load from one snapshot. The probe's time limit catches a
    // read that blocks; its peak memory one that takes in the whole of what it finds.
    const QStringList peak{QStringLiteral("--peak-memory")};
    const ProbeProcess::Result read =
        ProbeProcess::run(m_probe,
                          peak + QStringList{QStringLiteral("read"), path, QStringLiteral("Option"),
                                             QStringLiteral("Left"), QStringLiteral("400")},
                          false);
    const ProbeProcess::Result load =
        ProbeProcess::run(m_probe, peak + QStringList{QStringLiteral("load"), path}, false);
    for (const ProbeProcess::Result &result : {read, load}) {
        QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
        const QStringList lines = result.output.split(u'\n');
        QCOMPARE(lines.size(), 2);
        const long peakKib = lines.at(1).section(u' ', 1).toLong();
        QVERIFY2(peakKib > 0 && peakKib < PeakMemoryLimitKib, qPrintable(lines.at(1)));
    }
    QCOMPARE(read.output.section(u'\n', 0, 0), expectedLeft);
    QCOMPARE(load.output.section(u'\n', 0, 0),
             QStringLiteral("0 0 0 0 0 20 %1 300").arg(expectedLeft));

    // Writes: one key on its own, then a save of two keys in one batch.
    const ProbeProcess::Result written =
        ProbeProcess::run(m_probe,
                          {QStringLiteral("write"), path, QStringLiteral("Option"),
                           QStringLiteral("Left"), QStringLiteral("77")},
                          false);
    const ProbeProcess::Result saved =
        ProbeProcess::run(m_probe,
                          {QStringLiteral("save"), path, QStringLiteral("Option"),
                           QStringLiteral("Left=78"), QStringLiteral("Top=79")},
                          false);
    if (!isSettingsFile) {
        for (const ProbeProcess::Result &result : {written, saved}) {
            QCOMPARE(result.output,
                     QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path));
            QCOMPARE(result.exitCode, 1);
        }
        // Nothing replaced: the same thing at the path, its start unchanged, no file left over.
        QCOMPARE(entryAt(path), before);
        if (S_ISREG(before.mode))
            QCOMPARE(head(path, Original.size()), Original);
        QCOMPARE(folderEntries(dir.path()), entriesBefore);
        return;
    }
    QCOMPARE(written.output, QStringLiteral("ok"));
    QCOMPARE(saved.output, QStringLiteral("ok"));
    const QByteArray expected("[Option]\r\nLeft=78\r\nTop=79\r\n");
    QCOMPARE(head(path, 1024), expected);
    // A link stays the same link, and a file keeps its mode.
    const Entry after = entryAt(path);
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(after.linkTarget, before.linkTarget);
    if (setup == Setup::LinkToFile)
        QCOMPARE(head(target, 1024), expected);
    QCOMPARE(folderEntries(dir.path()), entriesBefore);
}

QTEST_GUILESS_MAIN(TestOddPaths)
#include "tst_oddpaths.moc"
