#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

// A horizontal integer slider with its own thumb pictures. The value always lies within
// minValue..maxValue; changed() is emitted synchronously on every change of the value, by the
// user or by code, and never when the value is set to the value it already has.
//
// Input: dragging the thumb sets the value in proportion to the thumb's position; Left/Right step
// one increment from the value rounded to the nearest multiple of the increment; Home/End go to
// the ends; a left press on the groove steps toward the press at once and again every
// repeatInterval() ms while held beyond the thumb. A disabled slider takes no input and leaves
// presses to its parent.
class RxSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int increment READ increment WRITE setIncrement)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
    // The thumb pictures as a PNG file, as the window layout names it.
    Q_PROPERTY(QString thumbFile READ thumbFile WRITE setThumbFile)

public:
    explicit RxSlider(QWidget *parent = nullptr);

    int minValue() const { return m_min; }
    // Raises maxValue to min if needed and clamps the value.
    void setMinValue(int min);
    int maxValue() const { return m_max; }
    // Lowers minValue to max if needed and clamps the value.
    void setMaxValue(int max);
    // Step of the arrow keys and of presses on the groove (at least 1).
    int increment() const { return m_increment; }
    void setIncrement(int increment);

    int value() const { return m_value; }
    // Clamps into minValue..maxValue; emits changed() when the clamped value differs.
    void setValue(int value);

    // Two thumb pictures side by side: normal, then held/disabled. The colour of the bottom-left
    // pixel is transparent.
    QPixmap thumbImage() const { return m_thumbImage; }
    void setThumbImage(const QPixmap &image);
    QString thumbFile() const { return m_thumbFile; }
    void setThumbFile(const QString &path);

    // Milliseconds between the repeated steps of a held press on the groove (400 by default).
    int repeatInterval() const { return m_repeat.interval(); }
    void setRepeatInterval(int ms) { m_repeat.setInterval(ms); }

    // Where the thumb is drawn for the current value, in widget coordinates.
    QRect thumbRect() const;
    // True while the thumb is held with the mouse.
    bool isThumbHeld() const { return m_dragging; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSize thumbSize() const;
    int travel() const;
    int thumbLeftFor(int value) const;
    int valueAtThumbLeft(int left) const;
    void setValueClamped(qint64 value);
    void step(int direction);
    bool pointerBeyondThumb() const;
    void repeatStep();
    void endMouseAction();
    void updateCursor(const QPoint &pos);

    int m_min = 0;
    int m_max = 10;
    int m_increment = 1;
    int m_value = 0;
    QPixmap m_thumbImage;
    QString m_thumbFile;
    QPixmap m_thumbs[2];
    QTimer m_repeat;
    bool m_dragging = false;
    int m_grabOffset = 0;
    // Direction of a held press on the groove (-1, +1), 0 when none; the pointer's last x.
    int m_repeatDirection = 0;
    int m_pointerX = 0;
};
