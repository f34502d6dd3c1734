/*
 * Checks small flat widgets by their pixels and events. ImageView draws a picture unscaled at its
 * top left and repaints only when the picture changes. Bevel draws light and dark edges and keeps
 * presses from its parent. SpeedButton shows no frame, a raised one or a sunken one by state, and
 * shifts its content when pressed. ClickLabel emits clicked only for a left press and release on
 * it. Most tests fill the parent window with kBackground and grab the widget's rectangle, so a
 * pixel equal to kBackground is one the widget left unpainted.
 */
#include "bevel.h"
#include "clicklabel.h"
#include "imageview.h"
#include "pressrecorder.h"
#include "speedbutton.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// Pixels a widget must leave alone are compared with this colour.
const QColor kBackground(0x20, 0xA0, 0x40);

// A parent with a plain colour of its own, so that what a child leaves unpainted shows.
void paintBackground(QWidget &parent) {
    // With autoFillBackground, the parent fills itself with the Window role, so this colour shows
    // through wherever a child paints nothing.
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, kBackground);
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returns false, so every event still reaches the widget; the filter only counts paints.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Delivers pending updates, and with them any repaint they ask for.
void flushUpdates() {
    // Posted events go first, then the rest of the queue. An update queued by setPicture is thus
    // painted before the count is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Neighbouring pixels always differ, so any scaling, shift or smoothing changes at least one
// compared pixel.
QImage checkerPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    }
    return picture;
}

// The alpha byte is forced to 0xff before comparing, since qRgb colours always have it set.
int countPixels(const QImage &image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) | 0xff000000u) == colour ? 1 : 0;
    }
    return count;
}

} // namespace

class TestFlatWidgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Handing over a picture equal to the shown one, sharing its data or not, costs no repaint.
    void imageViewSkipsAnEqualPicture() {
        QWidget window;
        window.resize(120, 140);
        auto *view = new ImageView(&window);
        view->setGeometry(0, 0, 88, 124);
        const QImage face = checkerPicture(QSize(86, 122));
        view->setPicture(face);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first paints are flushed before the counter is installed, so only repaints caused by
        // later setPicture calls count.
        flushUpdates();

        PaintCounter counter;
        view->installEventFilter(&counter);
        // Same picture with shared data, then an equal copy with its own data: neither may cause a
        // repaint.
        view->setPicture(face);
        flushUpdates();
        QCOMPARE(counter.paints, 0);
        view->setPicture(face.copy());
        flushUpdates();
        QCOMPARE(counter.paints, 0);

        // Changing one pixel makes the picture unequal, which must cost exactly one repaint.
        QImage changed = face;
        changed.setPixel(40, 40, qRgb(255, 255, 255));
        view->setPicture(changed);
        flushUpdates();
        QCOMPARE(counter.paints, 1);
        QCOMPARE(view->picture(), changed);
    }

    // The view is 88 x 124 and the picture 86 x 122, leaving a two-pixel strip on the right and
    // bottom. That strip must stay background, proving the picture is neither stretched to fit nor
    // the rest filled.
    void imageViewDrawsUnscaledAtTopLeftOnly() {
        QWidget window;
        paintBackground(window);
        window.resize(120, 160);
        auto *view = new ImageView(&window);
        view->setGeometry(10, 20, 88, 124);
        const QImage face = checkerPicture(QSize(86, 122));
        view->setPicture(face);

        // The window grab includes the view's offset, hence the 10 and 20 added below. Converting
        // to RGB32 makes pixel values comparable with the picture's.
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < 124; ++y) {
            for (int x = 0; x < 88; ++x) {
                const QRgb expected = x < 86 && y < 122 ? face.pixel(x, y) : kBackground.rgb();
                QCOMPARE(shown.pixel(10 + x, 20 + y), expected);
            }
        }
    }

    // On a high-density screen each picture pixel becomes a sharp 2 x 2 block.
    void imageViewStaysSharpAtScaleTwo() {
        // No parent is needed: the view is rendered straight into an image.
        ImageView view;
        view.resize(88, 124);
        const QImage face = checkerPicture(QSize(86, 122));
        view.setPicture(face);

        // At ratio 2, the view's 88 x 124 logical size is 176 x 248 device pixels, prefilled with
        // the background.
        QImage target(176, 248, QImage::Format_RGB32);
        target.setDevicePixelRatio(2);
        target.fill(kBackground);
        // Only DrawChildren is passed, without DrawWindowBackground, so pixels the view leaves
        // unpainted keep the prefilled colour.
        view.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int y = 0; y < 248; ++y) {
            for (int x = 0; x < 176; ++x) {
                // The picture covers 172 x 244 device pixels, and each must equal picture pixel
                // (x/2, y/2); for example, (3, 5) comes from (1, 2). Any smoothing would mix the
                // differing neighbours.
                const QRgb expected =
                    x < 172 && y < 244 ? face.pixel(x / 2, y / 2) : kBackground.rgb();
                QCOMPARE(target.pixel(x, y), expected);
            }
        }
    }

    void bevelEdges_data() {
        QTest::addColumn<bool>("raised");
        QTest::addColumn<QPalette::ColorRole>("topLeft");
        QTest::addColumn<QPalette::ColorRole>("bottomRight");
        QTest::addRow("raised") << true << QPalette::Light << QPalette::Dark;
        QTest::addRow("lowered") << false << QPalette::Dark << QPalette::Light;
    }

    void bevelEdges() {
        QFETCH(bool, raised);
        QFETCH(QPalette::ColorRole, topLeft);
        QFETCH(QPalette::ColorRole, bottomRight);

        QWidget window;
        paintBackground(window);
        window.resize(200, 60);
        auto *bevel = new Bevel(&window);
        bevel->setGeometry(10, 10, 120, 22);
        bevel->setRaised(raised);

        // Grabbing the bevel's geometry gives an image in bevel coordinates. Its edges are row 0,
        // column 0, row 21 and column 119 of the 120 x 22 area.
        const QImage shown = window.grab(bevel->geometry()).toImage();
        const QPalette &palette = bevel->palette();
        QCOMPARE(shown.pixel(5, 0), palette.color(topLeft).rgb());
        QCOMPARE(shown.pixel(0, 5), palette.color(topLeft).rgb());
        QCOMPARE(shown.pixel(5, 21), palette.color(bottomRight).rgb());
        QCOMPARE(shown.pixel(119, 5), palette.color(bottomRight).rgb());
        // A pixel in the middle must stay background, so the bevel draws edges only.
        QCOMPARE(shown.pixel(60, 11), kBackground.rgb());
    }

    void bevelTakesPresses() {
        PressRecorder window;
        auto *bevel = new Bevel(&window);
        bevel->setGeometry(10, 10, 120, 22);
        // The parent is a PressRecorder, so a count of 0 means the bevel accepts both left and
        // right presses itself.
        QTest::mouseClick(bevel, Qt::LeftButton);
        QTest::mouseClick(bevel, Qt::RightButton);
        QCOMPARE(window.presses, 0);
    }

    // No frame while idle, raised under the pointer, sunken while pressed.
    void speedButtonFrame_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("topLeft");
        QTest::addColumn<int>("bottomRight");
        // -1 means no frame: that pixel must show the background instead of a palette role.
        const int none = -1;
        QTest::addRow("idle") << QStringLiteral("idle") << none << none;
        QTest::addRow("hovered") << QStringLiteral("hovered") << int(QPalette::Light)
                                 << int(QPalette::Dark);
        QTest::addRow("pressed") << QStringLiteral("pressed") << int(QPalette::Dark)
                                 << int(QPalette::Light);
    }

    void speedButtonFrame() {
        QFETCH(QString, state);
        QFETCH(int, topLeft);
        QFETCH(int, bottomRight);

        QWidget window;
        paintBackground(window);
        window.resize(200, 60);
        auto *button = new SpeedButton(&window);
        button->setGeometry(10, 10, 120, 22);
        button->setText(QStringLiteral("OK"));
        if (state == u"hovered") {
            // Hover is faked by sending an enter event directly, with local, scene and global
            // positions, without moving the real pointer.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(button, &enter);
        } else if (state == u"pressed") {
            // The press is held while grabbing, and released at the end of the test.
            QTest::mousePress(button, Qt::LeftButton);
        }

        const QImage shown = window.grab(button->geometry()).toImage();
        const auto colour = [&](int role) {
            return role < 0 ? kBackground.rgb()
                            : button->palette().color(QPalette::ColorRole(role)).rgb();
        };
        QCOMPARE(shown.pixel(5, 0), colour(topLeft));
        QCOMPARE(shown.pixel(0, 5), colour(topLeft));
        QCOMPARE(shown.pixel(5, 21), colour(bottomRight));
        QCOMPARE(shown.pixel(119, 5), colour(bottomRight));
        if (state == u"pressed")
            QTest::mouseRelease(button, Qt::LeftButton);
    }

    // A glyph and a text give the button content whose shift can be seen.
    void speedButtonPressShiftsContentOnePixel() {
        QWidget window;
        paintBackground(window);
        window.resize(200, 60);
        auto *button = new SpeedButton(&window);
        button->setGeometry(10, 10, 120, 22);
        button->setGlyph(QPixmap(QStringLiteral(":/images/glyph_ok.png")));
        button->setText(QStringLiteral("Принять"));

        const QImage idle = window.grab(button->geometry()).toImage();
        QTest::mousePress(button, Qt::LeftButton);
        const QImage pressed = window.grab(button->geometry()).toImage();
        QTest::mouseRelease(button, Qt::LeftButton);

        // The grabs must differ, or the shift check below would pass trivially.
        QVERIFY(idle != pressed);
        // Every interior pixel of the idle grab must reappear one pixel right and down when
        // pressed. The bounds stop at x + 1 = 118 and y + 1 = 20, short of the frame's right and
        // bottom lines.
        for (int y = 1; y < 22 - 2; ++y) {
            for (int x = 1; x < 120 - 2; ++x)
                QCOMPARE(pressed.pixel(x + 1, y + 1), idle.pixel(x, y));
        }
    }

    // The glyph's olive key never shows; a disabled button draws the glyph's second picture.
    void speedButtonGlyphImages() {
        QWidget window;
        paintBackground(window);
        window.resize(200, 60);
        auto *button = new SpeedButton(&window);
        button->setGeometry(10, 10, 120, 22);
        button->setGlyph(QPixmap(QStringLiteral(":/images/glyph_ok.png")));
        button->setText(QStringLiteral("OK"));

        // The names below are taken as the test gives them: the glyph's key colour, the tick's
        // colour, and the grey of the disabled picture.
        const QRgb olive = qRgb(0x80, 0x80, 0x00);
        const QRgb tickBody = qRgb(0x00, 0x80, 0x00);
        const QRgb embossGrey = qRgb(0x80, 0x80, 0x80);
        // Enabled: the key colour is never drawn, the tick's colour is, and no grey appears.
        const QImage enabled = window.grab(button->geometry()).toImage();
        QCOMPARE(countPixels(enabled, olive), 0);
        QVERIFY(countPixels(enabled, tickBody) > 0);
        QCOMPARE(countPixels(enabled, embossGrey), 0);

        button->setEnabled(false);
        // Disabled: neither the key colour nor the tick's colour may show, and grey must.
        const QImage disabled = window.grab(button->geometry()).toImage();
        QCOMPARE(countPixels(disabled, olive), 0);
        QCOMPARE(countPixels(disabled, tickBody), 0);
        QVERIFY(countPixels(disabled, embossGrey) > 0);
    }

    void clickLabel_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("pressOnLabel");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<int>("clicks");

        // The label is 160 x 17. A release at (150, 2) is still on it, while (200, 8) is to its
        // right and (80, 17) just below its last row, 16.
        QTest::addRow("left click") << Qt::LeftButton << true << QPoint(80, 8) << 1;
        QTest::addRow("released elsewhere on it") << Qt::LeftButton << true << QPoint(150, 2) << 1;
        QTest::addRow("released outside") << Qt::LeftButton << true << QPoint(200, 8) << 0;
        QTest::addRow("released below") << Qt::LeftButton << true << QPoint(80, 17) << 0;
        QTest::addRow("right click") << Qt::RightButton << true << QPoint(80, 8) << 0;
        // A release with no press before it on the label must not count as a click.
        QTest::addRow("release only") << Qt::LeftButton << false << QPoint(80, 8) << 0;
    }

    void clickLabel() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, pressOnLabel);
        QFETCH(QPoint, releaseAt);
        QFETCH(int, clicks);

        // A PressRecorder parent shows whether the label accepts presses itself; its count must
        // stay 0 even for the right button.
        PressRecorder window;
        window.resize(400, 40);
        auto *label = new ClickLabel(&window);
        label->setGeometry(0, 0, 160, 17);
        label->setText(QStringLiteral("www.example.com"));
        QSignalSpy spy(label, &ClickLabel::clicked);

        // When pressed at all, the press lands in the middle of the label; only the release point
        // varies.
        if (pressOnLabel)
            QTest::mousePress(label, button, {}, QPoint(80, 8));
        QTest::mouseRelease(label, button, {}, releaseAt);
        QCOMPARE(spy.count(), clicks);
        // Whether or not a click was emitted, no press may reach the parent.
        QCOMPARE(window.presses, 0);
    }
};

// The widgets need a full QApplication to paint and receive events.
QTEST_MAIN(TestFlatWidgets)
#include "tst_flatwidgets.moc"
