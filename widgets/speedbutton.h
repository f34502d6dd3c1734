#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A flat button: no frame while idle, a raised edge under the pointer, a sunken one while
// pressed. The glyph holds two pictures side by side (normal, disabled); the colour of its
// bottom-left pixel is transparent. Glyph and caption are centred, 4 pixels apart.
class SpeedButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)
    // The glyph as a PNG file, as the window layout names it.
    Q_PROPERTY(QString glyphFile READ glyphFile WRITE setGlyphFile)

public:
    explicit SpeedButton(QWidget *parent = nullptr);

    QPixmap glyph() const { return m_glyph; }
    // Takes a strip of two pictures (normal, disabled) keyed by its bottom-left colour.
    void setGlyph(const QPixmap &glyph);
    QString glyphFile() const { return m_glyphFile; }
    void setGlyphFile(const QString &path);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_glyph;
    QString m_glyphFile;
    QPixmap m_images[2];
    bool m_hovered = false;
};
