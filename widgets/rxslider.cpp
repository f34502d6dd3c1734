/*
 * Implements the slider; every change of the value, from keys, drags, groove presses or setters,
 * goes through setValueClamped, which clamps to the range, repaints, refreshes the cursor and
 * emits changed() only on a real change. thumbLeftFor and valueAtThumbLeft map between a value and
 * the thumb's left edge over travel(): painting uses the first, dragging the second. A held press
 * on the groove starts m_repeat, whose ticks step only while the pointer stays beyond the thumb.
 * endMouseAction clears the drag and repeat state on a left release or on disabling.
 */
#include "rxslider.h"

#include "keyedstrip.h"
#include "pngpictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {

// Size of the knob drawn when no thumb picture is set.
constexpr QSize kDefaultThumb(9, 17);
// Height of the sunken groove the thumb runs on.
constexpr int kGrooveHeight = 4;
// The dotted focus rectangle lies this far inside the bounds.
constexpr int kFocusInset = 2;
constexpr int kDefaultRepeatInterval = 400;

// Rounds half away from zero: value 7 with increment 5 gives llround(1.4) * 5 = 5, and value 8
// gives llround(1.6) * 5 = 10.
qint64 roundedToMultiple(qint64 value, qint64 increment) {
    return std::llround(static_cast<double>(value) / static_cast<double>(increment)) * increment;
}

// A rectangle of alternate pixels, as the system draws keyboard focus.
void drawDottedRect(QPainter &painter, const QRect &rect, const QColor &colour) {
    QList<QPoint> dots;
    const auto dot = [&](int x, int y) {
        // Parity counted from the top-left corner picks the dots, so that corner is always drawn
        // and the dots alternate along each edge.
        if ((x - rect.left() + y - rect.top()) % 2 == 0)
            dots << QPoint(x, y);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        dot(x, rect.bottom());
    }
    // The side loops skip the top and bottom rows, which the first loop already covered, so no
    // corner is added twice.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        dot(rect.right(), y);
    }
    painter.setPen(colour);
    painter.drawPoints(dots.constData(), static_cast<int>(dots.size()));
}

} // namespace

RxSlider::RxSlider(QWidget *parent)
    : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Moves arrive without a button held, so the cursor can change as the pointer crosses the
    // thumb.
    setMouseTracking(true);
    m_repeat.setInterval(kDefaultRepeatInterval);
    connect(&m_repeat, &QTimer::timeout, this, &RxSlider::repeatStep);
}

void RxSlider::setMinValue(int min) {
    m_min = min;
    // Keeps min <= max: setting min to 20 while max is 10 raises max to 20, and the value 0 is
    // then clamped to 20.
    m_max = std::max(m_max, min);
    update();
    setValueClamped(m_value);
}

void RxSlider::setMaxValue(int max) {
    m_max = max;
    m_min = std::min(m_min, max);
    update();
    setValueClamped(m_value);
}

void RxSlider::setIncrement(int increment) {
    // A zero or negative increment becomes 1, which also keeps roundedToMultiple from dividing by
    // zero.
    m_increment = std::max(increment, 1);
}

void RxSlider::setValue(int value) {
    setValueClamped(value);
}

void RxSlider::setValueClamped(qint64 value) {
    // The qint64 argument lets step() go past int's range before clamping: INT_MAX plus one
    // increment clamps back to m_max instead of overflowing.
    const int clamped = static_cast<int>(std::clamp<qint64>(value, m_min, m_max));
    if (clamped == m_value)
        return;
    m_value = clamped;
    update();
    // The thumb has moved under a still pointer, so the cursor shape is worked out again from
    // where the pointer is now.
    if (underMouse())
        updateCursor(mapFromGlobal(QCursor::pos()));
    Q_EMIT changed();
}

void RxSlider::setThumbFile(const QString &path) {
    m_thumbFile = path;
    setThumbImage(pngPixmap(path));
}

void RxSlider::setThumbImage(const QPixmap &image) {
    m_thumbImage = image;
    // A null image yields two null pictures; thumbSize and paintEvent then fall back to the plain
    // button-style knob.
    const auto thumbs = splitKeyedStrip(image);
    m_thumbs[0] = thumbs[0];
    m_thumbs[1] = thumbs[1];
    // The thumb's size feeds sizeHint, so the layout is asked to query it again.
    updateGeometry();
    update();
}

QSize RxSlider::thumbSize() const {
    if (m_thumbs[0].isNull())
        return kDefaultThumb;
    // Device-independent size: a 2x picture of 18×34 pixels counts as 9×17.
    return m_thumbs[0].deviceIndependentSize().toSize();
}

// The thumb's left edge runs from 0 to travel(): the thumb crosses the whole width.
int RxSlider::travel() const {
    // Example: a width of 100 and a thumb 9 wide give a travel of 91; a widget narrower than its
    // thumb gives 0.
    return std::max(width() - thumbSize().width(), 0);
}

int RxSlider::thumbLeftFor(int value) const {
    const qint64 range = qint64(m_max) - m_min;
    if (range <= 0)
        return 0;
    // Example: range 0..10, travel 91, value 5 gives 5 * 91 / 10 = 45.5, which rounds to 46.
    return static_cast<int>(std::llround(static_cast<double>(value - qint64(m_min)) * travel() /
                                         static_cast<double>(range)));
}

int RxSlider::valueAtThumbLeft(int left) const {
    if (travel() <= 0)
        return m_min;
    const qint64 range = qint64(m_max) - m_min;
    // The inverse mapping: left 46, range 10 and travel 91 give 0 + llround(5.05) = 5.
    return static_cast<int>(
        m_min + std::llround(static_cast<double>(left) * static_cast<double>(range) / travel()));
}

QRect RxSlider::thumbRect() const {
    const QSize size = thumbSize();
    // Centred vertically; y goes negative when the widget is shorter than the thumb.
    return QRect(QPoint(thumbLeftFor(m_value), (height() - size.height()) / 2), size);
}

QSize RxSlider::sizeHint() const {
    const QSize thumb = thumbSize();
    // Example: the default 9×17 thumb gives max(100, 36) = 100 wide and 17 + 8 = 25 high, room for
    // the focus inset on both sides.
    return QSize(std::max(100, 4 * thumb.width()), thumb.height() + 4 * kFocusInset);
}

void RxSlider::step(int direction) {
    // Steps from the value rounded to the increment: value 7, increment 5 and direction +1 give 5
    // + 5 = 10; direction -1 gives 0.
    setValueClamped(roundedToMultiple(m_value, m_increment) + qint64(direction) * m_increment);
}

bool RxSlider::pointerBeyondThumb() const {
    const QRect thumb = thumbRect();
    // Uses the thumb's current edges, so the repeat pauses once the thumb reaches the pointer and
    // resumes if the pointer moves further while the timer is still running.
    if (m_repeatDirection < 0)
        return m_pointerX < thumb.left();
    if (m_repeatDirection > 0)
        return m_pointerX > thumb.right();
    return false;
}

void RxSlider::repeatStep() {
    if (pointerBeyondThumb())
        step(m_repeatDirection);
}

void RxSlider::endMouseAction() {
    m_repeat.stop();
    m_repeatDirection = 0;
    // A repaint is needed only when the thumb was drawn held.
    if (m_dragging) {
        m_dragging = false;
        update();
    }
}

void RxSlider::updateCursor(const QPoint &pos) {
    // During a drag the hand cursor stays even when the pointer leaves the thumb's rectangle.
    if (m_dragging || (isEnabled() && thumbRect().contains(pos)))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void RxSlider::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QSize thumb = thumbSize();

    // The groove runs between the thumb's centre positions at both ends.
    const int grooveInset = std::max(thumb.width() / 2 - 2, 0);
    // Example: a thumb 9 wide gives an inset of 2, so the groove spans x = 2 to width - 3.
    const QRect groove(grooveInset, (height() - kGrooveHeight) / 2, width() - 2 * grooveInset,
                       kGrooveHeight);
    qDrawWinPanel(&painter, groove, palette(), true);

    const QRect knob = thumbRect();
    const QPixmap &picture = m_thumbs[(m_dragging || !isEnabled()) ? 1 : 0];
    if (picture.isNull())
        qDrawWinButton(&painter, knob, palette(), m_dragging, &palette().brush(QPalette::Button));
    else
        painter.drawPixmap(knob.topLeft(), picture);

    if (hasFocus()) {
        // Pixels 0 and 1 on every side stay clear: the dots run on the third from each edge.
        drawDottedRect(painter,
                       rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset),
                       palette().color(QPalette::WindowText));
    }
}

void RxSlider::mousePressEvent(QMouseEvent *event) {
    // Every press is taken so that nothing beneath reacts; only the left button acts.
    event->accept();
    // A further press during a drag or held press is ignored, so only one action runs at a time.
    if (event->button() != Qt::LeftButton || m_dragging || m_repeatDirection != 0)
        return;
    const QPoint pos = event->position().toPoint();
    const QRect thumb = thumbRect();
    if (thumb.contains(pos)) {
        m_dragging = true;
        m_grabOffset = pos.x() - thumb.left();
        update();
        return;
    }
    if (pos.x() >= thumb.left() && pos.x() <= thumb.right())
        return; // above or below the thumb: neither a drag nor a step
    // The direction follows the side the press is on; the first step happens at once and the timer
    // repeats it.
    m_repeatDirection = pos.x() < thumb.left() ? -1 : 1;
    m_pointerX = pos.x();
    step(m_repeatDirection);
    m_repeat.start();
}

void RxSlider::mouseMoveEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    if (m_dragging) {
        // The value follows the thumb only when the thumb moves, so a press that does not move
        // the pointer keeps a value the rounding would not give back.
        const int left = std::clamp(pos.x() - m_grabOffset, 0, travel());
        if (left != thumbLeftFor(m_value))
            setValueClamped(valueAtThumbLeft(left));
    } else if (m_repeatDirection != 0)
        m_pointerX = pos.x();
    updateCursor(pos);
}

void RxSlider::mouseReleaseEvent(QMouseEvent *event) {
    // Only the left button ends an action, since only it starts one; the cursor is refreshed for
    // any button.
    if (event->button() == Qt::LeftButton)
        endMouseAction();
    updateCursor(event->position().toPoint());
}

void RxSlider::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Left:
        step(-1);
        break;
    case Qt::Key_Right:
        step(1);
        break;
    case Qt::Key_Home:
        setValueClamped(m_min);
        break;
    case Qt::Key_End:
        setValueClamped(m_max);
        break;
    default:
        // Other keys go to QWidget's own handling and return before the accept below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void RxSlider::changeEvent(QEvent *event) {
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            // Disabling ends any drag or held press at once and drops the hand cursor; either
            // change repaints, since the thumb picture depends on the enabled state.
            endMouseAction();
            unsetCursor();
        }
        update();
    }
    QWidget::changeEvent(event);
}
