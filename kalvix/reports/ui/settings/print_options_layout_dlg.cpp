/*
 * Builds a settings page whose fields depend on three flags (title, view data, trend) and a
 * template id, then moves values between those fields and a CPrintOptions that the page points to
 * but does not own. BuildControls runs from the constructors, OnInitDialog picks the display unit,
 * the slider range and the lock, and DoDataExchange loads or saves. BuildControls and
 * DoDataExchange test matching flags, so a field added to one needs the same condition in the
 * other. One table of margin ids drives the building, the exchange and the arrow buttons.
 */
#include "kalvix/reports/ui/settings/print_options_layout_dlg.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/reports/print_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr UINT kLayoutMarginRangeMessage = 33114;
constexpr UINT kLayoutScaleFormat = 144;
// The limit checked when the page is saved. The centimetre and inch limits below restate it for
// the arrows: 100 mm is 10 cm, or 3.937 inches, rounded to 3.94.
constexpr double kLayoutMaxMarginMm = 100.0;
// Counted in the display unit, so one click is 1 mm on a centimetre page and 2.54 mm on an inch
// page.
constexpr double kLayoutMarginStep = 0.1;
constexpr double kLayoutMaxMarginCm = 10.0;
constexpr double kLayoutMaxMarginInches = 3.94;

struct SLayoutMargin
{
    int edit;
    int spin;
    int unit;
    const char* label;
};

// The saving code reads into an array of four and pairs it with this table by index, so a fifth
// margin needs that array and its loops enlarged too.
constexpr SLayoutMargin kLayoutMargins[] = {
    {CPrintOptionsLayoutDlg::kMarginTopEdit, CPrintOptionsLayoutDlg::kMarginTopSpin,
     CPrintOptionsLayoutDlg::kMarginTopUnit, "Top margin"},
    {CPrintOptionsLayoutDlg::kMarginLeftEdit, CPrintOptionsLayoutDlg::kMarginLeftSpin,
     CPrintOptionsLayoutDlg::kMarginLeftUnit, "Left margin"},
    {CPrintOptionsLayoutDlg::kMarginRightEdit, CPrintOptionsLayoutDlg::kMarginRightSpin,
     CPrintOptionsLayoutDlg::kMarginRightUnit, "Right margin"},
    {CPrintOptionsLayoutDlg::kMarginBottomEdit, CPrintOptionsLayoutDlg::kMarginBottomSpin,
     CPrintOptionsLayoutDlg::kMarginBottomUnit, "Bottom margin"},
};

// Maps an edit id from the table to the field it edits. An id that is not the top, left or right
// edit lands on the bottom margin, so pass ids from the table.
CMillimeters* LayoutMarginOf(CPrintOptions& options, int edit)
{
    switch (edit)
    {
    case CPrintOptionsLayoutDlg::kMarginTopEdit: return &options.MarginTop;
    case CPrintOptionsLayoutDlg::kMarginLeftEdit: return &options.MarginLeft;
    case CPrintOptionsLayoutDlg::kMarginRightEdit: return &options.MarginRight;
    default: return &options.MarginBottom;
    }
}

CString LayoutText(const std::string& s)
{
    return CString(s.c_str());
}

} // namespace

CPrintOptionsLayoutDlg::CPrintOptionsLayoutDlg(CPrintOptions* options, UINT templateId, bool noViewData,
                                               bool noTitle, CUnitsFormatter* formatter)
    : CPropertyPage(templateId), m_options(options), m_formatter(formatter), m_template(templateId),
      m_noViewData(noViewData), m_noTitle(noTitle)
{
    BuildControls();
}

// Forcing noViewData to true also keeps the probe memo check off the page. Its id, 1822, is the
// same number as the statistics check of the trend page.
CPrintOptionsLayoutDlg::CPrintOptionsLayoutDlg(CPrintOptions* options, UINT templateId, bool noTitle,
                                               CUnitsFormatter* formatter, bool trend)
    : CPropertyPage(templateId), m_options(options), m_formatter(formatter), m_template(templateId),
      m_noViewData(true), m_noTitle(noTitle), m_trend(trend)
{
    BuildControls();
}

// The brazing flag decides two things at once: the template and, passed on as noTitle, whether
// title and footer are left out.
CPrintOptionsLayoutSPCDlg::CPrintOptionsLayoutSPCDlg(CPrintOptions* options, bool brazing, CUnitsFormatter* formatter)
    : CPrintOptionsLayoutDlg(options, brazing ? kBrazingTrendTemplate : kTrendTemplate, brazing, formatter, true)
{
}

void CPrintOptionsLayoutDlg::BuildControls()
{
    SetCaption("Layout");
    auto* form = new QFormLayout(this);
    if (!m_noTitle)
        form->addRow(QStringLiteral("Report title"), AddControl(new QLineEdit, kTitleEdit));
    if (!m_noViewData)
    {
        form->addRow(QStringLiteral("View data: every n-th reading"), AddControl(new QLineEdit, kViewDataEdit));
        form->addRow(AddControl(new QCheckBox(QStringLiteral("Print probe memos")), kProbeMemosCheck));
        form->addRow(AddControl(new QCheckBox(QStringLiteral("View data: print the title row")),
                                kViewDataTitleRowCheck));
    }
    if (m_trend)
    {
        if (!m_noTitle)
            form->addRow(QStringLiteral("Footer"), AddControl(new QLineEdit, kFooterEdit));
        form->addRow(AddControl(new QCheckBox(QStringLiteral("Print the statistics of each parameter")),
                                CPrintOptionsLayoutSPCDlg::kStatisticsCheck));
        form->addRow(AddControl(new QCheckBox(QStringLiteral("Print the list of the trend's run files")),
                                CPrintOptionsLayoutSPCDlg::kFileListCheck));
    }
    // The footer edit is created here or in the trend branch above. The two conditions exclude
    // each other, so its id occurs at most once on a page.
    if (!m_trend && !m_noViewData && !m_noTitle)
    {
        form->addRow(AddControl(new QCheckBox(QStringLiteral("Hide blank lines")), kHideBlankLinesCheck));
        form->addRow(QStringLiteral("Footer"), AddControl(new QLineEdit, kFooterEdit));
    }
    if (m_template == kRunReportTemplate)
        form->addRow(QStringLiteral("First page number"), AddControl(new QLineEdit, kFirstPageEdit));
    for (const SLayoutMargin& m : kLayoutMargins)
    {
        // These widgets start without a parent; adding the row to the form makes the page their
        // owner.
        auto* row = new QWidget;
        auto* box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(AddControl(new QLineEdit, m.edit));
        auto* spin = new QWidget;
        auto* arrows = new QHBoxLayout(spin);
        arrows->setContentsMargins(0, 0, 0, 0);
        auto* down = new QToolButton;
        down->setArrowType(Qt::DownArrow);
        auto* up = new QToolButton;
        up->setArrowType(Qt::UpArrow);
        arrows->addWidget(down);
        arrows->addWidget(up);
        box->addWidget(AddControl(spin, m.spin));
        box->addWidget(AddControl(new QLabel, m.unit));
        // The lambdas capture this number by value, because m no longer exists when a button is
        // clicked.
        const int spinId = m.spin;
        connect(down, &QToolButton::clicked, this, [this, spinId] { OnMarginSpin(spinId, false); });
        connect(up, &QToolButton::clicked, this, [this, spinId] { OnMarginSpin(spinId, true); });
        form->addRow(QString::fromLatin1(m.label), row);
    }
    auto* slider = new QSlider(Qt::Horizontal);
    form->addRow(QStringLiteral("Font scale"), AddControl(slider, kFontScaleSlider));
    form->addRow(QString(), AddControl(new QLabel, kFontScaleCaption));
    connect(slider, &QSlider::valueChanged, this, [this](int position) { UpdateScaleCaption(position); });
}

CUnitsFormatter& CPrintOptionsLayoutDlg::Formatter() const
{
    if (m_formatter)
        return *m_formatter;
    return const_cast<CUnitsFormatter&>(CUnitsExchange::Formatter());
}

// Unit and slider range are set before the base call, which in the MFC scheme runs the first
// UpdateData(FALSE). The margins load in m_displayUnit, and a QSlider clamps to its range, by
// default 0 to 99, so a scale of 120 would otherwise load as 99.
BOOL CPrintOptionsLayoutDlg::OnInitDialog()
{
    const int unit = Formatter().GetLengthUnit();
    m_displayUnit = unit == kLengthMillimeters || unit == kLengthCentimeters || unit == kLengthMeters
                        ? kLengthCentimeters
                        : kLengthInches;
    const QString unitText = kalvix::ui::ToQString(Formatter().GetLengthUnitText(true, m_displayUnit));
    for (const SLayoutMargin& m : kLayoutMargins)
        if (auto* caption = GetDlgItemAs<QLabel>(m.unit))
            caption->setText(unitText);
    if (auto* slider = GetDlgItemAs<QSlider>(kFontScaleSlider))
    {
        slider->setRange(CPrintOptions::GetMinFontScalerPercent(), CPrintOptions::GetMaxFontScalerPercent());
        slider->setPageStep(CPrintOptions::GetFontScalerPageStep());
    }
    CPropertyPage::OnInitDialog();
    // A password alone does not lock the page; it must also not have been entered yet. Trend pages
    // stay open either way.
    m_locked = !m_trend && m_options && m_options->HasReportTemplatePassword() && !m_options->ReportTemplateUnlocked;
    // Some layouts do not create all of these ids, hence the null test. The font scale slider is
    // not in the list and stays usable under the lock.
    for (int id : {kTitleEdit, kFooterEdit, kFirstPageEdit, kProbeMemosCheck, kViewDataTitleRowCheck, kMarginTopEdit, kMarginLeftEdit,
                   kMarginRightEdit, kMarginBottomEdit, kHideBlankLinesCheck, kViewDataEdit, kMarginTopSpin,
                   kMarginLeftSpin, kMarginRightSpin, kMarginBottomSpin})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(!m_locked);
    return TRUE;
}

void CPrintOptionsLayoutDlg::UpdateScaleCaption(int position)
{
    auto* caption = GetDlgItemAs<QLabel>(kFontScaleCaption);
    if (!caption)
        return;
    std::string format = LoadStringText(kLayoutScaleFormat);
    // The fallback shows a position of 85 as 85%; the doubled percent sign is printf's way of
    // writing one.
    if (format.empty())
        format = "%d%%";
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), position);
    caption->setText(QString::fromLocal8Bit(text));
}

void CPrintOptionsLayoutDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (!m_options)
        return;
    CPrintOptions& o = *m_options;
    // These two conditions repeat those of BuildControls, because an exchange needs the control
    // behind its id to exist.
    const bool hideBlank = !m_trend && !m_noViewData && !m_noTitle;
    const bool firstPage = !m_trend && m_template == kRunReportTemplate;

    if (!pDX->m_bSaveAndValidate)
    {
        CString title((m_trend ? o.SPCReportTitle : o.ReportTitle).c_str());
        CString footer((m_trend ? o.SPCUserFooter : o.UserFooter).c_str());
        if (!m_noTitle)
            DDX_Text(pDX, kTitleEdit, title);
        if (m_trend && !m_noTitle)
            DDX_Text(pDX, kFooterEdit, footer);
        ExchangeTrendItems(pDX);
        if (!m_noViewData)
        {
            DDX_Text(pDX, kViewDataEdit, o.ViewDataEveryN);
            DDX_Check(pDX, kProbeMemosCheck, o.PrintProbeMemos);
            DDX_Check(pDX, kViewDataTitleRowCheck, o.ViewDataShowTitleRow);
        }
        if (hideBlank)
        {
            DDX_Check(pDX, kHideBlankLinesCheck, o.ViewDataHideBlankLines);
            DDX_Text(pDX, kFooterEdit, footer);
        }
        if (firstPage)
            DDX_Text(pDX, kFirstPageEdit, o.FirstPageNumber);
        for (const SLayoutMargin& m : kLayoutMargins)
            CUnitsExchange::DDX_Length(pDX, m.edit, *LayoutMarginOf(o, m.edit), false, 0, true, m_displayUnit);
        // Rounded before the cast, which would cut the fraction off: 0.57 * 100.0 is slightly
        // below 57 in binary and would load as 56.
        int position = static_cast<int>(RoundToDecimals(o.ReportFontScaler * 100.0, 0));
        DDX_Slider(pDX, kFontScaleSlider, position);
        // Called directly because QSlider sends valueChanged only when the value changes. A slider
        // already at this position would leave the caption empty.
        UpdateScaleCaption(position);
        return;
    }

    // Everything is read and checked before the settings change.
    CMillimeters margins[4];
    for (int i = 0; i < 4; ++i)
    {
        const SLayoutMargin& m = kLayoutMargins[i];
        CUnitsExchange::DDX_Length(pDX, m.edit, margins[i], false, 0, true, m_displayUnit);
        // Checks the stored millimetres against 0 to 100 mm, whatever unit the user typed in.
        CUnitsExchange::DDV_Length(pDX, margins[i].GetMillimeters(), CMillimeters(0.0, kLengthMillimeters),
                                   CMillimeters(kLayoutMaxMarginMm, kLengthMillimeters), true,
                                   kLayoutMarginRangeMessage, true, m_displayUnit);
    }
    CString title, footer;
    int everyN = o.ViewDataEveryN;
    int hideBlankLines = 0;
    int memos = o.PrintProbeMemos;
    int titleRow = o.ViewDataShowTitleRow;
    int first = 1;
    if (!m_noTitle)
        DDX_Text(pDX, kTitleEdit, title);
    if (!m_noViewData)
    {
        DDX_Text(pDX, kViewDataEdit, everyN);
        DDV_MinMaxInt(pDX, everyN, 1, 32767);
        DDX_Check(pDX, kProbeMemosCheck, memos);
        DDX_Check(pDX, kViewDataTitleRowCheck, titleRow);
    }
    if (hideBlank)
    {
        DDX_Check(pDX, kHideBlankLinesCheck, hideBlankLines);
        DDX_Text(pDX, kFooterEdit, footer);
    }
    if (firstPage)
        DDX_Text(pDX, kFirstPageEdit, first);
    if (m_trend && !m_noTitle)
        DDX_Text(pDX, kFooterEdit, footer);
    int position = 100;
    DDX_Slider(pDX, kFontScaleSlider, position);

    // The trend page writes its own title, footer and items plus the shared margins and scale, and
    // returns here. The run report's title, footer, view data and first page number keep their
    // values.
    if (m_trend) {
        ExchangeTrendItems(pDX);
        if (!m_noTitle) {
            o.SPCReportTitle = std::string(title);
            o.SPCUserFooter = std::string(footer);
        }
        for (int i = 0; i < 4; ++i)
            *LayoutMarginOf(o, kLayoutMargins[i].edit) = margins[i];
        o.ReportFontScaler = position / 100.0;
        return;
    }
    if (!m_noTitle)
        o.ReportTitle = std::string(title);
    if (!m_noViewData)
    {
        o.ViewDataEveryN = everyN;
        o.ViewDataHideBlankLines = hideBlankLines;
    }
    if (hideBlank)
        o.UserFooter = std::string(footer);
    // A page without the field resets the number to 1, and an entered 0 or negative number is
    // raised to 1.
    o.FirstPageNumber = firstPage ? std::max(first, 1) : 1;
    for (int i = 0; i < 4; ++i)
        *LayoutMarginOf(o, kLayoutMargins[i].edit) = margins[i];
    if (!m_noViewData) {
        o.PrintProbeMemos = memos;
        o.ViewDataShowTitleRow = titleRow;
    }
    o.ReportFontScaler = position / 100.0;
}

// Runs for loading and saving alike. The caller has already made sure that m_options is not null.
void CPrintOptionsLayoutDlg::ExchangeTrendItems(CDataExchange* pDX)
{
    if (!m_trend)
        return;
    unsigned& items = m_options->SPCItemsToInclude;
    for (const auto& [check, bit] : {std::pair{CPrintOptionsLayoutSPCDlg::kStatisticsCheck, CPrintOptionsLayoutSPCDlg::kStatisticsItem},
                                     std::pair{CPrintOptionsLayoutSPCDlg::kFileListCheck, CPrintOptionsLayoutSPCDlg::kFileListItem}}) {
        int on = (items & bit) != 0 ? 1 : 0;
        DDX_Check(pDX, check, on);
        // Changes one bit and keeps the others: with 0x3000 stored, unticking the statistics
        // (0x2000) leaves 0x1000, the file list. While loading, the bits are left alone.
        if (pDX->m_bSaveAndValidate)
            items = on != 0 ? (items | bit) : (items & ~bit);
    }
}

// Saves the whole page first, so a click does nothing more if a field is refused. The stepped
// value goes into the edit alone and reaches the settings with the next save.
void CPrintOptionsLayoutDlg::OnMarginSpin(int spinId, bool up)
{
    const SLayoutMargin* margin = nullptr;
    for (const SLayoutMargin& m : kLayoutMargins)
        if (m.spin == spinId)
            margin = &m;
    if (!margin || !UpdateData(TRUE))
        return;
    auto* edit = GetDlgItemAs<QLineEdit>(margin->edit);
    if (!edit)
        return;
    double value = 0.0;
    if (!Formatter().ParseDouble(edit->text().toStdString(), value))
        value = -1.0;
    const double limit = m_displayUnit == kLengthInches ? kLayoutMaxMarginInches : kLayoutMaxMarginCm;
    // The clamp follows the direction of the step: up from 9.95 cm gives 10.0, not 10.05, and down
    // from 0.05 gives 0.
    value = up ? std::min(value + kLayoutMarginStep, limit) : std::max(value - kLayoutMarginStep, 0.0);
    const CMillimeters length(value, m_displayUnit);
    kalvix::ui::SetControlText(edit, LayoutText(Formatter().FormatLength(length.GetMillimeters(), true, m_displayUnit, 1)));
}
