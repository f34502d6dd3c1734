#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// Shows a picture unscaled at its top-left corner (pixel for pixel, sharp at any scale factor)
// and paints nothing elsewhere. Setting the picture it already shows costs nothing.
class ImageView : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    // Shows a copy of picture; does nothing when it equals the picture already shown.
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    // The picture in the screen's format, made at the first paint after a change.
    QPixmap m_pixmap;
};
