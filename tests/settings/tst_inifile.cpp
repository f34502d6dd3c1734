/*
 * Checks the settings file's reading and writing against exact bytes: strings, integers and
 * booleans read from hand-made files, writes that edit a file in place, and whole saves compared
 * with fixture files. It also covers several writers working at once. Every read is made twice,
 * once through the file and once through a snapshot, and the two must agree. Tests that need
 * another user, a file-size limit or a second process run the settings probe through ProbeProcess
 * and compare the one line it prints. Data-driven slots share one temporary folder and remove
 * their file first; the other slots make folders of their own.
 */
#include "inifile.h"
#include "optionkeys.h"
#include "probeprocess.h"
#include "settingserror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <array>
#include <climits>

namespace {

using Values = std::array<int, OptionKeys::Count>;

// A fixture that is missing or unreadable comes back empty, so a comparison against it fails
// instead of the test stopping.
QByteArray fixture(const QString &name) {
    QFile file(QStringLiteral(QUORVANE_TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty both for a missing file and for one that cannot be opened at the moment.
// twoCopiesSavingAtOnce skips such a read as "not created yet".
QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool store(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The option table's own defaults, in table order. These are the values that Examples A and B
// save.
Values defaults() {
    Values values{};
    for (int i = 0; i < OptionKeys::Count; ++i)
        values[i] = OptionKeys::All[i].defaultValue;
    return values;
}

const QString Option = QString::fromLatin1(OptionKeys::Section);

// The message of a refused write: the path as the system writes it, with backslashes on Windows.
QString refusal(const QString &path) {
    return QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path);
}

// index must be below OptionKeys::Count: it goes straight into the table with no bounds check.
QString keyName(int index) {
    return QString::fromLatin1(OptionKeys::All[index].name);
}

// What the options view's Accept saves: every key, in the table's order.
void acceptKeyByKey(IniFile &ini, const Values &values) {
    // Each WriteBool or WriteInteger call is a save of its own, one file replace per key. Bool
    // keys store only whether the value is nonzero.
    for (int i = 0; i < OptionKeys::Count; ++i) {
        if (OptionKeys::All[i].kind == OptionKeys::Kind::Bool)
            ini.WriteBool(Option, keyName(i), values[i] != 0);
        else
            ini.WriteInteger(Option, keyName(i), values[i]);
    }
}

// What closing the window saves: the position.
void closeKeyByKey(IniFile &ini, const Values &values) {
    // Left before Top. With key-by-key saves this order decides where each key lands in a file
    // that had neither.
    ini.WriteInteger(Option, keyName(OptionKeys::Left), values[OptionKeys::Left]);
    ini.WriteInteger(Option, keyName(OptionKeys::Top), values[OptionKeys::Top]);
}

// The same saves, each as one batch.
void acceptBatched(IniFile &ini, const Values &values) {
    // All keys are gathered first and then written by a single Write, so the file is replaced
    // once. The saves test expects the same bytes as the key-by-key route.
    IniChanges changes;
    for (int i = 0; i < OptionKeys::Count; ++i) {
        if (OptionKeys::All[i].kind == OptionKeys::Kind::Bool)
            changes.WriteBool(keyName(i), values[i] != 0);
        else
            changes.WriteInteger(keyName(i), values[i]);
    }
    ini.Write(Option, changes);
}

void closeBatched(IniFile &ini, const Values &values) {
    IniChanges changes;
    changes.WriteInteger(keyName(OptionKeys::Left), values[OptionKeys::Left]);
    changes.WriteInteger(keyName(OptionKeys::Top), values[OptionKeys::Top]);
    ini.Write(Option, changes);
}

} // namespace

// Each data row builds its file from scratch, because a row must not see what the previous row
// left in the shared folder.
class TestIniFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void writeString_data();
    void writeString();
    void saves_data();
    void saves();
    void twoCopiesKeepEachOthersKeys();
    void snapshotIsReadOnce();
    void twoCopiesSavingAtOnce();
    void refusedWrite_data();
    void refusedWrite();
    void missingFolderMade_data();
    void missingFolderMade();
    void pathFollowsExecutableFolder();

private:
    // Lives as long as the test object, so files in it outlast single rows. The data-driven slots
    // therefore remove their file before each row.
    QTemporaryDir m_dir;
};

void TestIniFile::readString_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Rows whose expected value is none get the "<default>" passed in the read, meaning the key
    // was not found.
    const QString option = QStringLiteral("Option");
    const QString left = QStringLiteral("Left");
    const QString none = QStringLiteral("<default>");
    QTest::addRow("missing file") << false << QByteArray() << option << left << none;
    QTest::addRow("section only") << true << QByteArray("[Option]\r\n") << option << left << none;
    QTest::addRow("names ignore ASCII case")
        << true << QByteArray("[OPTION]\r\nautorun=1\r\n") << option << QStringLiteral("AutoRun")
        << QStringLiteral("1");
    QTest::addRow("blanks around name and value")
        << true << QByteArray("[ Option\t]\r\n \tLeft \t= \t-5 \t\r\n") << option << left
        << QStringLiteral("-5");
    QTest::addRow("inner blanks and '=' stay") << true << QByteArray("[Option]\r\nLeft= a = b \r\n")
                                               << option << left << QStringLiteral("a = b");
    QTest::addRow("empty value is not missing")
        << true << QByteArray("[Option]\r\nLeft=\r\n") << option << left << QString();
    // The last line has no break, and the key is still found there.
    QTest::addRow("LF line ends, no final break")
        << true << QByteArray("[Option]\nTop=1\nLeft=7") << option << left << QStringLiteral("7");
    QTest::addRow("key of another section")
        << true << QByteArray("[Other]\r\nLeft=1\r\n[Option]\r\nTop=2\r\n") << option << left
        << none;
    // Only the first of the repeated keys counts. A write replaces only that one as well, so the
    // later duplicates are never read.
    QTest::addRow("first of repeated keys")
        << true << QByteArray("[Option]\r\nLeft=1\r\nLeft=2\r\n") << option << left
        << QStringLiteral("1");
    // 3000 letters and a trailing blank go in; exactly 2047 letters come out. The blank goes, and
    // so do the 953 letters beyond 2047.
    QTest::addRow("long value cut at 2047")
        << true << QByteArray("[Option]\r\nLeft=" + QByteArray(3000, 'a') + " \r\n") << option
        << left << QString(2047, u'a');
    // Bytes above 127 map one to one onto Latin-1 characters, with no UTF-8 decoding.
    QTest::addRow("8-bit bytes as Latin-1")
        << true << fixture(QStringLiteral("foreign.ini")) << QStringLiteral("window")
        << QStringLiteral("CAPTION") << QString::fromLatin1("Caf\xe9 \xff\x01");
    QTest::addRow("same key in a later section") << true << fixture(QStringLiteral("foreign.ini"))
                                                 << option << QStringLiteral("Top") << none;
    // Windows reads a section line without its "]" up to the line's end.
    QTest::addRow("section line without its closing bracket")
        << true << QByteArray("[Option\r\nLeft=3\r\n") << option << left << QStringLiteral("3");
    // A lone CR ends a line for Windows (files from old Macs or some editors).
    QTest::addRow("CR-only line ends, last key")
        << true << QByteArray("[Option]\rLeft=5\rTop=6\r") << option << QStringLiteral("Top")
        << QStringLiteral("6");
    QTest::addRow("CR-only line ends, first key")
        << true << QByteArray("[Option]\rLeft=5\rTop=6\r") << option << left << QStringLiteral("5");
    // The lone CR ends the line "Left=5". The CR LF after it then makes an empty line, so the
    // value carries no CR.
    QTest::addRow("blank CR before CR LF")
        << true << QByteArray("[Option]\r\nLeft=5\r\r\n") << option << left << QStringLiteral("5");
    // Windows does not skip a UTF-8 byte order mark: the line it starts is no section line.
    QTest::addRow("UTF-8 BOM before the first section")
        << true << QByteArray("\xEF\xBB\xBF[Option]\r\nLeft=7\r\n") << option << left << none;
    // Here the BOM sits on a line of its own, which is ignored, so the next line is a proper
    // section header.
    QTest::addRow("UTF-8 BOM on a line of its own")
        << true << QByteArray("\xEF\xBB\xBF\r\n[Option]\r\nLeft=7\r\n") << option << left
        << QStringLiteral("7");
}

// The file is removed first, so the "missing file" row sees no file. The other rows write their
// own bytes, so nothing from a previous row is left over.
void TestIniFile::readString() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString path = m_dir.filePath(QStringLiteral("read.ini"));
    QFile::remove(path);
    if (exists)
        QVERIFY(store(path, text));
    const IniFile ini(path);
    // The direct read and the snapshot read are checked separately because each takes its own path
    // through the parser, and they must agree on every row.
    QCOMPARE(ini.ReadString(section, key, QStringLiteral("<default>")), expected);
    QCOMPARE(ini.snapshot().ReadString(section, key, QStringLiteral("<default>")), expected);
}

// Integer rules shown by the rows. 0x, 0X, x, X and $ start hex. A sign is allowed only before
// decimal digits. Blanks are trimmed at both ends, but any other character sends the result to the
// default. Decimal values must lie in INT_MIN..INT_MAX. Hex keeps 32 bits and wraps: $FFFFFFFF is
// -1, 0x80000000 is INT_MIN, and $100000000 goes to the default.
void TestIniFile::readInteger_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("defaultValue");
    QTest::addColumn<int>("expected");

    QTest::addRow("0x1E") << QByteArray("0x1E") << 20 << 30;
    QTest::addRow("$1E") << QByteArray("$1E") << 20 << 30;
    QTest::addRow("0X1e") << QByteArray("0X1e") << 20 << 30;
    QTest::addRow("x1E") << QByteArray("x1E") << 20 << 30;
    QTest::addRow("X1e") << QByteArray("X1e") << 20 << 30;
    QTest::addRow("hex leading zeros") << QByteArray("$00000000001E") << 20 << 30;
    QTest::addRow("23") << QByteArray("23") << 20 << 23;
    QTest::addRow("leading zeros") << QByteArray("0000000000000000023") << 20 << 23;
    QTest::addRow("plus sign") << QByteArray("+7") << 20 << 7;
    QTest::addRow("300") << QByteArray("300") << 20 << 300;
    QTest::addRow("-5") << QByteArray("-5") << 20 << -5;
    QTest::addRow("blanks around") << QByteArray(" \t42\t ") << 20 << 42;
    // newRow instead of addRow: addRow formats its name printf-style, and there the "%" would be
    // read as a conversion.
    QTest::newRow("20%") << QByteArray("20%") << 20 << 20;
    // Its default of 7 differs from the 20 in the text. That is what shows that trailing
    // characters give the default rather than the leading digits.
    QTest::addRow("20px") << QByteArray("20px") << 7 << 7;
    QTest::addRow("-0x1E") << QByteArray("-0x1E") << 20 << 20;
    QTest::addRow("+$1E") << QByteArray("+$1E") << 20 << 20;
    QTest::addRow("prefix only") << QByteArray("0x") << 20 << 20;
    QTest::addRow("$ only") << QByteArray("$") << 20 << 20;
    QTest::addRow("sign only") << QByteArray("-") << 20 << 20;
    QTest::addRow("empty") << QByteArray("") << 20 << 20;
    QTest::addRow("decimal point") << QByteArray("1.5") << 20 << 20;
    QTest::addRow("inner blank") << QByteArray("1 2") << 20 << 20;
    QTest::addRow("bad hex digit") << QByteArray("0x1G") << 20 << 20;
    QTest::addRow("exponent") << QByteArray("1e3") << 20 << 20;
    // -1200 stands for a window position left of the primary screen, which must read back
    // unchanged.
    QTest::addRow("Left=-1200") << QByteArray("-1200") << 400 << -1200;
    QTest::addRow("INT_MAX") << QByteArray("2147483647") << 400 << INT_MAX;
    QTest::addRow("INT_MAX + 1") << QByteArray("2147483648") << 400 << 400;
    QTest::addRow("INT_MIN") << QByteArray("-2147483648") << 400 << INT_MIN;
    QTest::addRow("INT_MIN - 1") << QByteArray("-2147483649") << 400 << 400;
    QTest::addRow("20 digits") << QByteArray("99999999999999999999") << 400 << 400;
    QTest::addRow("$FFFFFFFF") << QByteArray("$FFFFFFFF") << 400 << -1;
    QTest::addRow("0x80000000") << QByteArray("0x80000000") << 400 << INT_MIN;
    QTest::addRow("$100000000") << QByteArray("$100000000") << 400 << 400;
}

void TestIniFile::readInteger() {
    QFETCH(QByteArray, value);
    QFETCH(int, defaultValue);
    QFETCH(int, expected);

    const QString path = m_dir.filePath(QStringLiteral("integer.ini"));
    // The value goes into the file exactly as given, with no quoting, so blanks and odd characters
    // reach the parser.
    QVERIFY(store(path, "[Option]\r\nTranspVal=" + value + "\r\n"));
    const IniFile ini(path);
    const QString key = QStringLiteral("TranspVal");
    QCOMPARE(ini.ReadInteger(Option, key, defaultValue), expected);
    QCOMPARE(ini.snapshot().ReadInteger(Option, key, defaultValue), expected);
}

// ReadBool follows the integer rules: any nonzero integer is true, and zero in decimal or hex is
// false. Words such as "true", "yes" or "on" are not integers, so they give the default. That is
// why "true" with default false reads false.
void TestIniFile::readBool_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    QTest::addRow("1") << QByteArray("1") << false << true;
    QTest::addRow("5") << QByteArray("5") << false << true;
    QTest::addRow("-1") << QByteArray("-1") << false << true;
    QTest::addRow("0x1") << QByteArray("0x1") << false << true;
    QTest::addRow("0") << QByteArray("0") << true << false;
    QTest::addRow("$0") << QByteArray("$0") << true << false;
    QTest::addRow("true, default false") << QByteArray("true") << false << false;
    QTest::addRow("true, default true") << QByteArray("true") << true << true;
    QTest::addRow("yes") << QByteArray("yes") << false << false;
    QTest::addRow("on") << QByteArray("on") << false << false;
    QTest::addRow("empty") << QByteArray("") << true << true;
}

void TestIniFile::readBool() {
    QFETCH(QByteArray, value);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);

    const QString path = m_dir.filePath(QStringLiteral("bool.ini"));
    QVERIFY(store(path, "[Option]\r\nAutoRun=" + value + "\r\n"));
    const IniFile ini(path);
    const QString key = QStringLiteral("AutoRun");
    QCOMPARE(ini.ReadBool(Option, key, defaultValue), expected);
    QCOMPARE(ini.snapshot().ReadBool(Option, key, defaultValue), expected);
}

// Expected bytes of one WriteString of Left=400. A new file or section is written with CR LF. An
// existing line keeps its name as spelled, the blanks before "=", and its own line end. A new key
// follows the section's last key line, ahead of blank lines, comments and the next section.
void TestIniFile::writeString_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    const QString v = QStringLiteral("400");
    QTest::addRow("new file") << false << QByteArray() << v
                              << QByteArray("[Option]\r\nLeft=400\r\n");
    QTest::addRow("empty file") << true << QByteArray() << v
                                << QByteArray("[Option]\r\nLeft=400\r\n");
    QTest::addRow("new section at the end") << true << QByteArray("[A]\r\nx=1\r\n") << v
                                            << QByteArray("[A]\r\nx=1\r\n[Option]\r\nLeft=400\r\n");
    QTest::addRow("new section after a last line without break")
        << true << QByteArray("[A]\r\nx=1") << v
        << QByteArray("[A]\r\nx=1\r\n[Option]\r\nLeft=400\r\n");
    // Before: " LEFT = 1 " with LF. After: " LEFT =400" with LF. The text up to and including "="
    // stays; the old value and the blanks around it go.
    QTest::addRow("value replaced in place, name and LF kept")
        << true << QByteArray("[option]\nx=0\n LEFT = 1 \ny=2\n[B]\n") << v
        << QByteArray("[option]\nx=0\n LEFT =400\ny=2\n[B]\n");
    QTest::addRow("value replaced on a last line without break")
        << true << QByteArray("[Option]\r\nLeft=1") << v << QByteArray("[Option]\r\nLeft=400");
    QTest::addRow("new key after the section's last key")
        << true << QByteArray("[Option]\r\nTop=1\r\n\r\n[B]\r\nLeft=9\r\n") << v
        << QByteArray("[Option]\r\nTop=1\r\nLeft=400\r\n\r\n[B]\r\nLeft=9\r\n");
    // The comment is not a key, so in a section with no keys the new key goes straight after the
    // header, above the comment.
    QTest::addRow("new key in a section without keys")
        << true << QByteArray("[Option]\r\n; note\r\n[B]\r\n") << v
        << QByteArray("[Option]\r\nLeft=400\r\n; note\r\n[B]\r\n");
    QTest::addRow("new key after a header without break")
        << true << QByteArray("[Option]") << v << QByteArray("[Option]\r\nLeft=400\r\n");
    QTest::addRow("new key after a last key line without break")
        << true << QByteArray("[Option]\r\nTop=1") << v
        << QByteArray("[Option]\r\nTop=1\r\nLeft=400\r\n");
    QTest::addRow("value replaced with CR-only line ends")
        << true << QByteArray("[Option]\rLeft=5\rTop=6\r") << v
        << QByteArray("[Option]\rLeft=400\rTop=6\r");
    // The lone CR after "Top=6" is kept as that line's end. Only the inserted line ends in CR LF,
    // and "[B]\r" stays as it was.
    QTest::addRow("new key after a CR-only line")
        << true << QByteArray("[Option]\rTop=6\r[B]\r") << v
        << QByteArray("[Option]\rTop=6\rLeft=400\r\n[B]\r");
    // A file ending in a lone CR gets an LF added after it before the new line: "Top=6\r" becomes
    // "Top=6\r\n" followed by "Left=400\r\n".
    QTest::addRow("new key after a lone CR at the end")
        << true << QByteArray("[Option]\rTop=6\r") << v
        << QByteArray("[Option]\rTop=6\r\nLeft=400\r\n");
    QTest::addRow("new section after a lone CR at the end")
        << true << QByteArray("[A]\rx=1\r") << v
        << QByteArray("[A]\rx=1\r\n[Option]\r\nLeft=400\r\n");
    // Since the BOM line is no section header for the reader, the writer doesn't find [Option]
    // either. It appends a second [Option] and leaves the first as it is.
    QTest::addRow("section behind a UTF-8 BOM is another one")
        << true << QByteArray("\xEF\xBB\xBF[Option]\r\nLeft=1\r\n") << v
        << QByteArray("\xEF\xBB\xBF[Option]\r\nLeft=1\r\n[Option]\r\nLeft=400\r\n");
    // "Caf\xe9" is written as four bytes, the last one 0xE9, and not as a UTF-8 sequence.
    QTest::addRow("Latin-1 value as one byte")
        << false << QByteArray() << QString::fromLatin1("Caf\xe9")
        << QByteArray("[Option]\r\nLeft=Caf\xe9\r\n");
}

void TestIniFile::writeString() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    const QString path = m_dir.filePath(QStringLiteral("write.ini"));
    QFile::remove(path);
    if (exists)
        QVERIFY(store(path, before));
    IniFile(path).WriteString(QStringLiteral("Option"), QStringLiteral("Left"), value);
    // The whole file is compared byte for byte, so even a changed line end elsewhere in the file
    // fails the row.
    QCOMPARE(contents(path), after);
}

void TestIniFile::saves_data() {
    QTest::addColumn<bool>("batched");  // one replace per save, or one per key
    QTest::addColumn<QString>("start"); // fixture to start from; empty for no file
    QTest::addColumn<bool>("closedFirst");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("expected");

    // Every scenario runs once per save style against the same expected fixture. A batch must give
    // exactly the bytes of the key-by-key writes.
    for (const bool batched : {false, true}) {
        const char *how = batched ? "batched" : "key by key";
        QTest::addRow("Example A: first Accept, %s", how)
            << batched << QString() << false << defaults() << QStringLiteral("example_a.ini");
        QTest::addRow("Example B: close, then Accept, %s", how)
            << batched << QString() << true << defaults() << QStringLiteral("example_b.ini");
        // Eight values in table order. The Bool keys hold only 0 or 1, because the read-back in
        // saves() compares them as integers.
        QTest::addRow("unknown keys and sections stay in place, %s", how)
            << batched << QStringLiteral("foreign.ini") << false
            << Values{0, 1, 0, 1, 0, 35, -1200, 77} << QStringLiteral("foreign_saved.ini");
    }
}

void TestIniFile::saves() {
    QFETCH(bool, batched);
    QFETCH(QString, start);
    QFETCH(bool, closedFirst);
    QFETCH(Values, values);
    QFETCH(QString, expected);

    const QString path = m_dir.filePath(QStringLiteral("Quorvane.ini"));
    // The file is removed first, so Examples A and B start with no file and the foreign row starts
    // from its fixture alone.
    QFile::remove(path);
    if (!start.isEmpty())
        QVERIFY(store(path, fixture(start)));

    IniFile ini(path);
    using Save = void (*)(IniFile &, const Values &);
    const Save saveOnAccept = batched ? acceptBatched : acceptKeyByKey;
    const Save saveOnClose = batched ? closeBatched : closeKeyByKey;
    // The close save comes first and creates the file with the position keys. The Accept that
    // follows must add the remaining keys around them to reach the fixture's order.
    if (closedFirst)
        saveOnClose(ini, values);
    saveOnAccept(ini, values);
    const QByteArray saved = contents(path);
    QCOMPARE(saved, fixture(expected));

    // Saving the same options again changes nothing.
    saveOnAccept(ini, values);
    QCOMPARE(contents(path), saved);
    for (int i = 0; i < OptionKeys::Count; ++i)
        QCOMPARE(ini.ReadInteger(Option, keyName(i), INT_MIN), values[i]);
}

// Two IniFile objects on one path, written in turn. Top from the second survives the first's later
// write of Left=3, so each write starts from the file as it is now and not from a state kept since
// construction.
void TestIniFile::twoCopiesKeepEachOthersKeys() {
    const QString path = m_dir.filePath(QStringLiteral("shared.ini"));
    QFile::remove(path);
    IniFile first(path);
    IniFile second(path);
    first.WriteInteger(Option, QStringLiteral("Left"), 1);
    second.WriteInteger(Option, QStringLiteral("Top"), 2);
    first.WriteInteger(Option, QStringLiteral("Left"), 3);
    QCOMPARE(contents(path), QByteArray("[Option]\r\nLeft=3\r\nTop=2\r\n"));
}

// The snapshot keeps the bytes it was made from. The file rewritten afterwards gives neither
// Left=2 nor Top, whose read falls back to 300.
void TestIniFile::snapshotIsReadOnce() {
    const QString path = m_dir.filePath(QStringLiteral("snapshot.ini"));
    QVERIFY(store(path, "[Option]\r\nLeft=1\r\n"));
    const IniSnapshot snapshot = IniFile(path).snapshot();
    QVERIFY(store(path, "[Option]\r\nLeft=2\r\nTop=3\r\n"));
    QCOMPARE(snapshot.ReadInteger(Option, QStringLiteral("Left"), 400), 1);
    QCOMPARE(snapshot.ReadInteger(Option, QStringLiteral("Top"), 300), 300);
}

void TestIniFile::twoCopiesSavingAtOnce() {
    // Two copies each save all eight keys many times, one copy the values 1000..., the other
    // 2000...; meanwhile we read. Every state of the file must be one whole save of one copy.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Both copies run the same installed probe in its own folder. It runs as the current user, so
    // no modes need changing.
    const QString probe = ProbeProcess::install(dir.filePath(QStringLiteral("bin")));
    QVERIFY(!probe.isEmpty());
    const QString path = dir.filePath(QStringLiteral("Quorvane.ini"));
    // Each copy saves 150 times, so the values are 1000..1149 and 2000..2149. The two ranges can't
    // overlap, so a value tells which copy wrote it.
    constexpr int Saves = 150;
    const std::array<int, 2> firsts{1000, 2000};

    std::array<QProcess, 2> copies;
    for (int i = 0; i < 2; ++i) {
        copies[i].start(probe, {QStringLiteral("saves"), path, QString::number(firsts[i]),
                                QString::number(Saves)});
    }
    // A state is whole when all eight keys hold the same value and that value lies in one copy's
    // range. A missing Left reads as -1, which is in neither range, so a cut-off file fails.
    const auto isWholeSave = [&](const QByteArray &text) {
        const IniSnapshot snapshot{text};
        const int left = snapshot.ReadInteger(Option, keyName(0), -1);
        for (int key = 1; key < OptionKeys::Count; ++key) {
            if (snapshot.ReadInteger(Option, keyName(key), -1) != left)
                return false;
        }
        return std::any_of(firsts.begin(), firsts.end(),
                           [&](int first) { return left >= first && left < first + Saves; });
    };
    int statesSeen = 0;
    while (copies[0].state() != QProcess::NotRunning || copies[1].state() != QProcess::NotRunning) {
        // Lets the QProcess objects take in their children's ends, so that state() eventually
        // becomes NotRunning and the loop stops.
        QCoreApplication::processEvents();
        // A reader that never closed the file for more than a moment would keep Windows from
        // replacing it for longer than a save waits; another program reads now and then.
        QThread::msleep(5);
        const QByteArray text = contents(path);
        // This also skips a moment when the file exists but cannot be opened, for instance while
        // it is being replaced.
        if (text.isEmpty())
            continue; // not created yet
        QVERIFY2(isWholeSave(text), text.constData());
        ++statesSeen;
    }
    for (QProcess &copy : copies) {
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        // Each probe prints "ok" only after all its saves returned without an exception.
        QCOMPARE(copy.readAllStandardOutput().trimmed(), QByteArray("ok"));
        QCOMPARE(copy.exitCode(), 0);
    }
    const QByteArray final = contents(path);
    QVERIFY2(isWholeSave(final), final.constData());
    // The last save of either copy, with nothing else in the file and no temporary file left.
    const int left = IniSnapshot(final).ReadInteger(Option, keyName(0), -1);
    // The last save of either copy: 1000 + 150 - 1 = 1149 or 2000 + 150 - 1 = 2149.
    QVERIFY(left == firsts[0] + Saves - 1 || left == firsts[1] + Saves - 1);
    // One break for the header and one per key: with eight keys, 9 line breaks and no other lines.
    QCOMPARE(final.count('\n'), OptionKeys::Count + 1);
    // The probe folder "bin" is a folder, not a file, so Quorvane.ini is the only file that may be
    // left. A leftover temporary file would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("Quorvane.ini")});
    qInfo("%d states of the file seen while the two copies saved", statesSeen);
}

// Modes are octal. 01777 adds the sticky bit. fileSizeLimit is in bytes, with 0 for no limit.
// expectedRead is what reading Left gives before any write; 400 is the read's default.
void TestIniFile::refusedWrite_data() {
    QTest::addColumn<int>("folderMode"); // -1: no folder
    QTest::addColumn<int>("fileMode");   // -1: no file
    QTest::addColumn<int>("fileSizeLimit");
    QTest::addColumn<QString>("expectedRead");
    QTest::addColumn<bool>("refused");

    // The user runs the probe; "nobody" when the tests run as root.
    QTest::addRow("writable folder and file (control)")
        << 0777 << 0666 << 0 << QStringLiteral("123") << false;
    QTest::addRow("read-only folder") << 0555 << 0644 << 0 << QStringLiteral("123") << true;
    QTest::addRow("read-only file") << 0777 << 0444 << 0 << QStringLiteral("123") << true;
    QTest::addRow("unreadable file is kept") << 0777 << 0222 << 0 << QStringLiteral("400") << true;
    QTest::addRow("missing folder") << -1 << -1 << 0 << QStringLiteral("400") << true;
    // An 8-byte limit is smaller than any file the writes produce, so writing the temporary file
    // fails partway. The original, 20 bytes long, is only read.
    QTest::addRow("disk full mid-write") << 0777 << 0666 << 8 << QStringLiteral("123") << true;
    // The temporary file is made and written, the rename is refused: someone else's file in a
    // folder such as /tmp may be written but not replaced.
    QTest::addRow("another user's file in a sticky folder")
        << 01777 << 0666 << 0 << QStringLiteral("123") << true;
    // The rename succeeds, the folder cannot be opened to sync it afterwards: saved all the same.
    QTest::addRow("folder that cannot be listed")
        << 0333 << 0666 << 0 << QStringLiteral("123") << false;
}

void TestIniFile::refusedWrite() {
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(int, fileSizeLimit);
    QFETCH(QString, expectedRead);
    QFETCH(bool, refused);
#ifdef Q_OS_WIN
    // 0555 and 0333 both lack the owner's write bit. On Windows that bit becomes only the
    // read-only attribute, which leaves a folder's files writable, so those rows are skipped.
    if (folderMode >= 0 && !(folderMode & 0200))
        QSKIP("a folder's read-only attribute does not protect its files on Windows");
    if (fileMode >= 0 && !(fileMode & 0444))
        QSKIP("only access lists make a file unreadable on Windows");
    if (fileSizeLimit > 0)
        QSKIP("Windows has no file-size limit per process");
#endif
    // Only root can give the file to root while the probe runs as "nobody". For anyone else the
    // sticky folder's file would be the prober's own.
    if ((folderMode & 01000) && !ProbeProcess::dropsPrivileges())
        QSKIP("the file is another user's only when the tests run as root");
    QVERIFY2(ProbeProcess::canDropPrivileges(), "running as root needs setpriv");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Opens the temporary folder to other users, so that "nobody" can reach the probe and the
    // settings folder below it.
    QVERIFY(ProbeProcess::setMode(dir.path(), 0755));
    const QString probe = ProbeProcess::install(dir.filePath(QStringLiteral("bin")));
    QVERIFY(!probe.isEmpty());

    const QString folder = dir.filePath(QStringLiteral("settings"));
    const QString path = folder + QStringLiteral("/Quorvane.ini");
    const QByteArray original("[Option]\r\nLeft=123\r\n");
    // The file is written and given its mode before the folder is restricted. A folder made
    // read-only first would refuse the file's creation to a user who isn't root.
    if (folderMode >= 0) {
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(store(path, original));
        QVERIFY(ProbeProcess::setMode(path, unsigned(fileMode)));
        QVERIFY(ProbeProcess::setMode(folder, unsigned(folderMode)));
    }
    // Back to modes we can check and clean up with, also when a check fails early.
    const auto restoreModes = [&] {
        ProbeProcess::setMode(folder, 0755);
        ProbeProcess::setMode(path, 0644);
    };
    const auto guard = qScopeGuard(restoreModes);

    // The section and key are given in lower case, so this read also checks case-insensitive names
    // as the dropped user sees them.
    const ProbeProcess::Result read =
        ProbeProcess::run(probe, {QStringLiteral("read"), path, QStringLiteral("option"),
                                  QStringLiteral("left"), QStringLiteral("400")});
    QVERIFY2(read.exitCode == 0, qPrintable(read.errors));
    QCOMPARE(read.output, expectedRead);

    // One key on its own, then a batch of two whose second key is new to the file.
    QStringList limit;
    if (fileSizeLimit > 0)
        limit = QStringList{QStringLiteral("--file-size-limit"), QString::number(fileSizeLimit)};
    // Where the rename is refused, its attempts are counted: a refusal that waiting cannot clear
    // is not tried again.
    const bool countRenames = folderMode >= 0 && (folderMode & 01000);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    QVERIFY2(!countRenames || !strace.isEmpty(), "counting the renames needs strace");
    const QString traceLog = dir.filePath(QStringLiteral("renames.log"));
    // -f follows the whole command, setpriv and the probe it starts. trace=%file logs file system
    // calls, and -qq keeps strace's own notices out of the log.
    const QStringList tracer = countRenames ? QStringList{strace,
                                                          QStringLiteral("-f"),
                                                          QStringLiteral("-qq"),
                                                          QStringLiteral("-e"),
                                                          QStringLiteral("trace=%file"),
                                                          QStringLiteral("-o"),
                                                          traceLog}
                                            : QStringList();
    // The first write is a lone key set to INT_MIN as text. The batch that follows overwrites Left
    // and adds Top, so a saved file must end up with the batch's values.
    const ProbeProcess::Result written = ProbeProcess::run(
        probe,
        limit + QStringList{QStringLiteral("write"), path, QStringLiteral("Option"),
                            QStringLiteral("Left"), QStringLiteral("-2147483648")},
        true, QProcessEnvironment::systemEnvironment(), QString(), tracer);
    const ProbeProcess::Result saved = ProbeProcess::run(
        probe, limit + QStringList{QStringLiteral("save"), path, QStringLiteral("Option"),
                                   QStringLiteral("Left=-1"), QStringLiteral("Top=2")});
    restoreModes();

    for (const ProbeProcess::Result &result : {written, saved}) {
        // A refused write prints the exception text, the path in native form, and exits with 1. A
        // write that succeeds prints "ok" and exits with 0.
        QCOMPARE(result.output, refused ? refusal(path) : QStringLiteral("ok"));
        QCOMPARE(result.exitCode, refused ? 1 : 0);
    }
    // The folder was never made, so a plain write must refuse rather than make it. Only
    // create-write makes folders.
    if (folderMode < 0) {
        QVERIFY(!QFileInfo::exists(folder));
        return;
    }
    if (countRenames) {
        const QStringList renames =
            QString::fromUtf8(contents(traceLog)).split(u'\n').filter(QStringLiteral("rename"));
        // Exactly one rename appears in the whole log, for the lone write, and it fails with
        // EPERM. The traced run had no retries.
        QCOMPARE(renames.size(), 1);
        QVERIFY2(renames.front().contains(QStringLiteral(" = -1 EPERM")),
                 qPrintable(renames.front()));
    }
    // The old file or the new one is whole, and no temporary file is left behind.
    QCOMPARE(contents(path), refused ? original : QByteArray("[Option]\r\nLeft=-1\r\nTop=2\r\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("Quorvane.ini")});
}

namespace {

// What stands where a per-user settings file's folders should be.
enum class Before {
    Nothing,            // neither the configuration folder nor the program's folder
    ConfigFolderOnly,   // the configuration folder, without the program's folder
    ProgramFolder,      // both, so there is nothing to make
    ReadOnlyHome,       // nothing, in a home the user may not write to
    FileInPlace,        // a file where the program's folder should be
    DanglingLinkInPlace // a link to nowhere in its place
};

} // namespace

// Lets QTest store Before in a data column and fetch it again.
Q_DECLARE_METATYPE(Before)

void TestIniFile::missingFolderMade_data() {
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("refused");

    QTest::addRow("both folders missing") << Before::Nothing << false;
    QTest::addRow("program's folder missing") << Before::ConfigFolderOnly << false;
    QTest::addRow("folder there") << Before::ProgramFolder << false;
    QTest::addRow("home not writable") << Before::ReadOnlyHome << true;
    QTest::addRow("file in the folder's place") << Before::FileInPlace << true;
    QTest::addRow("dangling link in the folder's place") << Before::DanglingLinkInPlace << true;
}

// A settings file that may make its folder, as the per-user one does: the first save makes the
// missing folders private to the user and writes the same bytes as anywhere else; where a folder
// cannot be made, the save is refused with the file's path and nothing is left behind.
void TestIniFile::missingFolderMade() {
    QFETCH(Before, before);
    QFETCH(bool, refused);
#ifdef Q_OS_WIN
    // Windows lets folders be made inside a read-only-attributed folder, so that row would not be
    // refused there.
    if (before == Before::ReadOnlyHome)
        QSKIP("a folder's read-only attribute does not keep folders from being made in it");
    if (before == Before::DanglingLinkInPlace)
        QSKIP("symbolic links need a privilege on Windows");
#endif
    QVERIFY2(ProbeProcess::canDropPrivileges(), "running as root needs setpriv");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(ProbeProcess::setMode(dir.path(), 0755));
    const QString probe = ProbeProcess::install(dir.filePath(QStringLiteral("bin")));
    QVERIFY(!probe.isEmpty());

    // The probe runs as the user the home belongs to; "nobody" when the tests run as root.
    const QString home = dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkdir(home));
    const QString config = home + QStringLiteral("/.config");
    const QString folder = config + QStringLiteral("/quorvane");
    const QString path = folder + QStringLiteral("/Quorvane.ini");
    // Every row except Nothing and ReadOnlyHome has the configuration folder. It is 0777 so that
    // the dropped user can make the program's folder inside it.
    if (before == Before::ConfigFolderOnly || before == Before::ProgramFolder ||
        before == Before::FileInPlace || before == Before::DanglingLinkInPlace)
        QVERIFY(QDir().mkdir(config) && ProbeProcess::setMode(config, 0777));
    if (before == Before::ProgramFolder)
        QVERIFY(QDir().mkdir(folder) && ProbeProcess::setMode(folder, 0777));
    if (before == Before::FileInPlace)
        QVERIFY(store(folder, "not a folder"));
    if (before == Before::DanglingLinkInPlace)
        QVERIFY(QFile::link(home + QStringLiteral("/nowhere"), folder));
    // The home's mode is set last, because a 0555 home would have refused the folders and files
    // made above it.
    QVERIFY(ProbeProcess::setMode(home, before == Before::ReadOnlyHome ? 0555 : 0777));
    // Back to 0755 on every exit, so that the temporary folder and what lies in it can be removed.
    const auto guard = qScopeGuard([&] { ProbeProcess::setMode(home, 0755); });

    const ProbeProcess::Result written =
        ProbeProcess::run(probe, {QStringLiteral("create-write"), path, QStringLiteral("Option"),
                                  QStringLiteral("Left"), QStringLiteral("77")});
    // -1 is the Result default. It stays when the probe didn't start or didn't exit normally, and
    // errors then carries the reason.
    QVERIFY2(written.exitCode >= 0, qPrintable(written.errors));

    if (refused) {
        QCOMPARE(written.output, refusal(path));
        QCOMPARE(written.exitCode, 1);
        // A dangling link is no folder either, so this check covers both refused kinds. A folder
        // made by the write would fail it.
        QVERIFY(!QFileInfo(folder).isDir());
        // The file that stood where the folder belongs must still hold its own text, untouched by
        // the refused write.
        if (before == Before::FileInPlace)
            QCOMPARE(contents(folder), QByteArray("not a folder"));
        return;
    }
    QCOMPARE(written.output, QStringLiteral("ok"));
    QCOMPARE(contents(path), QByteArray("[Option]\r\nLeft=77\r\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("Quorvane.ini")});
#ifndef Q_OS_WIN
    // Made folders are the user's alone, whatever the umask; folders that were there keep their
    // modes. (Only the owner's, group's and others' bits: the "user" ones depend on who asks.)
    const auto mode = [](const QString &folderPath) {
        // Qt's flags put the owner bits in 0x7000, the group bits in 0x0070 and the others' bits
        // in 0x0007. 0x7077 keeps those three and drops the user bits in 0x0700.
        return QFile::permissions(folderPath) & QFileDevice::Permissions(0x7077);
    };
    const QFileDevice::Permissions privateFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions shared = QFileDevice::Permissions(0x7077);
    // The program's folder is private unless the test made it, with mode 0777, beforehand.
    QCOMPARE(mode(folder), before == Before::ProgramFolder ? shared : privateFolder);
    // The configuration folder is private only in the Nothing row, the one row where the write had
    // to make it. Otherwise it keeps the 0777 given above.
    QCOMPARE(mode(config), before == Before::Nothing ? privateFolder : shared);
#endif
}

void TestIniFile::pathFollowsExecutableFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // canonicalPath resolves any symbolic link in the temporary folder's path, so the expected
    // path matches the one the probe reports. The blank in "bin dir" checks that paths with spaces
    // work.
    const QString folder = QDir(dir.path()).canonicalPath() + QStringLiteral("/bin dir");
    // Installed under another name, which the path beside the program must not depend on.
    const QString probe = ProbeProcess::install(folder, QStringLiteral("renamed-clock"));
    QVERIFY(!probe.isEmpty());

    // asUser is false because this folder was never opened to other users. The working directory
    // is the temporary folder, not the probe's, so the path cannot come from the current
    // directory.
    const ProbeProcess::Result result =
        ProbeProcess::run(probe, {QStringLiteral("path"), QStringLiteral("beside")}, false,
                          QProcessEnvironment::systemEnvironment(), dir.path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
    QCOMPARE(result.output, folder + QStringLiteral("/Quorvane.ini"));
}

// Runs the slots under a QCoreApplication only. QProcess and processEvents need no windows.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
