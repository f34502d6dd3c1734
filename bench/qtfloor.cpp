// The least a Qt Widgets program costs: one label in a window of the clock's size, nothing else.
// The start-up and memory benchmarks run it beside the clocks to show how much of Quorvane's
// figures is Qt's own.

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("11:59 pm"));
    label.resize(492, 252);
    label.show();
    return QApplication::exec();
}
