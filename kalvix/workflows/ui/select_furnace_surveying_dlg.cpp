/*
 * Offers two tiles in a dialog and ends it with the command id of the one clicked. The constructor
 * creates the controls and a default title measure; OnInitDialog then fills in what depends on the
 * running program: icon, version text and caption. The title is no widget: paintEvent draws it at
 * the height FitTitle finds through m_measure. That height is kept once found, so a measure given
 * to SetTitleMeasure counts only until the first successful fit.
 */
#include "kalvix/workflows/ui/select_furnace_surveying_dlg.h"

#include "kalvix/controls/ui/hover_choice.h"
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/program_icon.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>

namespace select_furnace_surveying {
namespace {

constexpr int kFurnaceTitleLargest = 36;
// The fitting loop tests this bound after measuring, so a failure at 10 still leads to one more
// try at 8, the smallest height it can return.
constexpr int kFurnaceTitleSmallest = 10;
const char* const kFurnaceTitleFirstLine = "Vantrel Zentrio";
const char* const kFurnaceTitleSecondLine = "Veradaz Iduredaru";

constexpr unsigned kFurnaceTitleFace = 510;

// The title's face is the resource library's; the dialog's own without it.
QFont FurnaceTitleFont(const QFont& base, int height)
{
    QFont font(base);
    const std::string face = LoadStringText(kFurnaceTitleFace);
    if (!face.empty())
        font.setFamily(QString::fromStdString(face));
    font.setBold(true);
    // Set in pixels, so a height found while measuring gives the same font again when paintEvent
    // draws.
    font.setPixelSize(height);
    return font;
}

} // namespace
} // namespace select_furnace_surveying

int FitFurnaceSurveyingTitle(const FurnaceTitleMeasure& measure)
{
    using namespace select_furnace_surveying;
    if (!measure)
        return 0;
    for (int height = kFurnaceTitleLargest;; height -= 2) {
        const std::pair<int, int> sizes = measure(height);
        // Whole-number form of text <= 1.5 * line. With a line of 20, a text of 30 passes (60 <=
        // 60); one wrapped to two lines, 40, fails (80 > 60) and the next smaller height is tried.
        if (sizes.second * 2 <= sizes.first * 3)
            return height;
        if (height < kFurnaceTitleSmallest)
            return 0;
    }
}

CSelectFurnaceSurveyingDlg::CSelectFurnaceSurveyingDlg(QWidget* parent) : CDialog(IDD, parent)
{
    resize(560, 360);
    auto* titleArea = new QWidget(this);
    titleArea->setGeometry(0, 0, 560, 90);
    // The strip lets mouse events through; it marks the area that paintEvent fills white.
    titleArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddControl(titleArea, IDC_TITLE_AREA);
    const QString face = font().family();
    m_pSurveying = CreateHoverChoice(this, CRect(40, 110, 520, 180), {IDC_FURNACE_SURVEYING, 3346, 1530, 1590}, face);
    m_pOther = CreateHoverChoice(this, CRect(40, 200, 520, 270), {IDC_OTHER_MODE, 3123, 741, 743}, face);
    for (CHoverControl* tile : {m_pSurveying, m_pOther})
        connect(tile, &CHoverControl::CommandPosted, this, &CSelectFurnaceSurveyingDlg::OnChoice);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(440, 300, 80, 26);
    AddControl(cancel, IDCANCEL);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    m_pVersion = new QLabel(this);
    m_pVersion->setGeometry(40, 300, 300, 26);
    AddControl(m_pVersion, IDC_VERSION);
    // The title is measured in the dialog's own font, as wide as the tiles.
    m_measure = [this](int height) {
        // The font comes from the same function as in paintEvent, so the measured height holds for
        // what is drawn. The second title line is wrapped at the tile's width: when too wide it
        // breaks into two lines and fails the one-and-a-half-line test. The fallback of 480 is the
        // width of the tile rectangles, 520 - 40.
        const QFontMetrics metrics(select_furnace_surveying::FurnaceTitleFont(font(), height));
        const int width = m_pSurveying != nullptr ? m_pSurveying->width() : 480;
        const QRect line = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, QStringLiteral("A"));
        const QRect text = metrics.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap,
                                                QString::fromLatin1(select_furnace_surveying::kFurnaceTitleSecondLine));
        return std::make_pair(line.height(), text.height());
    };
}

CSelectFurnaceSurveyingDlg::~CSelectFurnaceSurveyingDlg() = default;

BOOL CSelectFurnaceSurveyingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    setWindowIcon(kalvix::ui::ProgramIcon());
    const IAppServices* services = GetAppServices();
    m_pVersion->setText(
        QString::fromStdString(ProgramVersionText(services != nullptr ? services->GetUnitsFormatter() : nullptr)));
    if (QWidget* cancel = GetDlgItem(IDCANCEL))
        m_pVersion->move(m_pVersion->x(), cancel->geometry().center().y() - m_pVersion->height() / 2);
    // The main window's caption; the dialog stands on the desktop, so the
    // main window is looked for among the top-level windows.
    QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    // The loop finds something only when there is no parent window; the first QMainWindow then
    // wins. With none at all the dialog keeps its own caption.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (main == nullptr && top != this && qobject_cast<QMainWindow*>(top) != nullptr)
            main = top;
    if (main != nullptr)
        setWindowTitle(main->windowTitle());
    return TRUE;
}

CHoverControl* CSelectFurnaceSurveyingDlg::GetTile(int commandId) const
{
    return commandId == IDC_FURNACE_SURVEYING ? m_pSurveying : commandId == IDC_OTHER_MODE ? m_pOther : nullptr;
}

void CSelectFurnaceSurveyingDlg::OnChoice(int commandId)
{
    // An id that belongs to neither tile ends the dialog as a cancel.
    EndDialog(commandId == IDC_FURNACE_SURVEYING || commandId == IDC_OTHER_MODE ? commandId : IDCANCEL);
}

int CSelectFurnaceSurveyingDlg::FitTitle()
{
    // Zero stands for not fitted yet, so a failed fit is run and counted again at the next paint,
    // while a found height stops both.
    if (m_titleHeight == 0) {
        ++m_fittings;
        m_titleHeight = FitFurnaceSurveyingTitle(m_measure);
    }
    return m_titleHeight;
}

void CSelectFurnaceSurveyingDlg::paintEvent(QPaintEvent* event)
{
    using namespace select_furnace_surveying;
    CDialog::paintEvent(event);
    QPainter painter(this);
    if (QWidget* area = GetDlgItem(IDC_TITLE_AREA))
        painter.fillRect(area->geometry(), Qt::white);
    const int height = FitTitle();
    if (height == 0 || m_pSurveying == nullptr)
        return;
    painter.setFont(FurnaceTitleFont(font(), height));
    const QFontMetrics metrics(painter.font());
    const QWidget* area = GetDlgItem(IDC_TITLE_AREA);
    // The two lines meet halfway between the top of the area and the top of the tiles. With the
    // area at 0 and the tiles at 110 the middle is 55: the first line ends there and the second
    // begins there.
    const int middle = area != nullptr ? (area->y() + m_pSurveying->y()) / 2 : m_pSurveying->y() / 2;
    const int line = metrics.height();
    const QRect first(m_pSurveying->x(), middle - line, m_pSurveying->width(), line);
    painter.drawText(first, Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(kFurnaceTitleFirstLine));
    painter.drawText(first.translated(0, line), Qt::AlignCenter | Qt::TextSingleLine,
                     QString::fromLatin1(kFurnaceTitleSecondLine));
}
