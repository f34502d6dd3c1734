// Our reader against the system's own profile functions (GetPrivateProfileStringA), on one table
// of files, in the same process: every read of a file the format leaves no choice about gives the
// same bytes. Quoted values, comment lines and repeated keys or sections are ours to choose and
// stay out of the table.

#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

namespace {

const QByteArray Default("<none>");

struct Query {
    QByteArray section;
    QByteArray key;
};

} // namespace

Q_DECLARE_METATYPE(QList<Query>)

class TestProfileReads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameAsSystem_data();
    void sameAsSystem();

private:
    // The system's read of key in section of the file at path.
    static QByteArray systemRead(const QString &path, const Query &query);

    QTemporaryDir m_dir;
    int m_fileCount = 0;
};

void TestProfileReads::initTestCase() {
    QVERIFY(m_dir.isValid());
}

void TestProfileReads::sameAsSystem_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<Query>>("queries");

    const QList<Query> left{{"Option", "Left"}};
    const QList<Query> leftAndTop{{"Option", "Left"}, {"Option", "Top"}};

    QTest::addRow("plain") << QByteArray("[Option]\r\nLeft=3\r\nTop=4\r\n") << leftAndTop;
    QTest::addRow("names in another case") << QByteArray("[OPTION]\r\nLEFT=3\r\ntop=4\r\n")
                                           << QList<Query>{{"option", "left"}, {"Option", "TOP"}};
    QTest::addRow("blanks and tabs around the key")
        << QByteArray("[Option]\r\n  \tLeft \t=3\r\n") << left;
    QTest::addRow("blanks and tabs around the value")
        << QByteArray("[Option]\r\nLeft= \t3 \t \r\n") << left;
    QTest::addRow("blanks inside the value") << QByteArray("[Option]\r\nLeft=a  b\r\n") << left;
    QTest::addRow("blanks before the section line")
        << QByteArray("  \t[Option]\r\nLeft=3\r\n") << left;
    QTest::addRow("blanks inside the brackets")
        << QByteArray("[ Option ]\r\nLeft=3\r\n[\tOther\t]\r\nTop=4\r\n")
        << QList<Query>{{"Option", "Left"}, {"Other", "Top"}};
    QTest::addRow("text after the closing bracket")
        << QByteArray("[Option] and more\r\nLeft=3\r\n") << left;
    QTest::addRow("LF line ends") << QByteArray("[Option]\nLeft=3\nTop=4\n") << leftAndTop;
    QTest::addRow("mixed line ends") << QByteArray("[Option]\nLeft=3\r\nTop=4\n") << leftAndTop;
    QTest::addRow("no final line break") << QByteArray("[Option]\r\nLeft=3\r\nTop=4") << leftAndTop;
    QTest::addRow("empty value") << QByteArray("[Option]\r\nLeft=\r\nTop=  \r\n") << leftAndTop;
    QTest::addRow("= inside the value") << QByteArray("[Option]\r\nLeft=a=b==c\r\n") << left;
    QTest::addRow("keys before any section")
        << QByteArray("Left=1\r\n[Option]\r\nTop=2\r\n") << leftAndTop;
    QTest::addRow("key in a later section")
        << QByteArray("[First]\r\nLeft=1\r\n[Option]\r\nLeft=2\r\n[Last]\r\nLeft=3\r\n")
        << QList<Query>{{"Option", "Left"}, {"First", "Left"}, {"Last", "Left"}};
    QTest::addRow("missing key, section and file part")
        << QByteArray("[Option]\r\nLeft=3\r\n")
        << QList<Query>{{"Option", "Top"}, {"Other", "Left"}, {"Opt", "Left"}, {"Option", "Lef"}};
    QTest::addRow("empty file") << QByteArray() << left;
    QTest::addRow("value of 2047 bytes")
        << QByteArray("[Option]\r\nLeft=" + QByteArray(2047, 'x') + "\r\n") << left;
    QTest::addRow("value cut at 2047 bytes")
        << QByteArray("[Option]\r\nLeft=" + QByteArray(3000, 'y') + "\r\n") << left;
    QTest::addRow("bytes above 127")
        << QByteArray("[Option]\r\nLeft=\xe9\xe8\xfc\xc4\xa0z\r\n[\xc4pfel]\r\nTop=4\r\n")
        << QList<Query>{{"Option", "Left"}, {"\xc4pfel", "Top"}};
    QTest::addRow("blank lines") << QByteArray("\r\n[Option]\r\n\r\n   \r\nLeft=3\r\n\r\n") << left;
    QTest::addRow("blanks in the key")
        << QByteArray("[Option]\r\nLeft Top=3\r\n") << QList<Query>{{"Option", "Left Top"}};
    QTest::addRow("key line without =")
        << QByteArray("[Option]\r\nLeft\r\nTop=4\r\n") << leftAndTop;
    QTest::addRow("empty key") << QByteArray("[Option]\r\n=5\r\nLeft=3\r\n") << left;
    QTest::addRow("first section line without its closing bracket")
        << QByteArray("[Option\r\nLeft=3\r\n") << left;
    QTest::addRow("section line without its closing bracket")
        << QByteArray("[Option]\r\nTop=1\r\n[Other\r\nLeft=3\r\n") << leftAndTop;
    QTest::addRow("CR-only line ends") << QByteArray("[Option]\rLeft=5\rTop=6\r") << leftAndTop;
    QTest::addRow("UTF-8 byte order mark")
        << QByteArray("\xef\xbb\xbf[Option]\r\nLeft=3\r\n") << left;
    QTest::addRow("CR CR LF") << QByteArray("[Option]\r\r\nLeft=3\r\r\nTop=4\r\n") << leftAndTop;
}

void TestProfileReads::sameAsSystem() {
    QFETCH(QByteArray, text);
    QFETCH(QList<Query>, queries);

    // A new file for every row: the system keeps files it has read in a cache.
    const QString path = QDir::toNativeSeparators(
        m_dir.filePath(QStringLiteral("profile%1.ini").arg(++m_fileCount)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
    file.close();

    const IniFile ours(path);
    const IniSnapshot snapshot = ours.snapshot();
    QStringList differences;
    for (const Query &query : queries) {
        const QString section = QString::fromLatin1(query.section);
        const QString key = QString::fromLatin1(query.key);
        const QByteArray system = systemRead(path, query);
        const QByteArray read =
            ours.ReadString(section, key, QString::fromLatin1(Default)).toLatin1();
        const QByteArray loaded =
            snapshot.ReadString(section, key, QString::fromLatin1(Default)).toLatin1();
        if (read != system || loaded != system) {
            differences.append(QStringLiteral("[%1] %2: ours \"%3\", the system's \"%4\"")
                                   .arg(section, key,
                                        QString::fromLatin1(read.left(40).toPercentEncoding()),
                                        QString::fromLatin1(system.left(40).toPercentEncoding())));
        }
    }
    // Known differences, each reported where the reader's rules are kept: a broken section line
    // is no section for the system, and the key lines after it stay in the section before it (or
    // in none at the start of the file). An unexpected pass here means the reader changed: take
    // its marker away.
    QEXPECT_FAIL("first section line without its closing bracket",
                 "the system takes a broken section line for a key line of no section", Continue);
    QEXPECT_FAIL("section line without its closing bracket",
                 "the system takes a broken section line for a key line of the section before it",
                 Continue);
    QEXPECT_FAIL("UTF-8 byte order mark", "the system skips a UTF-8 byte order mark", Continue);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
}

QByteArray TestProfileReads::systemRead(const QString &path, const Query &query) {
    QByteArray buffer(4096, '\0');
    const QByteArray fileName = path.toLocal8Bit();
    // The size the program's reads allow: 2047 bytes and the terminating zero.
    const DWORD length =
        GetPrivateProfileStringA(query.section.constData(), query.key.constData(),
                                 Default.constData(), buffer.data(), 2048, fileName.constData());
    return buffer.left(qsizetype(length));
}

QTEST_GUILESS_MAIN(TestProfileReads)
#include "tst_profilereads.moc"
