#include "tform1.h"

#include "pngpictures.h"
#include "version.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

TForm1::TForm1(FormEnvironment environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(std::move(environment)) {
    setupUi(this);
    // The layout holds no title: the one source of the version is the project's.
    setWindowTitle(QString::fromUtf8(Version::ApplicationTitle));
    setFonts();
    createMenu();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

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

    guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::guarded(const std::function<void()> &handler) {
    ErrorDisplay::guard(
        this, m_unattended ? m_environment.reportUnattended : m_environment.presentError, handler);
}

void TForm1::setFonts() {
#ifdef Q_OS_WIN
    // The layout was drawn for "MS Sans Serif" at 11 pixels, a bitmap font of one code page on
    // Windows. Tahoma, which Windows' own dialogs took in its place, has its metrics and the
    // Cyrillic letters of the texts on every Windows since 2000.
    const QString family = QStringLiteral("Tahoma");
    if (QFont::substitutes(family).isEmpty())
        QFont::insertSubstitutions(family, {QStringLiteral("Microsoft Sans Serif")});
#else
    // The layout was drawn for "MS Sans Serif" at 11 pixels, which Linux does not have. Liberation
    // Sans (Arial's widths) comes closest; DejaVu Sans, wider, is on nearly every desktop.
    const QString family = QStringLiteral("MS Sans Serif");
    if (QFont::substitutes(family).isEmpty())
        QFont::insertSubstitutions(
            family, {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
#endif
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
    ImgList = {pngIcon({QStringLiteral(":/images/menu_settings.png")}),
               pngIcon({QStringLiteral(":/images/menu_help.png")}),
               pngIcon({QStringLiteral(":/images/menu_exit.png")})};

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
    // Every handler runs through the error display.
    const auto wire = [this](auto *sender, auto signal, std::function<void()> handler) {
        connect(sender, signal, this, [this, handler] { guarded(handler); });
    };
    wire(Timer1, &QTimer::timeout, [this] { Timer1Timer(); });
    wire(RSlider_Time, &RxSlider::changed, [this] { RSlider_TimeChange(); });
    wire(RSlider_Transp, &RxSlider::changed, [this] { RSlider_TranspChange(); });
    wire(CBox_Transp, &QCheckBox::toggled, [this] { CBox_TranspClick(); });
    wire(Lab_Site, &ClickLabel::clicked, [this] { Lab_SiteClick(); });
    wire(Lab_Post, &ClickLabel::clicked, [this] { Lab_PostClick(); });
    wire(SBut_Ok, &SpeedButton::clicked, [this] { SBut_OkClick(); });
    wire(SBut_Cancel, &SpeedButton::clicked, [this] { SBut_CancelClick(); });
    wire(SBut_Ok2, &SpeedButton::clicked, [this] { SBut_CancelClick(); });
    wire(N_Opt, &QAction::triggered, [this] { N_OptHelpClick(N_Opt); });
    wire(N_Help, &QAction::triggered, [this] { N_OptHelpClick(N_Help); });
    wire(N_Close, &QAction::triggered, [this] { N_CloseClick(); });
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
            guarded(
                [this, handle, button, globalPos] { FormMouseDown(handle, button, globalPos); });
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
