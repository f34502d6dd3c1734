// The pictures of the face and of the two views that renderviews draws for the README: the face
// must be the face as described at 10:37, each view must show that face unscaled where Img sits,
// and, where the fonts are the ones the pictures were made with, the committed pictures in docs/
// must be what the program draws now.
#include "describedface.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Img's place in the window, in client coordinates.
const QPoint ImgPosition(32, 24);

QImage inColour(const QImage &image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// The first pixel where the two differ, for the failure message.
QString firstDifference(const QImage &actual, const QImage &expected) {
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1,%2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
    return {};
}

} // namespace

class TestRenderViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void face();
    void views_data();
    void views();
    void committedPictures_data();
    void committedPictures();

private:
    QImage rendered(const QString &name) const {
        return inColour(QImage(m_out.filePath(name + QStringLiteral(".png"))));
    }

    QTemporaryDir m_out;
    const QImage m_face1037 = DescribedFace::showing({10, 3, 7});
};

void TestRenderViews::initTestCase() {
    QVERIFY(m_out.isValid());
    QProcess renderer;
    renderer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    renderer.start(QStringLiteral(QUORVANE_RENDERVIEWS), {m_out.path()});
    QVERIFY(renderer.waitForFinished(60000));
    QCOMPARE(renderer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(renderer.exitCode(), 0);
}

// Twice the size, every face pixel a sharp 2 x 2 block.
void TestRenderViews::face() {
    const QImage expected =
        m_face1037.scaled(m_face1037.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage face = rendered(QStringLiteral("face"));
    QVERIFY2(face == expected, qPrintable(firstDifference(face, expected)));
}

void TestRenderViews::views_data() {
    QTest::addColumn<QString>("name");
    QTest::addRow("options") << QStringLiteral("options");
    QTest::addRow("help") << QStringLiteral("help");
}

// The whole client area of panel mode, with the face where Img is: the help view pauses the clock
// at the time of the last tick.
void TestRenderViews::views() {
    QFETCH(QString, name);
    const QImage view = rendered(name);
    QCOMPARE(view.width(), 492);
    QVERIFY(view.height() > ImgPosition.y() + m_face1037.height());
    const QImage face = view.copy(QRect(ImgPosition, m_face1037.size()));
    QVERIFY2(face == m_face1037, qPrintable(firstDifference(face, m_face1037)));
}

void TestRenderViews::committedPictures_data() {
    QTest::addColumn<QString>("name");
    for (const char *name : {"face", "options", "help"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

void TestRenderViews::committedPictures() {
    QFETCH(QString, name);
#ifdef Q_OS_WIN
    if (name != QLatin1String("face"))
        QSKIP("docs/ holds the views as drawn with the Linux build's fonts");
#endif
    const QString committedPath =
        QStringLiteral(QUORVANE_DOCS_DIR "/") + name + QStringLiteral(".png");
    const QImage committed = inColour(QImage(committedPath));
    QVERIFY2(!committed.isNull(), qPrintable(committedPath));
    const QImage now = rendered(name);
    QVERIFY2(now == committed,
             qPrintable(committedPath + QStringLiteral(" is not what the program draws now (") +
                        firstDifference(now, committed) +
                        QStringLiteral("); build the render_views target and commit the "
                                       "pictures if the change is meant")));
}

QTEST_GUILESS_MAIN(TestRenderViews)
#include "tst_renderviews.moc"
