// A save makes one temporary file beside the file it replaces, named after it with the program's
// own marker, and renames it over the file: nothing else appears, nothing else is removed, and
// the name is one the start-up clean-up knows for the program's own once it is stale. Watched
// with inotify, which reports every name made, moved or removed in a folder.
#include "filebytes.h"
#include "filestore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

enum class Before { Nothing, File, LinkToFileElsewhere };

// What happened to the names in one folder, in order: "+name" made, "-name" removed,
// "name>" moved away, ">name" moved in.
class FolderEvents {
public:
    explicit FolderEvents(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                              IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~FolderEvents() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderEvents(const FolderEvents &) = delete;
    FolderEvents &operator=(const FolderEvents &) = delete;

    bool isValid() const { return m_fd >= 0; }

    QStringList take() {
        QStringList events;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return events;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                const QString name = QFile::decodeName(event->len ? event->name : "");
                if (event->mask & IN_CREATE)
                    events.append(u'+' + name);
                if (event->mask & IN_DELETE)
                    events.append(u'-' + name);
                if (event->mask & IN_MOVED_FROM)
                    events.append(name + u'>');
                if (event->mask & IN_MOVED_TO)
                    events.append(u'>' + name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
};

bool makeStale(const QString &path) {
    QFile file(path);
    // Written out before the time is set, or the write would set it anew.
    return file.open(QIODevice::WriteOnly) && file.write("[Option]\r\n") > 0 && file.flush() &&
           file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                            QFileDevice::FileModificationTime);
}

} // namespace

Q_DECLARE_METATYPE(Before)

class TestReplaceFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneTemporaryFile_data();
    void oneTemporaryFile();
};

void TestReplaceFile::oneTemporaryFile_data() {
    QTest::addColumn<Before>("before");
    QTest::addRow("no file yet") << Before::Nothing;
    QTest::addRow("a file") << Before::File;
    QTest::addRow("a link to a file in another folder") << Before::LinkToFileElsewhere;
}

void TestReplaceFile::oneTemporaryFile() {
    QFETCH(Before, before);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("settings folder"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(folder) && QDir().mkdir(elsewhere));
    const QString path = folder + QStringLiteral("/Quorvane.ini");
    // The file the save replaces, and so the name its temporary file is made from.
    QString replaced = path;
    if (before == Before::File)
        QVERIFY(FileBytes::store(path, "[Option]\r\nLeft=1\r\n"));
    if (before == Before::LinkToFileElsewhere) {
        replaced = elsewhere + QStringLiteral("/real.ini");
        QVERIFY(FileBytes::store(replaced, "[Option]\r\nLeft=1\r\n"));
        QVERIFY(QFile::link(replaced, path));
    }
    const QString replacedName = QFileInfo(replaced).fileName();
    FolderEvents settingsFolder(folder);
    FolderEvents otherFolder(elsewhere);
    QVERIFY(settingsFolder.isValid() && otherFolder.isValid());

    const QByteArray bytes("[Option]\r\nLeft=2\r\n");
    QVERIFY(FileStore::replace(path, bytes));

    QCOMPARE(FileBytes::contents(path), bytes);
    QStringList events = settingsFolder.take();
    QStringList unrelated = otherFolder.take();
    if (before == Before::LinkToFileElsewhere) {
        std::swap(events, unrelated);
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(QFileInfo(path).symLinkTarget(), replaced);
    }
    QCOMPARE(unrelated, QStringList());
    // One temporary file, made and then moved in place of the file.
    QCOMPARE(events.size(), 3);
    const QString temporary = events.at(0).mid(1);
    const QRegularExpression marked(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(replacedName) + QStringLiteral("\\.quorvane-tmp-[a-z0-9]{12}")));
    QVERIFY2(marked.match(temporary).hasMatch(), qPrintable(temporary));
    QCOMPARE(events, (QStringList{u'+' + temporary, temporary + u'>', u'>' + replacedName}));
    if (before == Before::LinkToFileElsewhere)
        return;

    // What a save cut short at that point would have left is removed once it is stale.
    QVERIFY(makeStale(folder + u'/' + temporary));
    FileStore::removeStaleTemporaries(path);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Quorvane.ini")});
}

QTEST_APPLESS_MAIN(TestReplaceFile)
#include "tst_replacefile.moc"
