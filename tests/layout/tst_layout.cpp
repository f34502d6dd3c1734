/*
 * Checks the main window's layout as the generated form class builds it on a bare QWidget: each
 * control's class, parent, geometry, caption, stacking and tab order, which control is topmost at
 * chosen points, and the settings of its panels, bevels, buttons, check boxes, sliders and labels.
 * One form built in initTestCase serves most tests, while tabOrder and fontsComeFromTheForm build
 * their own because they show the window or change its font. Most data functions draw their rows
 * from one table of controls. A control added to the layout therefore needs a row there, in
 * creation order, or creationOrder fails.
 */
#include "ui_tform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One row of the layout table. parent is the object name of the parent widget, "Form1" for the
// window itself, and caption is compared with the widget's "text" property.
struct Control {
    const char *name;
    const char *className;
    const char *parent;
    QRect geometry;
    QString caption; // text of labels, buttons and check boxes; empty for the rest
};

// The help text line by line. Joined with LF it is Lab_Opis's caption, and helpTextLines splits it
// again; the first line keeps the place and the date apart with 65 blanks, which helpTextShape
// also checks.
QStringList helpLines() {
    return {
        u"Томск"_s + QString(65, u' ') + u"Дек. 2026"_s,
        QString(),
        u"   Программа Quorvane часов с оригинальной графической индикацией времени."_s,
        u"   Чтобы понять принцип работы просто подвигайте ползунок внизу окна."_s,
        u"   При показе окна справки ход часов будет приостановлен до возврата к обычному виду."_s,
        u"   Горячие клавиши:"_s,
        u"F1 - Помощь."_s,
        u"F4 - Настройки."_s,
        u"F5 - Выход."_s,
    };
}

// Every control of the window, each parent's children in creation order (= stacking order,
// bottom first).
const QList<Control> &layoutTable() {
    // Built on the first call and kept for the process, so every data function and test reads the
    // same rows.
    static const QList<Control> table = {
        {"Bevel1", "Bevel", "Form1", {24, 16, 104, 140}, {}},
        {"Img", "ImageView", "Form1", {32, 24, 88, 124}, {}},
        {"Pan_Time", "QFrame", "Form1", {0, 176, 492, 41}, {}},
        {"Lab_Time", "QLabel", "Pan_Time", {52, 0, 44, 13}, u"11:59 pm"_s},
        {"RSlider_Time", "RxSlider", "Pan_Time", {0, 16, 489, 25}, {}},
        {"Pan_Help", "QFrame", "Form1", {152, 8, 312, 185}, {}},
        {"Lab_Opis", "QLabel", "Pan_Help", {8, 16, 292, 156}, helpLines().join(u'\n')},
        {"Lab_Site", "ClickLabel", "Pan_Help", {64, 4, 160, 17}, u"Lab_Site"_s},
        {"Lab_Post", "ClickLabel", "Pan_Help", {64, 20, 160, 17}, u"Quorvane Studio"_s},
        {"Bev_Ok2", "Bevel", "Pan_Help", {168, 152, 120, 22}, {}},
        {"SBut_Ok2", "SpeedButton", "Pan_Help", {168, 152, 120, 22}, u"OK"_s},
        {"Pan_Opt", "QFrame", "Form1", {152, 224, 312, 201}, {}},
        {"Bev_Ok", "Bevel", "Pan_Opt", {24, 160, 120, 22}, {}},
        {"Bev_Cancel", "Bevel", "Pan_Opt", {168, 160, 120, 22}, {}},
        {"SBut_Ok", "SpeedButton", "Pan_Opt", {24, 160, 120, 22}, u"Принять"_s},
        {"SBut_Cancel", "SpeedButton", "Pan_Opt", {168, 160, 120, 22}, u"Отмена"_s},
        {"CBox_Top", "QCheckBox", "Pan_Opt", {8, 48, 129, 17}, u"Поверх других окон"_s},
        {"CBox_Transp", "QCheckBox", "Pan_Opt", {8, 96, 129, 17}, u"Прозрачность окна"_s},
        {"RSlider_Transp", "RxSlider", "Pan_Opt", {168, 92, 113, 25}, {}},
        {"CBox_Arun", "QCheckBox", "Pan_Opt", {8, 24, 193, 17}, u"Автозагрузка вместе с Windows"_s},
        {"CBox_Panz", "QCheckBox", "Pan_Opt", {8, 72, 185, 17}, u"Убрать кнопку с панели задач"_s},
        {"CBox_Fix", "QCheckBox", "Pan_Opt", {8, 120, 153, 17}, u"Фиксировать положение"_s},
    };
    return table;
}

// A null widget gives "(none)", so a missing parent or focus widget shows up as a readable
// mismatch in QCOMPARE instead of a null dereference.
QString name(const QObject *object) {
    return object ? object->objectName() : u"(none)"_s;
}

} // namespace

class tst_Layout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void form();
    void controls_data();
    void controls();
    void creationOrder_data();
    void creationOrder();
    void topmostUnderPointer_data();
    void topmostUnderPointer();
    void tabOrder();

    void panels_data();
    void panels();
    void bevels_data();
    void bevels();
    void speedButtons_data();
    void speedButtons();
    void checkBoxesUnticked();
    void sliders_data();
    void sliders();

    void labels_data();
    void labels();
    void linkLabels();
    void fontsComeFromTheForm();
    void helpTextLines_data();
    void helpTextLines();
    void helpTextShape();

private:
    // findChild searches all descendants, so a control inside a panel is found by its name alone.
    // It gives null when the name is missing or the control is not a T, and each caller checks
    // that with QVERIFY.
    template <class T = QWidget> T *control(const QString &objectName) const {
        return m_form->findChild<T *>(objectName);
    }

    // Owns the shared form; deleting it also deletes every control, and the pointers in m_ui stay
    // valid only while it lives.
    std::unique_ptr<QWidget> m_form;
    Ui::TForm1 m_ui;
};

// Runs once before the first test, so all tests using m_form see the same widgets and any state an
// earlier test left on them.
void tst_Layout::initTestCase() {
    m_form = std::make_unique<QWidget>();
    m_ui.setupUi(m_form.get());
}

void tst_Layout::form() {
    QCOMPARE(m_form->objectName(), u"Form1"_s);
    // 492 is the width that Pan_Time spans from x 0.
    QCOMPARE(m_form->size(), QSize(492, 433));
    // The title comes from the project's version (TForm1 sets it); a title here would be a second
    // source, shown before the version's and outdated by the next release.
    QCOMPARE(m_form->windowTitle(), QString());
}

void tst_Layout::controls_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    for (const Control &c : layoutTable())
        QTest::addRow("%s", c.name) << QString::fromLatin1(c.className)
                                    << QString::fromLatin1(c.parent) << c.geometry << c.caption;
}

void tst_Layout::controls() {
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    // The row tag is the object name, so the rows need no name column of their own.
    const QString objectName = QLatin1String(QTest::currentDataTag());

    // findChildren rather than findChild, so a name used twice fails the count instead of one of
    // the two being picked silently.
    const QList<QWidget *> found = m_form->findChildren<QWidget *>(objectName);
    QCOMPARE(found.size(), 1);
    const QWidget *w = found.first();
    QCOMPARE(QLatin1String(w->metaObject()->className()), className);
    QCOMPARE(name(w->parentWidget()), parent);
    QCOMPARE(w->geometry(), geometry);
    // Controls without a caption have no "text" property, which reads as an empty string.
    QCOMPARE(w->property("text").toString(), caption);
    // isHidden rather than isVisible: the shared form is never shown, so isVisible would be false
    // for every control.
    QVERIFY(!w->isHidden());
    QVERIFY(w->isEnabled());
}

// Groups the table by parent in the order the parents first appear (Form1, Pan_Time, Pan_Help,
// Pan_Opt), each row listing that parent's children in table order.
void tst_Layout::creationOrder_data() {
    QTest::addColumn<QStringList>("children");
    QStringList parents;
    for (const Control &c : layoutTable()) {
        if (!parents.contains(QLatin1String(c.parent)))
            parents << QLatin1String(c.parent);
    }
    for (const QString &parent : parents) {
        QStringList children;
        for (const Control &c : layoutTable()) {
            if (parent == QLatin1String(c.parent))
                children << QLatin1String(c.name);
        }
        QTest::addRow("%s", qPrintable(parent)) << children;
    }
}

void tst_Layout::creationOrder() {
    QFETCH(QStringList, children);
    const QString parentName = QLatin1String(QTest::currentDataTag());
    // The window itself is not among its own children, so findChild would never return it; it is
    // matched by name first.
    const QWidget *parent = parentName == m_form->objectName() ? m_form.get() : control(parentName);
    QVERIFY(parent);

    // A widget's children list is its stacking order, bottom first.
    QStringList actual;
    for (const QObject *child : parent->children()) {
        // Only widgets count; any other child objects are skipped.
        if (child->isWidgetType())
            actual << child->objectName();
    }
    QCOMPARE(actual, children);
}

// Points are in the parent's coordinates. (76, 86) lies inside both Bevel1 (x 24..127, y 16..155)
// and Img (x 32..119, y 24..147), and Img, created later, is on top. (28, 20) lies only in
// Bevel1's band.
void tst_Layout::topmostUnderPointer_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("expected");

    QTest::addRow("face over its frame") << u"Form1"_s << QPoint(76, 86) << u"Img"_s;
    QTest::addRow("frame band around the face") << u"Form1"_s << QPoint(28, 20) << u"Bevel1"_s;
    QTest::addRow("help panel over time panel") << u"Form1"_s << QPoint(300, 185) << u"Pan_Help"_s;
    // Pan_Help's last row is y 8+185-1 = 192, which in Pan_Time (from y 176) is local row 16, the
    // slider's first row.
    QTest::addRow("help panel over slider's top row")
        << u"Form1"_s << QPoint(300, 192) << u"Pan_Help"_s;
    // x 140 is left of Pan_Help, which starts at 152, so the time panel below shows through.
    QTest::addRow("time panel beside help panel")
        << u"Form1"_s << QPoint(140, 185) << u"Pan_Time"_s;
    QTest::addRow("time text") << u"Pan_Time"_s << QPoint(60, 5) << u"Lab_Time"_s;
    QTest::addRow("time slider") << u"Pan_Time"_s << QPoint(60, 20) << u"RSlider_Time"_s;
    QTest::addRow("web link over help text") << u"Pan_Help"_s << QPoint(100, 18) << u"Lab_Site"_s;
    // y 20 is the last row of Lab_Site (4..20) and the first of Lab_Post (20..36); the
    // later-created Lab_Post wins.
    QTest::addRow("mail link over web link") << u"Pan_Help"_s << QPoint(100, 20) << u"Lab_Post"_s;
    QTest::addRow("mail link over help text") << u"Pan_Help"_s << QPoint(100, 30) << u"Lab_Post"_s;
    QTest::addRow("help text left of links") << u"Pan_Help"_s << QPoint(20, 20) << u"Lab_Opis"_s;
    QTest::addRow("help text right of links") << u"Pan_Help"_s << QPoint(260, 20) << u"Lab_Opis"_s;
    QTest::addRow("OK over its bevel") << u"Pan_Help"_s << QPoint(228, 163) << u"SBut_Ok2"_s;
    QTest::addRow("accept over its bevel") << u"Pan_Opt"_s << QPoint(84, 171) << u"SBut_Ok"_s;
    QTest::addRow("cancel over its bevel") << u"Pan_Opt"_s << QPoint(228, 171) << u"SBut_Cancel"_s;
    // No child covers (250, 30), because CBox_Arun ends at x 200. childAt then gives null,
    // compared as an empty name.
    QTest::addRow("options panel background") << u"Pan_Opt"_s << QPoint(250, 30) << QString();
}

// Where controls overlap, the one under the pointer must be the one the layout puts on top: it
// decides whether a press opens a link, presses a button or moves the window.
void tst_Layout::topmostUnderPointer() {
    QFETCH(QString, parent);
    QFETCH(QPoint, point);
    QFETCH(QString, expected);
    const QWidget *w = parent == m_form->objectName() ? m_form.get() : control(parent);
    QVERIFY(w);
    const QWidget *hit = w->childAt(point);
    QCOMPARE(hit ? hit->objectName() : QString(), expected);
}

void tst_Layout::tabOrder() {
    // Press Tab in the shown window: exactly these controls take the focus, in this order, and
    // after the last one the focus comes back to the first.
    QWidget form;
    Ui::TForm1 ui;
    ui.setupUi(&form);
    form.show();
    // Key presses reach the focus widget only while the window is active; without this wait the
    // Tab presses could go nowhere.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Starts on the last control of the chain, so the first Tab shows where the chain begins.
    ui.CBox_Arun->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), ui.CBox_Arun);

    const QStringList expected = {u"CBox_Top"_s,       u"CBox_Panz"_s, u"CBox_Transp"_s,
                                  u"RSlider_Transp"_s, u"CBox_Fix"_s,  u"RSlider_Time"_s,
                                  u"CBox_Arun"_s};
    QStringList visited;
    // As many presses as expected names, so the last press has to come round to CBox_Arun again,
    // which proves the wrap.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << name(QApplication::focusWidget());
    }
    QCOMPARE(visited, expected);

    // Shift+Tab from CBox_Arun has to step back to RSlider_Time, so the chain also works
    // backwards.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(name(QApplication::focusWidget()), u"RSlider_Time"_s);
}

void tst_Layout::panels_data() {
    QTest::addColumn<QFrame::Shape>("shape");
    QTest::addColumn<QFrame::Shadow>("shadow");
    QTest::addColumn<int>("frameWidth");
    QTest::addRow("Pan_Time") << QFrame::NoFrame << QFrame::Plain << 0;
    QTest::addRow("Pan_Help") << QFrame::Panel << QFrame::Sunken << 1;
    QTest::addRow("Pan_Opt") << QFrame::Panel << QFrame::Sunken << 1;
}

void tst_Layout::panels() {
    QFETCH(QFrame::Shape, shape);
    QFETCH(QFrame::Shadow, shadow);
    QFETCH(int, frameWidth);
    const auto *panel = control<QFrame>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(panel);
    QCOMPARE(panel->frameShape(), shape);
    // The shadow is checked only when there is a frame, since a frameless panel draws none.
    if (shape != QFrame::NoFrame)
        QCOMPARE(panel->frameShadow(), shadow);
    QCOMPARE(panel->frameWidth(), frameWidth);
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    // The panel shows its parent's colour rather than filling a background of its own.
    QVERIFY(!panel->autoFillBackground());
}

void tst_Layout::bevels_data() {
    QTest::addColumn<bool>("raised");
    QTest::addRow("Bevel1") << false;
    QTest::addRow("Bev_Ok") << true;
    QTest::addRow("Bev_Cancel") << true;
    QTest::addRow("Bev_Ok2") << true;
}

void tst_Layout::bevels() {
    QFETCH(bool, raised);
    // Bevel1 frames the face and is sunken; the three bevels behind the buttons are raised.
    const auto *bevel = control<Bevel>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(bevel);
    QCOMPARE(bevel->raised(), raised);
}

void tst_Layout::speedButtons_data() {
    QTest::addColumn<QString>("glyph");
    QTest::addRow("SBut_Ok") << u":/images/glyph_ok.png"_s;
    QTest::addRow("SBut_Cancel") << u":/images/glyph_cancel.png"_s;
    QTest::addRow("SBut_Ok2") << u":/images/glyph_ok.png"_s;
}

void tst_Layout::speedButtons() {
    QFETCH(QString, glyph);
    const auto *button = control<SpeedButton>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(button);
    // Both sides are converted to ARGB32, so that pixels are compared rather than the formats the
    // resource and the button keep.
    const QImage expected = QImage(glyph).convertToFormat(QImage::Format_ARGB32);
    // A null image means that the resource path is wrong, not that the button differs; the message
    // names the path.
    QVERIFY2(!expected.isNull(), qPrintable(glyph));
    QCOMPARE(button->glyph().toImage().convertToFormat(QImage::Format_ARGB32), expected);
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

void tst_Layout::checkBoxesUnticked() {
    for (const Control &c : layoutTable()) {
        // Picks the check boxes out of the table by class name, so a new check box is covered once
        // it has a row.
        if (qstrcmp(c.className, "QCheckBox") != 0)
            continue;
        const auto *box = control<QCheckBox>(QLatin1String(c.name));
        QVERIFY2(box, c.name);
        QVERIFY2(box->checkState() == Qt::Unchecked, c.name);
        // Each failure names the check box, since this one test loops over all of them.
        QVERIFY2(!box->isTristate(), c.name);
    }
}

void tst_Layout::sliders_data() {
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("increment");
    QTest::addColumn<int>("value");
    // RSlider_Time runs over the 720 display values of a half-day, 0 to 719, one per step;
    // RSlider_Transp steps by 5 up to 245 and starts at 20.
    QTest::addRow("RSlider_Time") << 719 << 1 << 0;
    QTest::addRow("RSlider_Transp") << 245 << 5 << 20;
}

void tst_Layout::sliders() {
    QFETCH(int, maxValue);
    QFETCH(int, increment);
    QFETCH(int, value);
    const auto *slider = control<RxSlider>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(slider);
    QCOMPARE(slider->minValue(), 0);
    QCOMPARE(slider->maxValue(), maxValue);
    QCOMPARE(slider->increment(), increment);
    QCOMPARE(slider->value(), value);
    const QImage thumb = QImage(u":/images/thumb_h.png"_s).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!thumb.isNull());
    QCOMPARE(slider->thumbImage().toImage().convertToFormat(QImage::Format_ARGB32), thumb);
    // StrongFocus keeps both sliders in the Tab chain that tabOrder walks.
    QCOMPARE(slider->focusPolicy(), Qt::StrongFocus);
}

void tst_Layout::labels_data() {
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment topCentre = Qt::AlignHCenter | Qt::AlignTop;
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<bool>("wordWrap");
    QTest::addRow("Lab_Time") << topLeft << false;
    // Lab_Opis alone wraps its words; the others stay on one line.
    QTest::addRow("Lab_Opis") << topLeft << true;
    QTest::addRow("Lab_Site") << topCentre << false;
    QTest::addRow("Lab_Post") << topCentre << false;
}

void tst_Layout::labels() {
    QFETCH(Qt::Alignment, alignment);
    QFETCH(bool, wordWrap);
    const auto *label = control<QLabel>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(label);
    QCOMPARE(label->alignment(), alignment);
    QCOMPARE(label->wordWrap(), wordWrap);
    // Labels are opaque: they paint the parent's colour under their text, so a label drawn over
    // another hides what lies beneath.
    QVERIFY(label->autoFillBackground());
    // Captions are shown as written; nothing in them is markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void tst_Layout::linkLabels() {
    // Pure blue, checked for both the Active and the Inactive colour group, so a link keeps its
    // colour when the window loses focus.
    const QColor blue(0x00, 0x00, 0xFF);
    for (const QString &name : {u"Lab_Site"_s, u"Lab_Post"_s}) {
        const auto *label = control<ClickLabel>(name);
        QVERIFY2(label, qPrintable(name));
        QVERIFY2(label->font().underline(), qPrintable(name));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), blue);
        QCOMPARE(label->palette().color(QPalette::Inactive, QPalette::WindowText), blue);
        QCOMPARE(label->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(label->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
}

// The window sets one font on itself in code; the layout must pin no family or size of its own
// anywhere, so every control follows it (the links add only their underline).
void tst_Layout::fontsComeFromTheForm() {
    QWidget form;
    Ui::TForm1 ui;
    ui.setupUi(&form);
    // Set after setupUi, as the window sets it in code. Controls without a font of their own
    // inherit it, and a control with a pinned family or size fails below.
    QFont formFont(u"DejaVu Sans"_s);
    formFont.setPixelSize(11);
    form.setFont(formFont);

    for (const Control &c : layoutTable()) {
        const auto *w = form.findChild<QWidget *>(QLatin1String(c.name));
        QVERIFY2(w, c.name);
        QVERIFY2(w->font().family() == formFont.family(), c.name);
        QVERIFY2(w->font().pixelSize() == 11, c.name);
        // ClickLabel is the only class whose font may differ from the form's, and only by its
        // underline.
        const bool link = qobject_cast<const ClickLabel *>(w) != nullptr;
        QVERIFY2(w->font().underline() == link, c.name);
    }
}

void tst_Layout::helpTextLines_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("line");
    const QStringList lines = helpLines();
    // Tags count from 1, as the lines are numbered in helpTextShape's comments.
    for (int i = 0; i < lines.size(); ++i)
        QTest::addRow("line %d", i + 1) << i << lines.at(i);
}

void tst_Layout::helpTextLines() {
    QFETCH(int, index);
    QFETCH(QString, line);
    const QStringList actual = m_ui.Lab_Opis->text().split(u'\n');
    // Checked before at(), so a text with fewer lines fails here instead of indexing out of range.
    QVERIFY(index < actual.size());
    QCOMPARE(actual.at(index), line);
}

void tst_Layout::helpTextShape() {
    const QString text = m_ui.Lab_Opis->text();
    // The lines are joined with LF alone; a CR would show as stray line breaks or characters.
    QVERIFY(!text.contains(u'\r'));
    QVERIFY(!text.endsWith(u'\n'));
    const QStringList lines = text.split(u'\n');
    // Nine lines, matching helpLines, with no trailing empty one.
    QCOMPARE(lines.size(), 9);

    // First line: place name at the left, date at the right, 65 blanks between them.
    QVERIFY(lines[0].startsWith(u"Томск"_s + QString(65, u' ') + u"Д"_s));
    QVERIFY(lines[1].isEmpty());
    // Lines 3 to 6 are indented by exactly three blanks; 7 to 9 start at the margin.
    for (int i = 2; i <= 5; ++i) {
        QVERIFY2(lines[i].startsWith(u"   "_s), qPrintable(lines[i]));
        // at(3) is the first character after the three blanks, and it must not be a fourth blank.
        QVERIFY2(!lines[i].at(3).isSpace(), qPrintable(lines[i]));
    }
    // The three hotkey lines start at the margin.
    for (int i = 6; i <= 8; ++i)
        QVERIFY2(!lines[i].at(0).isSpace(), qPrintable(lines[i]));
}

// QTEST_MAIN creates the application object that the widgets and the shown window need.
QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
