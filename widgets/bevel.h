#pragma once

#include <QWidget>

// A drawn box frame, raised or lowered. It draws only its edges and takes mouse presses so that
// nothing beneath it reacts to them.
class Bevel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool raised READ raised WRITE setRaised)

public:
    explicit Bevel(QWidget *parent = nullptr);

    bool raised() const { return m_raised; }
    // Raised: light top and left edges, dark bottom and right; lowered the other way round.
    void setRaised(bool raised);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_raised = false;
};
