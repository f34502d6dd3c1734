#pragma once

#include <QDeadlineTimer>
#include <QPoint>

#include <chrono>
#include <optional>

// Keeps a top-level window's outer top-left (outside any frame) where it belongs while its frame
// comes and goes. A window manager frames a window some time after it is shown, and Qt keeps the
// old frame's size for a while after the decorations change, so after a switch the window is put
// at its place at once and again when the real frame is known; until then the place asked for is
// taken as the outer position. The wait ends with the first move of the window, or after a while,
// so a window manager that never moves the window cannot have a later move by the user undone.
class OuterPlacement {
public:
    // What the placement needs of the window.
    class Window {
    public:
        virtual ~Window() = default;
        // Whether the window has no frame now: then its client area is its outer rectangle.
        virtual bool isFrameless() const = 0;
        virtual QPoint clientTopLeft() const = 0;
        virtual QPoint frameTopLeft() const = 0;
        virtual void moveClientTo(QPoint topLeft) = 0;
        virtual void moveFrameTo(QPoint topLeft) = 0;
    };

    explicit OuterPlacement(Window &window,
                            std::chrono::milliseconds frameWait = std::chrono::seconds(2));

    // The outer top-left: the place asked for while waiting for the frame, else the window's own.
    QPoint outerPosition() const;
    // Puts the outer top-left at outer now and once more when the window next moves.
    void keepAt(QPoint outer);
    // Call from the window's move event: corrects the place once, when the frame has arrived.
    // True for that move, after which the window's outer size is known too.
    bool windowMoved();
    // From now on the user places the window (a drag): no correction follows.
    void release();

private:
    void place(QPoint outer);
    bool isWaiting() const;

    Window &m_window;
    std::chrono::milliseconds m_frameWait;
    std::optional<QPoint> m_pending;
    QDeadlineTimer m_waitEnds;
};
