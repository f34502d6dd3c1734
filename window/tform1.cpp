#include "tform1.h"

#include "errordisplay.h"
#include "formseams.h"
#include "windowmanagerhints.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Connects signal to handler so that the handler runs through the error display.
template <typename Sender, typename Signal, typename Handler>
void wire(QWidget *form, Sender *sender, Signal signal, Handler handler) {
    QObject::connect(sender, signal, form, [form, handler] { ErrorDisplay::guard(form, handler); });
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent) {
    setupUi(this);
    setFonts();
    createMenu();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    m_pendingOuterExpiry = new QTimer(this);
    m_pendingOuterExpiry->setSingleShot(true);
    m_pendingOuterExpiry->setInterval(2000);
    connect(m_pendingOuterExpiry, &QTimer::timeout, this,
            [this] { m_pendingOuterPosition.reset(); });

    const FormSeams &seams = formSeams();
    m_hints = seams.createHints ? seams.createHints() : WindowManagerHints::create();

    setAccessibleName(QGuiApplication::applicationDisplayName());
    Img->setAccessibleDescription(
        QStringLiteral("Часы в виде сетки. Красные клетки верхнего ряда — часы (от 0 до 11), "
                       "красные большие блоки среднего и нижнего рядов — десятки минут "
                       "(от 0 до 5), красные клетки в правом нижнем блоке — минуты (от 0 до 9)."));

    for (QWidget *handle : {static_cast<QWidget *>(this), static_cast<QWidget *>(Img),
                            static_cast<QWidget *>(Pan_Help), static_cast<QWidget *>(Lab_Opis),
                            static_cast<QWidget *>(Pan_Opt)})
        handle->installEventFilter(this);

    wireHandlers();
    Timer1->start();

    ErrorDisplay::guard(this, [this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::setFonts() {
    // The layout was drawn for "MS Sans Serif" at 11 pixels, which Linux does not have. Liberation
    // Sans (Arial's widths) comes closest; DejaVu Sans, wider, is on nearly every desktop.
    const QString family = QStringLiteral("MS Sans Serif");
    if (QFont::substitutes(family).isEmpty())
        QFont::insertSubstitutions(
            family, {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont font(family);
    font.setPixelSize(11);
    setFont(font);

    QFont linkFont = font;
    linkFont.setUnderline(true);
    for (QLabel *link : {static_cast<QLabel *>(Lab_Site), static_cast<QLabel *>(Lab_Post)}) {
        link->setFont(linkFont);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
        link->setPalette(palette);
    }
}

void TForm1::createMenu() {
    ImgList = {QIcon(QStringLiteral(":/images/menu_settings.png")),
               QIcon(QStringLiteral(":/images/menu_help.png")),
               QIcon(QStringLiteral(":/images/menu_exit.png"))};

    PopMenu = new QMenu(this);
    PopMenu->setObjectName(QStringLiteral("PopMenu"));
    const auto addItem = [this](const char *name, const QString &caption, Qt::Key key,
                                const QIcon &icon) {
        QAction *item = PopMenu->addAction(icon, caption);
        item->setObjectName(QLatin1String(name));
        item->setShortcut(QKeySequence(key));
        item->setShortcutContext(Qt::WindowShortcut);
        item->setShortcutVisibleInContextMenu(true);
        return item;
    };
    N_Opt = addItem("N_Opt", QStringLiteral("Настройки"), Qt::Key_F4, ImgList[0]);
    N_Help = addItem("N_Help", QStringLiteral("Помощь"), Qt::Key_F1, ImgList[1]);
    N_Sep1 = PopMenu->addSeparator();
    N_Sep1->setObjectName(QStringLiteral("N_Sep1"));
    N_Close = addItem("N_Close", QStringLiteral("Выход"), Qt::Key_F5, ImgList[2]);
    setMenuAttached(true);
}

void TForm1::wireHandlers() {
    wire(this, Timer1, &QTimer::timeout, [this] { Timer1Timer(); });
    wire(this, RSlider_Time, &RxSlider::changed, [this] { RSlider_TimeChange(); });
    wire(this, RSlider_Transp, &RxSlider::changed, [this] { RSlider_TranspChange(); });
    wire(this, CBox_Transp, &QCheckBox::toggled, [this] { CBox_TranspClick(); });
    wire(this, Lab_Site, &ClickLabel::clicked, [this] { Lab_SiteClick(); });
    wire(this, Lab_Post, &ClickLabel::clicked, [this] { Lab_PostClick(); });
    wire(this, SBut_Ok, &SpeedButton::clicked, [this] { SBut_OkClick(); });
    wire(this, SBut_Cancel, &SpeedButton::clicked, [this] { SBut_CancelClick(); });
    wire(this, SBut_Ok2, &SpeedButton::clicked, [this] { SBut_CancelClick(); });
    wire(this, N_Opt, &QAction::triggered, [this] { N_OptHelpClick(N_Opt); });
    wire(this, N_Help, &QAction::triggered, [this] { N_OptHelpClick(N_Help); });
    wire(this, N_Close, &QAction::triggered, [this] { N_CloseClick(); });
}

// Presses reach the drag handles in two ways: aimed at them, or passed up from a child that
// ignored the press (a check box outside its box, a disabled slider, a label). Deciding from the
// control under the pointer keeps the two apart.
bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress && isDragHandle(watched)) {
        auto *press = static_cast<QMouseEvent *>(event);
        auto *handle = static_cast<QWidget *>(watched);
        if (pressTarget(handle->mapTo(this, press->position().toPoint())) == handle) {
            const Qt::MouseButton button = press->button();
            const QPointF globalPos = press->globalPosition();
            ErrorDisplay::guard(this, [this, handle, button, globalPos] {
                FormMouseDown(handle, button, globalPos);
            });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *TForm1::pressTarget(QPoint pos) const {
    QWidget *target = childAt(pos);
    if (!target)
        return const_cast<TForm1 *>(this);
    // A disabled control passes the press on to its parent.
    while (!target->isEnabled() && target != this)
        target = target->parentWidget();
    return target;
}

bool TForm1::isDragHandle(const QObject *object) const {
    return object == this || object == Img || object == Pan_Help || object == Lab_Opis ||
           object == Pan_Opt;
}
