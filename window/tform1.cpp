#include "tform1.h"

#include "draghandles.h"
#include "version.h"

#include <QAction>
#include <QTimer>

#include <utility>

TForm1::TForm1(FormEnvironment environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(std::move(environment)) {
    setupUi(this);
    // The layout holds no title: the one source of the version is the project's.
    setWindowTitle(applicationTitle());
    setFonts();
    createMenu();

    // Started by FormCreate, which also starts it again after the help view's pause.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    setAccessibleName(applicationTitle());
    Img->setAccessibleDescription(
        QStringLiteral("Часы в виде сетки. Красные клетки верхнего ряда — часы (от 0 до 11), "
                       "красные большие блоки среднего и нижнего рядов — десятки минут "
                       "(от 0 до 5), красные клетки в правом нижнем блоке — минуты (от 0 до 9)."));

    // A press moves the window from its bare background, the face, the help panel with its text
    // and the options panel's background; FormMouseDown decides by the button and the fix box.
    new DragHandles(*this, {this, Img, Pan_Help, Lab_Opis, Pan_Opt},
                    [this](QWidget *handle, Qt::MouseButton button, QPointF globalPos) {
                        guarded([=, this] { FormMouseDown(handle, button, globalPos); });
                    });

    wireHandlers();
    connect(m_environment.screens.get(), &ScreenLayout::changed, this,
            [this] { guarded([this] { keepReachable(); }); });

    guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

QString TForm1::applicationTitle() {
    return QString::fromUtf8(Version::ApplicationTitle);
}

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
