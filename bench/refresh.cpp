// The refresh in-process: painting the 25 cells of the face and handing it to the image view, for
// a changed face and for an unchanged one. Three depths: the painting alone; painting and
// hand-over; and painting, hand-over and the repaint that follows (the view on screen, its events
// processed, the picture sent to the X server). The last one also counts, per refresh, the
// view's paint events and, on X11, the requests sent to the X server.

#include "face.h"
#include "imageview.h"
#include "timeindication.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    qint64 count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Sequence numbers of the X connection: the requests sent between two marks are their difference
// less one (the mark's own request). Nothing is counted off X11.
class XRequestCounter {
public:
    XRequestCounter() {
        if (const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
            m_connection = x11->connection();
    }

    bool available() const { return m_connection != nullptr; }

    // A round trip whose sequence number marks the current position in the request stream.
    unsigned mark() const {
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(m_connection);
        std::free(xcb_get_input_focus_reply(m_connection, cookie, nullptr));
        return cookie.sequence;
    }

private:
    xcb_connection_t *m_connection = nullptr;
};

struct Stage {
    ImageView Img;
    Face face;
    PaintCounter paints;
    XRequestCounter requests;

    Stage() {
        Img.setFixedSize(Face::Width + 2, Face::Height + 2);
        Img.installEventFilter(&paints);
        Img.show();
        if (!QTest::qWaitForWindowExposed(&Img))
            std::fprintf(stderr, "bench_refresh: the view was never exposed\n");
    }

    // Shows the face for value and lets the repaint happen, so each benchmark starts the same way.
    void settle(int value) {
        face.paint(TimeIndication::countsOf(value));
        Img.setPicture(face.image());
        QCoreApplication::processEvents();
    }
};

Stage *stage = nullptr;

// Alternates between the faces of two display values; equal values give an unchanged face.
void BM_Paint(benchmark::State &state, int a, int b) {
    stage->settle(a);
    const TimeIndication::Counts counts[2] = {TimeIndication::countsOf(a),
                                              TimeIndication::countsOf(b)};
    int i = 0;
    for (auto _ : state) {
        stage->face.paint(counts[++i & 1]);
        benchmark::ClobberMemory();
    }
}

void BM_PaintAndHandOver(benchmark::State &state, int a, int b) {
    stage->settle(a);
    const TimeIndication::Counts counts[2] = {TimeIndication::countsOf(a),
                                              TimeIndication::countsOf(b)};
    int i = 0;
    for (auto _ : state) {
        stage->face.paint(counts[++i & 1]);
        stage->Img.setPicture(stage->face.image());
    }
    QCoreApplication::processEvents();
}

void BM_PaintHandOverAndRepaint(benchmark::State &state, int a, int b) {
    stage->settle(a);
    const TimeIndication::Counts counts[2] = {TimeIndication::countsOf(a),
                                              TimeIndication::countsOf(b)};
    int i = 0;
    const qint64 paintsBefore = stage->paints.count;
    const unsigned markBefore = stage->requests.available() ? stage->requests.mark() : 0;
    for (auto _ : state) {
        stage->face.paint(counts[++i & 1]);
        stage->Img.setPicture(stage->face.image());
        QCoreApplication::processEvents();
    }
    const double refreshes = double(state.iterations());
    state.counters["paints"] = double(stage->paints.count - paintsBefore) / refreshes;
    if (stage->requests.available()) {
        const unsigned sent = stage->requests.mark() - markBefore - 1;
        state.counters["x_requests"] = double(sent) / refreshes;
    }
}

// 10:37 -> 10:38 lights one minute cell; 11:59 -> 0:00 recolours every cell; 10:37 twice is the
// tick within an unchanged minute.
BENCHMARK_CAPTURE(BM_Paint, changed_minute, 637, 638);
BENCHMARK_CAPTURE(BM_Paint, all_cells_changed, 719, 0);
BENCHMARK_CAPTURE(BM_Paint, unchanged, 637, 637);
BENCHMARK_CAPTURE(BM_PaintAndHandOver, changed_minute, 637, 638);
BENCHMARK_CAPTURE(BM_PaintAndHandOver, all_cells_changed, 719, 0);
BENCHMARK_CAPTURE(BM_PaintAndHandOver, unchanged, 637, 637);
BENCHMARK_CAPTURE(BM_PaintHandOverAndRepaint, changed_minute, 637, 638);
BENCHMARK_CAPTURE(BM_PaintHandOverAndRepaint, all_cells_changed, 719, 0);
BENCHMARK_CAPTURE(BM_PaintHandOverAndRepaint, unchanged, 637, 637);

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    auto owned = std::make_unique<Stage>();
    stage = owned.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
