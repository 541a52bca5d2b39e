/*
 * Shows a window of language buttons and turns the clicked one into the process exit code.
 * CLauncherApp::InitInstance builds the frame, the frame builds the view, and the view creates its
 * buttons from the settings file. A click travels back as the LanguageChosen signal to a handler
 * in the app, which stores the exit code and the test mode flag and closes the frame. ExitInstance
 * combines those two stored values, so it is meaningful only after the window has closed. Button
 * ids, language codes and exit codes are tied together by one shared index.
 */
#include "install/launcher/launcher.h"

#include "platform/ui/message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStyleOptionButton>

#include <cmath>

namespace {

// The position in this table plus kFirstLanguage is the button id, and kExitCodes uses the same
// position, so both tables need kLanguages entries in the same order. RU at position 12 has id 145
// and exit code 112.
constexpr const char* kCodes[] = {"EN", "FR", "DE", "IT", "ES", "PT", "JA", "ZH",
                                  "KO", "CS", "SK", "ZT", "RU", "PL", "HU", "VN"};
// The exit code of each language; Hungarian has none.
constexpr int kExitCodes[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, -1, 114};
constexpr const char* kHeaderText = "Vantrel Zentrio Software";
constexpr const char* kTooSmall =
    "This system does not meet the minimum requirements with regard to screen resolution.\n\nVantrel Zentrio "
    "requires a minimum screen resolution of 800x600.\n\nThis installation will now be abandoned.\n";
constexpr const char* kTooFewColours =
    "This system does not meet the minimum requirements with regard to screen resolution.\n\nVantrel Zentrio "
    "requires a minimum of 256 screen colours.\n\nThis installation will now be abandoned.\n\n";
// The caption of both refusals: the installer's own title says nothing of why.
constexpr const char* kRefusalCaption = "System Configuration Problem";

// Pitches are the distances between cells. The offsets and right and bottom are measured from a
// cell's own corner, so the default button spans 209 by 125 pixels.
struct SGrid {
    int left = 0, top = CChildView::kHeaderHeight, columnPitch = 262, rowPitch = 156;
    int right = 235, bottom = 140, offsetX = 26, offsetY = 15;
};

SGrid GridFor(const QSize& client)
{
    SGrid grid;
    // Below full size everything scales with the client area, in whole pixels. A client of 640 by
    // 480 gives pitches of 160 and 102, and a button from (3, 5) to (158, 93) within its cell.
    if (client.width() < 800 || client.height() < 600) {
        grid.columnPitch = (client.width() - grid.left) / 4;
        grid.rowPitch = (client.height() - grid.top) / 4;
        grid.right = grid.columnPitch * 99 / 100;
        grid.bottom = grid.rowPitch * 92 / 100;
        grid.offsetX = grid.columnPitch / 50;
        grid.offsetY = grid.rowPitch * 5 / 100;
    }
    return grid;
}

// A language's picture: its code on a band of colours.
QPixmap LanguagePicture(int index, const QString& code)
{
    QPixmap picture(167, 89);
    // Steps of 47 degrees around the colour circle give each of the 16 indexes its own hue; index
    // 8 wraps from 376 to 16.
    const QColor colour = QColor::fromHsv((index * 47) % 360, 140, 210);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 60, 167, 29), colour.darker(130));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 167, 60), Qt::AlignCenter, code);
    return picture;
}

}  // namespace

// ---------------------------------------------------------------- button

CSXButton::CSXButton(int languageId, const QString& code, QWidget* parent)
    : QPushButton(parent), m_languageId(languageId),
      m_picture(LanguagePicture(languageId - CChildView::kFirstLanguage, code))
{
    // The button shows a picture and has no text, so the code is what accessibility tools can
    // announce.
    setObjectName(code);
    setAccessibleName(code);
}

void CSXButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton frame;
    frame.initFrom(this);
    // initFrom does not know about the button being held down, so the sunken state is added by
    // hand.
    if (isDown())
        frame.state |= QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_PushButtonBevel, &frame, &painter, this);
    const QPixmap shown = isEnabled() ? m_picture
                                      : style()->generatedIconPixmap(QIcon::Disabled, m_picture, &frame);
    // Moving the picture one pixel right and down makes it follow the pressed frame.
    const int shift = isDown() ? 1 : 0;
    painter.drawPixmap((width() - shown.width()) / 2 + shift, (height() - shown.height()) / 2 + shift, shown);
    if (isEnabled() && hasFocus()) {
        // The focus frame sits 3 pixels inside the edge, or less on a tiny button: a shorter side
        // of 8 gives 2.
        const int inset = std::min(3, std::min(width(), height()) / 4);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(inset, inset, -inset, -inset);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// ------------------------------------------------------------------ view

CChildView::CChildView(const QString& setupIni, QWidget* parent) : QWidget(parent)
{
    QSettings settings(setupIni, QSettings::IniFormat);
    for (int i = 0; i < kLanguages; ++i) {
        const QString code = QString::fromLatin1(kCodes[i]);
        // A missing or non-numeric entry reads as 0 and creates no button. A value of 1 shows the
        // button disabled, and 2 or more enables it.
        const int value = settings.value(QStringLiteral("buttons/") + code, 0).toInt();
        if (value <= 0)
            continue;
        // The view owns the button as its parent; m_buttons merely points to it.
        auto* button = new CSXButton(kFirstLanguage + i, code, this);
        button->setEnabled(value > 1);
        // The id is captured because languages without a button leave no gap, so a button's cell
        // does not tell its language.
        connect(button, &QPushButton::clicked, this, [this, id = kFirstLanguage + i] { emit LanguageChosen(id); });
        m_buttons.push_back(button);
    }
    // The view does not have its final size yet; resizeEvent places the buttons again once the
    // frame has sized it.
    Layout();
}

void CChildView::Layout()
{
    const SGrid grid = GridFor(size());
    for (size_t cell = 0; cell < m_buttons.size(); ++cell) {
        // Cells fill rows of four. With the default grid, cell 5 is in the second column and
        // second row, its corner at (262, 226) and its button starting at (288, 241).
        const int x = grid.left + static_cast<int>(cell % 4) * grid.columnPitch;
        const int y = grid.top + static_cast<int>(cell / 4) * grid.rowPitch;
        // A QRect made from two points includes both corners, hence the -1 on the right and
        // bottom.
        m_buttons[cell]->setGeometry(QRect(QPoint(x + grid.offsetX, y + grid.offsetY),
                                           QPoint(x + grid.right - 1, y + grid.bottom - 1)));
    }
}

void CChildView::resizeEvent(QResizeEvent*)
{
    Layout();
}

int CChildView::HeaderFontHeight(int bandWidth, const QString& text)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    int height = 56;
    for (;; height -= 2) {
        font.setPixelSize(height);
        const QSize measured = QFontMetrics(font).size(Qt::TextSingleLine, text);
        // The text must be strictly smaller than the band in both directions. The second condition
        // ends the search at 8 even if the text still does not fit, so the pixel size stays
        // positive.
        if ((measured.width() < bandWidth && measured.height() < kHeaderHeight) || height < 10)
            break;
    }
    return height;
}

void CChildView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The header: 35 stripes from orange to nearly white.
    for (int stripe = 0; stripe < 35; ++stripe) {
        const double t = stripe / 35.0;
        const QColor colour(255, std::min(255, 197 + static_cast<int>(t * 58 * 0.95)),
                            std::min(255, 26 + static_cast<int>(t * 229 * 0.95)));
        painter.fillRect(QRect(0, stripe * 2, width(), 2), colour);
    }
    // A window narrower than the margin gives an empty band instead of a negative width.
    const QRect band(20, 0, std::max(0, width() - 20), kHeaderHeight);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // The family and weight must match those in HeaderFontHeight, or the height found there would
    // not suit this text.
    font.setPixelSize(HeaderFontHeight(band.width(), QString::fromLatin1(kHeaderText)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromLatin1(kHeaderText));
}

void CChildView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->pos();
    // The hot area lies within the header band, in the view's own coordinates.
    if ((event->modifiers() & Qt::ControlModifier) && at.x() >= 23 && at.x() <= 202 && at.y() >= 1 && at.y() <= 69) {
        // Set before the signal, so that a receiver asking IsTestMode already gets true.
        m_testMode = true;
        emit TestModeEnabled();
    }
    QWidget::mouseDoubleClickEvent(event);
}

// ----------------------------------------------------------------- frame

CLauncherFrame::CLauncherFrame(const QString& setupIni, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_view(new CChildView(setupIni, this))
{
    setWindowTitle(QStringLiteral("Vantrel Zentrio Install"));
    setFixedSize(800, 600);
    // Must follow setFixedSize, because rect() is then 800 by 600.
    m_view->setGeometry(rect());
    connect(m_view, &CChildView::TestModeEnabled, this, [this] { setWindowTitle(QStringLiteral("Test Mode Enabled")); });
}

// ------------------------------------------------------------------- app

CLauncherApp::CLauncherApp(QString programFolder, DisplayProbe display)
    : m_folder(std::move(programFolder)), m_display(std::move(display))
{
    // An empty probe is replaced here, so InitInstance can call m_display without a test.
    if (!m_display)
        m_display = [] {
            QScreen* screen = QGuiApplication::primaryScreen();
            // Without a primary screen the size is invalid and the depth 0, which InitInstance
            // refuses as too small.
            return SDisplay{screen != nullptr ? screen->size() : QSize(), screen != nullptr ? screen->depth() : 0};
        };
}

int CLauncherApp::ExitCodeOf(int languageId)
{
    const int index = languageId - CChildView::kFirstLanguage;
    // The range test has to come first, as it guards the table access. Id 133 gives 100, while id
    // 147, Hungarian, gives kNoLanguage.
    if (index < 0 || index >= CChildView::kLanguages || kExitCodes[index] < 0)
        return kNoLanguage;
    return kExitCodes[index];
}


bool CLauncherApp::InitInstance()
{
    // The name is appended directly, so the folder must end with a separator. The frame is built
    // before the display is checked and stays hidden if that check fails.
    m_frame = std::make_unique<CLauncherFrame>(m_folder + QStringLiteral("Setup.ini"));
    CChildView* view = m_frame->View();
    QObject::connect(view, &CChildView::LanguageChosen, m_frame.get(), [this, view](int id) {
        const int code = ExitCodeOf(id);
        // A language without an exit code leaves the stored result alone, but the window still
        // closes.
        if (code != kNoLanguage)
            m_result = code;
        // Test mode is taken over only at this moment; closing the window without choosing a
        // language leaves it off.
        m_testMode = view->IsTestMode();
        m_frame->close();
    });
    const SDisplay display = m_display();
    // Eight bits per pixel are the 256 colours named in the refusal text.
    if (display.size.width() >= 800 && display.size.height() >= 600 && display.colourBits >= 8) {
        if (display.size == QSize(800, 600))
            m_frame->showMaximized();
        else
            m_frame->show();
        return true;
    }
    kalvix::ui::SMessageBoxRequest refusal;
    // When both size and colours fall short, the message about the size is the one shown.
    refusal.text = display.size.width() < 800 || display.size.height() < 600 ? kTooSmall : kTooFewColours;
    refusal.caption = kRefusalCaption;
    refusal.type = MB_OK | MB_ICONERROR;
    kalvix::ui::ShowMessageBoxRequest(refusal);
    return false;
}

int CLauncherApp::ExitInstance() const
{
    // German gives 102, or 230 in test mode. Without a language the sum starts from 0 instead of
    // 115, so test mode alone yields 128.
    return (m_result == kNoLanguage ? 0 : m_result) + (m_testMode ? 128 : 0);
}
