#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

// A horizontal integer slider with its own thumb pictures. The value always lies within
// minValue..maxValue; changed() is emitted synchronously on every change of the value, by the
// user or by code, and never when the value is set to the value it already has.
class RxSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int increment READ increment WRITE setIncrement)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)

public:
    explicit RxSlider(QWidget *parent = nullptr);

    int minValue() const { return m_min; }
    void setMinValue(int min);
    int maxValue() const { return m_max; }
    void setMaxValue(int max);
    // Step of the arrow keys and of presses on the groove.
    int increment() const { return m_increment; }
    void setIncrement(int increment);

    int value() const { return m_value; }
    // Clamps into minValue..maxValue; emits changed() when the clamped value differs.
    void setValue(int value);

    // Two thumb pictures side by side: normal, then held/disabled. The colour of the bottom-left
    // pixel is transparent.
    QPixmap thumbImage() const { return m_thumbImage; }
    void setThumbImage(const QPixmap &image);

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
    int m_min = 0;
    int m_max = 10;
    int m_increment = 1;
    int m_value = 0;
    QPixmap m_thumbImage;
    QPixmap m_thumbs[2];
    QTimer m_repeat;
};
