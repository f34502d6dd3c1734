/*
 * Checks that each bundled picture loads from its resource path, has the listed size and follows
 * one of two transparency rules. picture_data gives one row per picture, and picture runs once for
 * each row. A keyed picture must have its key colour in the bottom-left pixel and must draw
 * something other than the key in each half of its width. A picture with alpha must have an alpha
 * channel, be fully transparent at the top-left and be fully opaque at the centre.
 */
#include <QImage>
#include <QTest>

// The program's pictures are bundled under :/images with the sizes and transparency rules the
// widgets and the window rely on.
class TestPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picture_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // Key colour at the bottom-left for glyphs and thumbs; -1 for pictures with alpha.
        QTest::addColumn<qint64>("key");

        const qint64 olive = qRgb(0x80, 0x80, 0x00);
        const qint64 magenta = qRgb(0xFF, 0x00, 0xFF);
        // A qRgb value cast to qint64 is never negative, so -1 can never match a real key and
        // sends the row to the alpha branch of picture().
        const qint64 alpha = -1;
        QTest::addRow("ok glyph") << QStringLiteral(":/images/glyph_ok.png") << QSize(36, 18)
                                  << olive;
        QTest::addRow("cancel glyph")
            << QStringLiteral(":/images/glyph_cancel.png") << QSize(36, 18) << olive;
        QTest::addRow("horizontal thumb")
            << QStringLiteral(":/images/thumb_h.png") << QSize(18, 17) << magenta;
        QTest::addRow("vertical thumb")
            << QStringLiteral(":/images/thumb_v.png") << QSize(38, 9) << magenta;
        QTest::addRow("settings") << QStringLiteral(":/images/menu_settings.png") << QSize(16, 16)
                                  << alpha;
        QTest::addRow("help") << QStringLiteral(":/images/menu_help.png") << QSize(16, 16) << alpha;
        QTest::addRow("exit") << QStringLiteral(":/images/menu_exit.png") << QSize(16, 16) << alpha;
        QTest::addRow("icon 16") << QStringLiteral(":/images/icon16.png") << QSize(16, 16) << alpha;
        QTest::addRow("icon 32") << QStringLiteral(":/images/icon32.png") << QSize(32, 32) << alpha;
    }

    void picture() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(qint64, key);

        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
        if (key >= 0) {
            // Converting to RGB32 makes every pixel fully opaque whatever format the file decoded
            // to, so pixel() returns values comparable with the qRgb keys.
            const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
            QCOMPARE(qint64(rgb.pixel(0, size.height() - 1)), key);
            // Both halves draw something besides the key.
            const int half = size.width() / 2;
            for (int left : {0, half}) {
                bool drawn = false;
                for (int y = 0; y < size.height(); ++y) {
                    for (int x = left; x < left + half; ++x)
                        drawn = drawn || qint64(rgb.pixel(x, y)) != key;
                }
                QVERIFY(drawn);
            }
        } else {
            QVERIFY(image.hasAlphaChannel());
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            // The centre probed is (8,8) for the 16x16 pictures and (16,16) for icon 32.
            QCOMPARE(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
        }
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
