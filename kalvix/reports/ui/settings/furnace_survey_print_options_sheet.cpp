/*
 * Runs the property sheet for the survey report's print options. EditFurnaceSurveyPrintOptions
 * copies the options, backs up the run and shows four pages over the copy and the run itself; OK
 * assigns the copy back, any other result restores the run. The pages move data both ways in
 * DoDataExchange and may write to the run while the sheet is still open, which is why the backup
 * is needed. File and picture choices come from the caller's prompts. Several controls exist only
 * after OnInitDialog, so the methods test their pointers or m_initialised first.
 */
#include "kalvix/reports/ui/settings/furnace_survey_print_options_sheet.h"

#include "grid/grid.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/controls/ui/displays/text_displays.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/survey_report_title.h"
#include "kalvix/reports/furnace_survey_run_backup.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/furnace_survey_print_options.h"
#include "kalvix/reports/print_options.h"
#include "platform/ui/dc.h"
#include "kalvix/reports/ui/settings/furnace_survey_options_grid.h"
#include "kalvix/reports/ui/settings/survey_probe_map_colours.h"
#include "kalvix/reports/ui/settings/survey_logo.h"
#include "kalvix/reports/ui/settings/survey_probe_map_views.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "kalvix/setup/ui/probe_pictures_dlg.h"
#include "kalvix/storage/path_functions.h"
#include "platform/gridkit/gx_check_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

constexpr UINT kSurveySheetCaption = 2415;
constexpr UINT kSurveySectionsGridFont = 510;
constexpr int kSurveySectionsColumnWidth = 300;
constexpr UINT kSurveySheetScaleFormat = 144;
constexpr UINT kSurveySheetLoadProduct = 42506;
constexpr UINT kSurveySheetAlignment = 42510;
constexpr UINT kSurveySheetSecondAlignment = 42511;
constexpr UINT kSurveySheetSaveProduct = 42507;
constexpr UINT kSurveySheetSaveProductAs = 42508;
constexpr UINT kSurveySheetHint = 42586;
constexpr UINT kSurveySheetReadOnly = 42587;
constexpr UINT kSurveySheetReadOnlyDetail = 42588;
constexpr UINT kSurveySheetEnlarge = 42589;
constexpr UINT kSurveySheetPictures = 42590;
constexpr UINT kSurveySheetPicturesLabel = 42591;

// One check box of the sections grid. The label id is looked up in the string table and the
// fallback is shown when that yields no text. A bit of zero sends the tick to PrintProbeMemos
// instead of ItemsToInclude.
struct SSurveySection
{
    UINT label;
    const char* fallback;
    unsigned bit;  // 0: the probe-memo switch
};

// Entry i is grid row i + 1 when the ticks are set and when they are read back, so entries can be
// reordered here alone. ItemsToInclude of 0x1040000 ticks rows 1 and 2, while row 5 follows
// PrintProbeMemos.
constexpr SSurveySection kSurveySections[] = {
    {2025, "Survey graph", 0x40000u},
    {2035, "Sign-off block", 0x1000000u},
    {2024, "Graph per set point", 0x800000u},
    {2026, "Leave out the print time", 0x80000u},
    {2023, "Probe memos", 0u},
};

// The sections column as wide as its widest label beside its check box,
// measured in the font the cells are drawn with; the grid's place grows to
// show the column whole.
void FitSectionsColumn(CGXGrid& grid, QWidget& place)
{
    // A one-pixel image is enough for a device context to measure text on; nothing is painted.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC measure(&scratch);
    int widest = 0;
    for (int row = 1; row <= grid.GetRowCount(); ++row) {
        const CGXStyle style = grid.LookupStyleRowCol(row, 1);
        CGXDrawingAndFormatting::SelectStyleFont(&measure, style);
        widest = std::max(widest, CGXDrawingAndFormatting::GetTextWidth(&measure, style.GetChoiceList()));
    }
    // The cell's margins, the box and the gap the label keeps from it.
    const int needed = widest + 4 + CGXCheckBox::kBoxSize + CGXCheckBox::kBoxSize / 2 + 6;
    // The column is widened but not narrowed. A label 290 wide needs 300 for itself and its
    // margins, and the box then takes it past the preset 300; a short label leaves the preset as
    // it is.
    if (needed > grid.GetColWidth(1))
        grid.SetColWidth(1, 1, needed);
    place.setMinimumWidth(std::max(place.minimumWidth(), grid.GetColWidth(0) + grid.GetColWidth(1) + 4));
}

CString SurveySheetText(UINT id, const char* fallback)
{
    // An empty result counts as a missing string, so the fallback also replaces a table entry that
    // is present but blank.
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

QString SurveyFileName(const CString& path)
{
    return kalvix::ui::ToQString(std::filesystem::path(std::string(path)).filename().string());
}

// F1 on a page of the sheet opens that page's help; true when it was F1.
bool ShowSurveySheetHelpOnF1(const QKeyEvent* event, UINT topic)
{
    if (event->key() != Qt::Key_F1)
        return false;
    // Without services no help opens, yet F1 still counts as handled and goes no further.
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(topic);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Main page

CFurnaceSurveyPrintOptionsMainDlg::CFurnaceSurveyPrintOptionsMainDlg(CPrintOptions* options, CVekfile* run,
                                                                     CUnitsFormatter* formatter,
                                                                     const SFurnaceSurveySheetPrompts* prompts)
    : CCustomPropertyPage(kTemplate), m_options(options), m_run(run), m_formatter(formatter), m_prompts(prompts)
{
    SetCaption(SurveySheetText(41837, "Report"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(new QLabel, kPagePicture));
    auto* form = new QFormLayout;
    form->addRow(kalvix::ui::ToQString(SurveySheetText(41829, "Report title")), AddControl(new QLineEdit, kTitleEdit));
    CStaticBitmapDisplay* logo = MakeSurveyLogoDisplay();
    form->addRow(kalvix::ui::ToQString(SurveySheetText(41838, "Logo")), AddControl(logo, kLogoDisplay));
    layout->addLayout(form);
    auto* browse = new QPushButton(kalvix::ui::ToQString(SurveySheetText(41830, "Logo...")));
    auto* clear = new QPushButton(kalvix::ui::ToQString(SurveySheetText(41839, "No logo")));
    layout->addWidget(AddControl(browse, kBrowseLogoButton));
    layout->addWidget(AddControl(clear, kClearLogoButton));
    auto* place = new QWidget;
    // OnInitDialog finds the widget by this name and puts the sections grid into its layout; the
    // two names have to stay equal.
    place->setObjectName(QStringLiteral("surveySectionsPlace"));
    place->setMinimumSize(300, 120);
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(place);
    auto* slider = new QSlider(Qt::Horizontal);
    layout->addWidget(AddControl(slider, kFontScaleSlider));
    layout->addWidget(AddControl(new QLabel, kFontScaleLabel));
    layout->addWidget(AddControl(new QLabel, kOptionsFileLabel));
    auto* load = new QPushButton(kalvix::ui::ToQString(SurveySheetText(41826, "Load print options...")));
    auto* save = new QPushButton(kalvix::ui::ToQString(SurveySheetText(41833, "Save print options...")));
    layout->addWidget(AddControl(load, kLoadOptionsButton));
    layout->addWidget(AddControl(save, kSaveOptionsButton));
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseLogo(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClearLogo(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoadPrintOptions(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSavePrintOptions(); });
    // Follows moves by hand as well as the setValue in DoDataExchange, so the label needs no
    // update there. The format from the string table has to take exactly one int; the fallback
    // turns position 85 into "85%". Longer text is cut to fit the 32 characters.
    connect(slider, &QSlider::valueChanged, this, [this](int position) {
        char text[32];
        std::snprintf(text, sizeof text,
                      static_cast<const char*>(SurveySheetText(kSurveySheetScaleFormat, "%d%%")), position);
        GetDlgItemAs<QLabel>(kFontScaleLabel)->setText(QString::fromLocal8Bit(text));
    });
}

CFurnaceSurveyPrintOptionsMainDlg::~CFurnaceSurveyPrintOptionsMainDlg() = default;

// Builds the sections grid and sets the slider's range. If the options, the run or either survey
// record is absent it returns early with m_initialised still false, and that flag keeps
// DoDataExchange and the file handlers from using a grid that was not made.
BOOL CFurnaceSurveyPrintOptionsMainDlg::OnInitDialog()
{
    // The two file statics show names; their tooltips the whole paths.
    if (GetToolTipCount() == 0) {
        CreateToolTip();
        AddToolTip(GetDlgItem(kLogoDisplay), "", 0);
        AddToolTip(GetDlgItem(kOptionsFileLabel), "", 0);
    }
    if (!m_options || !m_run || !m_run->GetFurnaceSurveyDetails() || !m_options->GetFurnaceSurveyDetails())
        return TRUE;
    m_pagePicture = SetDlgItemBitmap(this, kPagePicture, kPageBitmap, TRUE);
    auto* place = findChild<QWidget*>(QStringLiteral("surveySectionsPlace"));
    // Held by the page's smart pointer and placed in a Qt parent as well. Members go before the
    // base class deletes child widgets, so the grid has left its parent by then and is deleted
    // once.
    m_sections = std::make_unique<CGXGrid>();
    m_sections->Create(0, CRect(0, 0, 300, 120), place, kSectionsGrid);
    place->layout()->addWidget(m_sections.get());
    AddControl(m_sections.get(), kSectionsGrid);
    m_sections->Initialize();
    ApplyOptionsGridFont(m_sections.get(), kSurveySectionsGridFont, FALSE);
    // A plain list of check boxes: no headings, nothing to size or select.
    m_sections->EnableHeaders(FALSE, FALSE);
    m_sections->SetColCount(1);
    m_sections->SetColWidth(1, 1, kSurveySectionsColumnWidth);
    m_sections->SetRowCount(static_cast<ROWCOL>(std::size(kSurveySections)));
    for (size_t i = 0; i < std::size(kSurveySections); ++i)
        m_sections->MakeCellA3DCheckBox(static_cast<DWORD>(i + 1), 1,
                                        static_cast<const char*>(SurveySheetText(kSurveySections[i].label,
                                                                                 kSurveySections[i].fallback)),
                                        FALSE);
    // Needs the finished cells: it measures their labels in the font their styles give.
    FitSectionsColumn(*m_sections, *place);
    m_sections->EnableColSizing(FALSE);
    m_sections->EnableRowSizing(FALSE);
    m_sections->EnableCellSelection(FALSE);
    m_sections->SetCurrentCell(static_cast<ROWCOL>(std::size(kSurveySections)), 1);
    auto* slider = GetDlgItemAs<QSlider>(kFontScaleSlider);
    // Has to be set before the first value arrives. A QSlider starts with the range 0 to 99 and
    // would cut a scale of 120 percent to 99.
    slider->setRange(CPrintOptions::GetMinFontScalerPercent(), CPrintOptions::GetMaxFontScalerPercent());
    slider->setPageStep(1);
    // Set before the base class call, so that an exchange started there already finds the grid and
    // the slider ready.
    m_initialised = true;
    CCustomPropertyPage::OnInitDialog();
    return TRUE;
}

// Reads the path from the run's record, so it is called after the steps that may have changed it
// there.
void CFurnaceSurveyPrintOptionsMainDlg::ShowPaths()
{
    const CFurnaceSurveyVekfileDetails* d = m_run->GetFurnaceSurveyDetails();
    GetDlgItemAs<QLabel>(kOptionsFileLabel)->setText(SurveyFileName(d->GetPrintOptionsPath()));
    UpdateToolTip(GetDlgItem(kOptionsFileLabel), d->GetPrintOptionsPath(), 0);
}

// Shows the picture at m_logoPath, the page's own copy of the path; the run's record receives it
// when DoDataExchange saves. Messages are asked for only after the user has picked a file, not
// when the page loads or the logo is cleared.
void CFurnaceSurveyPrintOptionsMainDlg::LoadLogo(bool messages)
{
    auto* display = GetDlgItemAs<CStaticBitmapDisplay>(kLogoDisplay);
    m_logo = ShowSurveyLogo(*display, m_logoPath, messages);
    // Only a picture that was read can be removed.
    GetDlgItem(kClearLogoButton)->setEnabled(m_logo != nullptr);
    UpdateToolTip(display, m_logoPath, 0);
}

void CFurnaceSurveyPrintOptionsMainDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ShowSurveySheetHelpOnF1(event, kTemplate))
        CCustomPropertyPage::keyPressEvent(event);
}

void CFurnaceSurveyPrintOptionsMainDlg::DoDataExchange(CDataExchange* pDX)
{
    CCustomPropertyPage::DoDataExchange(pDX);
    if (!m_initialised)
        return;
    CFurnaceSurveyVekfileDetails* d = m_run->GetFurnaceSurveyDetails();
    // Read for both directions: on loading DDX_Text shows this title, on saving it replaces it
    // with the edit's text.
    CString title = GetSurveyReportTitle(*m_run);
    DDX_Text(pDX, kTitleEdit, title);
    auto* slider = GetDlgItemAs<QSlider>(kFontScaleSlider);
    if (!pDX->m_bSaveAndValidate)
    {
        m_logoPath = d->GetLogoPath();
        LoadLogo(false);
        for (size_t i = 0; i < std::size(kSurveySections); ++i)
        {
            const unsigned bit = kSurveySections[i].bit;
            // A section with a bit is on when that bit is set; the one with bit zero is on when
            // PrintProbeMemos is not zero.
            const bool on = bit ? (m_options->ItemsToInclude & bit) != 0 : m_options->PrintProbeMemos != 0;
            m_sections->SetTick(static_cast<DWORD>(i + 1), 1, on ? TRUE : FALSE);
        }
        // Rounded before the cast, which would cut decimals off: 1.15 * 100.0 can come out just
        // below 115 and would show as 114.
        slider->setValue(static_cast<int>(RoundToDecimals(m_options->ReportFontScaler * 100.0, 0)));
        ShowPaths();
        return;
    }
    SetSurveyReportTitle(*m_run, title);
    // From here the run has the new logo path; Cancel takes it back through the backup of the run.
    d->m_strLogoPath = m_logoPath;
    for (size_t i = 0; i < std::size(kSurveySections); ++i)
    {
        const unsigned bit = kSurveySections[i].bit;
        const bool on = m_sections->IsChecked(static_cast<DWORD>(i + 1), 1) != 0;
        // Ticks set or clear their own bit and leave the rest of ItemsToInclude as it was,
        // including bits that have no row here.
        if (!bit)
            m_options->PrintProbeMemos = on ? 1 : 0;
        else if (on)
            m_options->ItemsToInclude |= bit;
        else
            m_options->ItemsToInclude &= ~bit;
    }
    m_options->ReportFontScaler = slider->value() / 100.0;
}

void CFurnaceSurveyPrintOptionsMainDlg::OnBrowseLogo()
{
    if (!m_initialised || !m_prompts || !m_prompts->chooseLogo)
        return;
    const CString path = m_prompts->chooseLogo();
    if (path.IsEmpty())
        return;
    m_logoPath = path;
    LoadLogo(true);
}

// Empties the page's path and shows the logo again, which also disables the clear button if no
// picture results. The run keeps its old path until the next saving exchange.
void CFurnaceSurveyPrintOptionsMainDlg::OnClearLogo()
{
    m_logoPath.Empty();
    if (m_initialised)
        LoadLogo(false);
}

// The controls are saved first. Otherwise the reload at the end would put older values over edits
// the file does not touch. An empty path from the prompt ends it there, with the controls already
// saved.
void CFurnaceSurveyPrintOptionsMainDlg::OnLoadPrintOptions()
{
    if (!m_initialised || !m_prompts || !m_prompts->loadPrintOptions || !UpdateData(TRUE))
        return;
    const CString path = m_prompts->loadPrintOptions();
    if (path.IsEmpty())
        return;
    CVekfile* run = m_run;
    // The probe map in the file comes back through the callback, which passes it on to
    // ApplyProbeMap, the same way a loaded product takes.
    CFurnaceSurveyPrintOptions::ApplyFromFile(
        path, *m_options, *m_run, m_options->GetFurnaceSurveyDetails(), m_formatter, 1,
        [run](const CProduct& source) { CFurnaceSurveyPrintOptionsPropertySheet::ApplyProbeMap(run, source); });
    UpdateData(FALSE);
}

// Saves the controls first so that the file gets what is on screen. A last used file named
// bay3.opt is proposed as bay3, without folder and extension.
void CFurnaceSurveyPrintOptionsMainDlg::OnSavePrintOptions()
{
    if (!m_initialised || !m_prompts || !m_prompts->savePrintOptions || !UpdateData(TRUE))
        return;
    // The file last used for the run is proposed again.
    const CString path = m_prompts->savePrintOptions(
        GetFileNameFromPath(RemoveFileExtension(m_run->GetFurnaceSurveyDetails()->GetPrintOptionsPath())));
    if (path.IsEmpty())
        return;
    // The labels are refreshed only when the file was written, since they show the path kept in
    // the run.
    if (CFurnaceSurveyPrintOptions::CaptureToFile(path, *m_options, *m_run, m_options->GetFurnaceSurveyDetails(),
                                                  m_formatter, m_logoPath))
        ShowPaths();
}

// ---------------------------------------------------------------------------
// Survey details page

CFurnaceSurveyPrintOptionsSurveyDetailsDlg::CFurnaceSurveyPrintOptionsSurveyDetailsDlg(
    CPrintOptions* options, CVekfile* run, const SFurnaceSurveySheetPrompts* prompts)
    : CPropertyPage(0), m_options(options), m_run(run), m_prompts(prompts)
{
    SetCaption(SurveySheetText(41821, "Survey details"));
    auto* layout = new QHBoxLayout(this);
    auto* place = new QWidget;
    // The name by which OnInitDialog finds the place for the grid, which does not exist yet.
    place->setObjectName(QStringLiteral("surveyDetailsPlace"));
    place->setMinimumSize(420, 300);
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(place, 1);
    // The four handlers are matched by position: add, remove, load, save, as SSurveyDetailsButtons
    // declares them.
    layout->addLayout(MakeSurveyDetailsButtons(
        [this](QWidget* control, int id) { return AddControl(control, id); },
        {[this] { OnAdd(); }, [this] { OnDelete(); }, [this] { OnLoad(); }, [this] { OnSave(); }}));
}

void CFurnaceSurveyPrintOptionsSurveyDetailsDlg::OnAdd()
{
    // The grid has no record until RefreshGrid gives it one, so a click before the first load
    // changes nothing.
    if (m_grid != nullptr && m_grid->GetDetails() != nullptr)
        AddSurveyDetailsUserItem(*m_grid);
}

void CFurnaceSurveyPrintOptionsSurveyDetailsDlg::OnDelete()
{
    if (m_grid != nullptr && m_grid->GetDetails() != nullptr)
        DeleteSurveyDetailsUserItem(*m_grid);
}

void CFurnaceSurveyPrintOptionsSurveyDetailsDlg::OnLoad()
{
    if (m_grid == nullptr || m_grid->GetDetails() == nullptr || m_prompts == nullptr || !m_prompts->loadSurveyDetails)
        return;
    // An empty path from the prompt is turned away by LoadSurveyDetailsFile, so it needs no test
    // here.
    LoadSurveyDetailsFile(*m_grid, m_prompts->loadSurveyDetails(), m_prompts->loadAllTemplateValues);
}

void CFurnaceSurveyPrintOptionsSurveyDetailsDlg::OnSave()
{
    if (m_grid == nullptr || m_grid->GetDetails() == nullptr || m_prompts == nullptr || !m_prompts->saveSurveyDetails)
        return;
    // SaveSurveyDetailsFile tests for an empty path before it stores the rows, so a prompt without
    // a choice leaves the record as it is.
    SaveSurveyDetailsFile(*m_grid, m_prompts->saveSurveyDetails(), m_prompts->loadAllTemplateValues);
}

CFurnaceSurveyPrintOptionsSurveyDetailsDlg::~CFurnaceSurveyPrintOptionsSurveyDetailsDlg() = default;

// Makes an empty grid before the base class call; record, run and rows follow in RefreshGrid.
// Without options or a run there is no grid, and the other methods then do nothing with it.
BOOL CFurnaceSurveyPrintOptionsSurveyDetailsDlg::OnInitDialog()
{
    if (m_options && m_run)
    {
        auto* place = findChild<QWidget*>(QStringLiteral("surveyDetailsPlace"));
        m_grid = std::make_unique<CFurnaceSurveyOptionsGrid>();
        m_grid->Create(0, CRect(0, 0, 420, 300), place, 1001);
        place->layout()->addWidget(m_grid.get());
        m_grid->SetupGrid();
    }
    return CPropertyPage::OnInitDialog();
}

BOOL CFurnaceSurveyPrintOptionsSurveyDetailsDlg::OnSetActive()
{
    const BOOL shown = CPropertyPage::OnSetActive();
    // Entering the page attaches the record to the run again and rebuilds the rows, so they are
    // not left over from an earlier visit.
    UpdateData(FALSE);
    return shown;
}

// Handing over the record also marks the grid as filled: the saving side of DoDataExchange
// compares it with the options' record before it stores any row.
void CFurnaceSurveyPrintOptionsSurveyDetailsDlg::RefreshGrid()
{
    CFurnaceSurveyDetails* details = m_options ? m_options->GetFurnaceSurveyDetails() : nullptr;
    if (!m_grid || !m_run || !details)
        return;
    m_grid->SetDetails(details);
    m_grid->SetRun(m_run);
    m_grid->Fill();
}

void CFurnaceSurveyPrintOptionsSurveyDetailsDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    CFurnaceSurveyDetails* details = m_options ? m_options->GetFurnaceSurveyDetails() : nullptr;
    if (!m_grid || !m_run || !m_run->GetFurnaceSurveyDetails() || !details)
        return;
    if (pDX->m_bSaveAndValidate)
    {
        // Only a grid filled by a load stores: its rows are the record's.
        if (m_grid->GetDetails() == details)
            StoreSurveyDetailsRows(*m_grid);
        return;
    }
    // Attached before the refresh, because Fill reads its items from this record.
    details->AttachRun(m_run, TRUE);
    RefreshGrid();
}

// ---------------------------------------------------------------------------
// Notes page

CFurnaceSurveyPrintOptionsProbeMapDlg::CFurnaceSurveyPrintOptionsProbeMapDlg(CVekfile* run,
                                                                             const SFurnaceSurveySheetPrompts* prompts,
                                                                             const CUnitsFormatter* formatter)
    : CPropertyPage(0), m_run(run), m_prompts(prompts), m_formatter(formatter)
{
    SetCaption("Probe Map");
    // A formatter passed in wins over the one from the services. With neither, the pointer stays
    // null and is handed on like that.
    if (m_formatter == nullptr)
        if (IAppServices* services = GetAppServices())
            m_formatter = services->GetUnitsFormatter();
}

CFurnaceSurveyPrintOptionsProbeMapDlg::~CFurnaceSurveyPrintOptionsProbeMapDlg() = default;

// Null until OnInitDialog has made the views, so callers have to run after it or test the result.
CProbeMapEditor* CFurnaceSurveyPrintOptionsProbeMapDlg::GetEditor() const
{
    return m_views != nullptr ? m_views->GetEditor() : nullptr;
}

// Makes the page's controls here and not in the constructor, then calls the base class last, so
// that a first exchange finds them in place. The grid and the map are tied together by callbacks
// in both directions.
BOOL CFurnaceSurveyPrintOptionsProbeMapDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    m_views = new CSurveyProbeMapViews(m_run, this, m_formatter);
    if (m_prompts != nullptr)
        m_views->choosePicture = m_prompts->choosePicture;
    auto text = [](UINT id, const char* fallback) { return kalvix::ui::ToQString(SurveySheetText(id, fallback)); };
    layout->addWidget(AddControl(new QLabel(text(kSurveySheetHint, "Drag a probe to where it sat in the load, or type "
                                                                   "its position in the grid.")),
                                 kHint));
    auto* note = new QLabel(text(kSurveySheetReadOnly, "The probe map of this run cannot be changed here."));
    auto* detail = new QLabel(text(kSurveySheetReadOnlyDetail, "It shows where the probes sat in the load."));
    note->setWordWrap(true);
    detail->setWordWrap(true);
    layout->addWidget(AddControl(note, kReadOnlyNote));
    layout->addWidget(AddControl(detail, kReadOnlyDetail));

    // The grid beside the map: a typed position moves the probe, a dragged
    // probe shows its new position.
    auto* area = new QHBoxLayout;
    m_grid = new CProbeMapGrid(this);
    m_grid->InitializeGrid();
    m_grid->SetUnitsFormatter(m_formatter);
    // Other codes and negative entries are ignored. While the 3D view is shown the maps are set up
    // again before the redraw; otherwise redrawing is enough.
    m_grid->SetCallback([this](int code, CProbeMapGrid*, int entry, int) {
        if (code != CProbeMapGrid::kEntryChanged || entry < 0 || m_views == nullptr)
            return;
        if (m_views->Is3DShown())
            m_views->SetupMaps();
        m_views->RedrawMaps();
    });
    area->addWidget(AddControl(m_grid, kGrid));
    area->addWidget(AddControl(m_views->GetMapPlace(), CSurveyProbeMapViews::kMapPlace), 1);
    layout->addLayout(area, 1);
    // Registered under its id only; none of the layouts built here takes the editor itself.
    AddControl(m_views->GetEditor(), kMapEditor);
    // The way back from map to grid: a moved probe refreshes its own entry, while a switch of view
    // passes -1 because no single entry is meant.
    m_views->probeMoved = [this](int entry) { m_grid->UpdateRows(entry); };
    m_views->viewSwitched = [this] { m_grid->UpdateRows(-1); };

    auto* view = new QHBoxLayout;
    view->addWidget(AddControl(m_views->Get3DCheck(), CSurveyProbeMapViews::k3DCheck));
    view->addStretch(1);
    view->addWidget(AddControl(m_views->GetStyleLabel(), CSurveyProbeMapViews::kStyleLabel));
    view->addWidget(AddControl(m_views->GetStyleCombo(), CSurveyProbeMapViews::kStyleCombo));
    layout->addLayout(view);
    auto* alignment = new QCheckBox(text(kSurveySheetAlignment, "&Align the probes"));
    auto* second = new QCheckBox(text(kSurveySheetSecondAlignment, "Align by the &second choice"));
    layout->addWidget(AddControl(alignment, kAlignmentCheck));
    layout->addWidget(AddControl(second, kSecondAlignmentCheck));
    // clicked comes from the user and not from setChecked, so the two handlers can set each
    // other's box without calling one another. The toggled connection below does follow
    // setChecked, and so also applies when an exchange ticks the second box.
    connect(alignment, &QCheckBox::clicked, this, [this] { OnAlignmentClicked(); });
    connect(second, &QCheckBox::clicked, this, [this] { OnSecondAlignmentClicked(); });
    // The second choice aligns too.
    connect(second, &QCheckBox::toggled, this, [alignment](bool on) {
        if (on)
            alignment->setChecked(true);
    });

    auto* row = new QHBoxLayout;
    row->addWidget(AddControl(m_views->GetLoadPictureButton(), CSurveyProbeMapViews::kLoadPictureButton));
    row->addWidget(AddControl(m_views->GetRotatePictureButton(), kRotateButton));
    row->addWidget(AddControl(m_views->GetRemovePictureButton(), CSurveyProbeMapViews::kRemovePictureButton));
    auto* enlarge = new QPushButton(text(kSurveySheetEnlarge, "&Enlarge..."));
    row->addWidget(AddControl(enlarge, kEnlargeButton));
    row->addStretch(1);
    auto* picturesLabel = new QLabel(text(kSurveySheetPicturesLabel, "Pictures of the probes:"));
    auto* pictures = new QPushButton(text(kSurveySheetPictures, "Probe &Pictures..."));
    picturesLabel->setBuddy(pictures);
    row->addWidget(AddControl(picturesLabel, kPicturesLabel));
    row->addWidget(AddControl(pictures, kPicturesButton));
    layout->addLayout(row);

    auto* files = new QHBoxLayout;
    files->addStretch(1);
    auto* load = new QPushButton(text(kSurveySheetLoadProduct, "&Load Product..."));
    auto* save = new QPushButton(text(kSurveySheetSaveProduct, "&Save Product"));
    auto* saveAs = new QPushButton(text(kSurveySheetSaveProductAs, "Save Product &As..."));
    files->addWidget(AddControl(load, kLoadProductButton));
    files->addWidget(AddControl(save, kSaveProductButton));
    files->addWidget(AddControl(saveAs, kSaveProductAsButton));
    layout->addLayout(files);
    // Stays off until ShowEditable finds a file path on the product.
    save->setEnabled(false);
    connect(enlarge, &QPushButton::clicked, this, [this] { OnEnlarge(); });
    connect(pictures, &QPushButton::clicked, this, [this] { OnProbePictures(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoadProduct(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSaveProduct(); });
    connect(saveAs, &QPushButton::clicked, this, [this] { OnSaveProductAs(); });

    m_views->ShowPictureButtonBitmaps(this);
    return CPropertyPage::OnInitDialog();
}

void CFurnaceSurveyPrintOptionsProbeMapDlg::OnRotate()
{
    if (m_views != nullptr)
        m_views->OnRotatePicture();
}

void CFurnaceSurveyPrintOptionsProbeMapDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    if (product == nullptr)
        return;
    // A cell being typed in reaches the product before the sheet closes;
    // one the grid refuses (it says why) keeps the page.
    if (pDX->m_bSaveAndValidate && m_grid != nullptr && !m_grid->CommitCurrentCell())
        pDX->Fail();
    // Two product values become two boxes. A nonzero parameter ticks both, a nonzero mode with
    // parameter 0 ticks the first alone, and two zeros tick neither.
    int aligned = product->GetProbeAlignmentParameter() != 0 ? 1 : product->GetProbeAlignmentMode() != 0 ? 1 : 0;
    int second = product->GetProbeAlignmentParameter() != 0 ? 1 : 0;
    DDX_Check(pDX, kAlignmentCheck, aligned);
    DDX_Check(pDX, kSecondAlignmentCheck, second);
    if (!pDX->m_bSaveAndValidate) {
        if (m_views != nullptr)
            m_views->Load();
        if (m_grid != nullptr) {
            m_grid->SetProduct(product);
            // Follows SetProduct, whose entries it shows, and comes before FitGridWidth, which
            // adds up the columns as they then stand.
            m_grid->Rebuild();
            FitGridWidth();
        }
        // Last on loading, because it derives what can be edited from the check boxes filled
        // above.
        ShowEditable();
        return;
    }
    // The second choice implies alignment: second ticked writes mode 1 and parameter 1, the first
    // alone mode 1 and parameter 0, neither box two zeros.
    product->SetProbeAlignmentMode(second != 0 ? 1 : aligned);
    product->SetProbeAlignmentParameter(second);
    if (m_views != nullptr)
        m_views->Save();
}

void CFurnaceSurveyPrintOptionsProbeMapDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ShowSurveySheetHelpOnF1(event, kTemplate))
        CPropertyPage::keyPressEvent(event);
}

// Column 0 counts as well, and hidden columns add nothing. With a frame of 1, a scroll bar of 16
// and columns of 40, 60 and a hidden 50, the width is 2 + 16 + 2 + 40 + 60 = 120.
void CFurnaceSurveyPrintOptionsProbeMapDlg::FitGridWidth()
{
    // Every column shown beside the map, with room for the scroll bar.
    int width = 2 * m_grid->frameWidth() + m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    for (int col = 0; col <= m_grid->GetColCount(); ++col)
        width += m_grid->IsColHidden(col) ? 0 : m_grid->GetColWidth(col);
    m_grid->setMinimumWidth(width);
}

// Sets what can be used from m_editable, the product and the prompts. Called after a load and
// after a save under a new name, as both can change whether the product has a file path.
void CFurnaceSurveyPrintOptionsProbeMapDlg::ShowEditable()
{
    const CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    for (int id : {kReadOnlyNote, kReadOnlyDetail})
        if (QWidget* note = GetDlgItem(id))
            note->setVisible(!m_editable);
    for (int id : {kAlignmentCheck, CSurveyProbeMapViews::k3DCheck, CSurveyProbeMapViews::kStyleCombo,
                   CSurveyProbeMapViews::kLoadPictureButton, kRotateButton, CSurveyProbeMapViews::kRemovePictureButton})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_editable);
    if (QWidget* load = GetDlgItem(kLoadProductButton))
        load->setEnabled(m_editable && m_prompts != nullptr && m_prompts->loadProduct);
    // Does not depend on m_editable: a map that cannot be changed here can still be saved to the
    // product's file.
    if (QWidget* save = GetDlgItem(kSaveProductButton))
        save->setEnabled(product != nullptr && !product->GetFilePath().IsEmpty());
    if (QWidget* saveAs = GetDlgItem(kSaveProductAsButton))
        saveAs->setEnabled(product != nullptr && m_prompts != nullptr && m_prompts->saveProduct);
    if (m_grid != nullptr) {
        m_grid->EnableEditing(m_editable ? TRUE : FALSE, m_editable ? TRUE : FALSE);
        m_grid->SetEnabledLook(m_editable ? TRUE : FALSE, TRUE);
    }
    // Returns before the two click handlers, since they may change the ticks and a read-only page
    // is to keep showing the product's own.
    if (!m_editable) {
        if (QWidget* second = GetDlgItem(kSecondAlignmentCheck))
            second->setEnabled(false);
        SetEditing(false);
        return;
    }
    // The order matters: with both boxes ticked the first handler turns editing on and the second
    // turns it off again, which is the state wanted.
    OnAlignmentClicked();
    OnSecondAlignmentClicked();
}

// Unticking alignment also clears and disables the second choice, which cannot stand without it.
// Ticking it opens the second box and the map, provided the page is editable.
void CFurnaceSurveyPrintOptionsProbeMapDlg::OnAlignmentClicked()
{
    auto* first = GetDlgItemAs<QCheckBox>(kAlignmentCheck);
    auto* second = GetDlgItemAs<QCheckBox>(kSecondAlignmentCheck);
    if (first == nullptr || second == nullptr)
        return;
    if (first->isChecked()) {
        second->setEnabled(m_editable);
        SetEditing(m_editable);
        return;
    }
    second->setChecked(false);
    second->setEnabled(false);
    SetEditing(false);
}

void CFurnaceSurveyPrintOptionsProbeMapDlg::OnSecondAlignmentClicked()
{
    auto* first = GetDlgItemAs<QCheckBox>(kAlignmentCheck);
    auto* second = GetDlgItemAs<QCheckBox>(kSecondAlignmentCheck);
    if (first == nullptr || second == nullptr)
        return;
    if (second->isChecked()) {
        // Aligned by the second choice, the probes keep to it.
        first->setChecked(true);
        SetEditing(false);
        return;
    }
    // With the second choice off, the map can be edited again only if alignment itself is still
    // ticked.
    SetEditing(first->isChecked() && m_editable);
}

// Switches the map editor and the 3D view together; the grid follows m_editable in ShowEditable
// instead. The flag is tested here again, so no caller can open the map of a read-only page.
void CFurnaceSurveyPrintOptionsProbeMapDlg::SetEditing(bool on)
{
    if (m_views == nullptr)
        return;
    const bool editing = on && m_editable;
    if (CProbeMapEditor* editor = m_views->GetEditor())
        editor->setEnabled(editing);
    if (QWidget* view = static_cast<QWidget*>(m_views->Get3DView()))
        view->setEnabled(editing);
}

// A runDialog set from outside takes the place of the modal loop, and its result is handed back
// the same way.
INT_PTR CFurnaceSurveyPrintOptionsProbeMapDlg::RunDialog(CDialog& dialog)
{
    return runDialog ? runDialog(dialog) : dialog.DoModal();
}

void CFurnaceSurveyPrintOptionsProbeMapDlg::OnLoadProduct()
{
    CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    if (product == nullptr || m_prompts == nullptr || !m_prompts->loadProduct)
        return;
    const CString path = m_prompts->loadProduct();
    if (path.IsEmpty())
        return;
    // Read into a local product first, so a file that cannot be loaded leaves the run's product
    // and the page as they were.
    CProduct loaded;
    if (!LoadProduct(&loaded, path, 1, 0))
        return;
    // The editor and the grid hold the old entries: they let go before
    // they change.
    GetEditor()->SetProduct(nullptr, 0, nullptr);
    m_grid->SetProduct(nullptr);
    // The run's product stays the same object and takes only the path and, in the next step, the
    // probe map from the file. The path also lets ShowEditable enable plain saving.
    product->SetFilePath(path);
    CFurnaceSurveyPrintOptionsPropertySheet::ApplyProbeMap(m_run, loaded);
    // The labels of the file name the run's probes too.
    m_run->CopyProbeLabels(true);
    // The page shows the product afresh, as when it is entered.
    UpdateData(FALSE);
}

void CFurnaceSurveyPrintOptionsProbeMapDlg::OnSaveProduct()
{
    CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    // UpdateData brings the cell in use, the alignment and the views into the product before it is
    // written; if it fails, nothing is saved.
    if (product == nullptr || product->GetFilePath().IsEmpty() || !UpdateData(TRUE))
        return;
    SaveProduct(product, product->GetFilePath());
}

// Proposes a name without folder and extension, so basket.prd becomes basket, and falls back on
// the product name when there is no path.
void CFurnaceSurveyPrintOptionsProbeMapDlg::OnSaveProductAs()
{
    CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    if (product == nullptr || m_prompts == nullptr || !m_prompts->saveProduct || !UpdateData(TRUE))
        return;
    // The name of the file it came from, else the product's own name.
    CString proposed = RemoveFileExtension(GetFileNameFromPath(product->GetFilePath()));
    if (proposed.IsEmpty())
        proposed = product->GetProductName();
    const CString path = m_prompts->saveProduct(proposed);
    if (path.IsEmpty() || !SaveProduct(product, path))
        return;
    // Set only after the file was written, so a failed save keeps the former path. ShowEditable
    // then enables plain saving for a product that had no file before.
    product->SetFilePath(path);
    ShowEditable();
}

void CFurnaceSurveyPrintOptionsProbeMapDlg::OnEnlarge()
{
    const auto run = [this](CDialog& dialog) { return RunDialog(dialog); };
    // A true result means the grid may be showing old positions, so its rows are refreshed without
    // naming an entry.
    if (m_views != nullptr && m_views->Enlarge(this, m_editable, run))
        m_grid->UpdateRows(-1);
}

void CFurnaceSurveyPrintOptionsProbeMapDlg::OnProbePictures()
{
    if (m_views != nullptr)
        m_views->EditProbePictures(this, [this](CDialog& dialog) { return RunDialog(dialog); });
}

CFurnaceSurveyPrintOptionsNotesDlg::CFurnaceSurveyPrintOptionsNotesDlg(CVekfile* run) : CPropertyPage(0), m_run(run)
{
    SetCaption("Notes");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(new QPlainTextEdit, kNotesEdit));
    layout->addWidget(MakeSurveyNotesPicturesRow([this] { OnPictures(); }));
}

void CFurnaceSurveyPrintOptionsNotesDlg::OnPictures()
{
    if (m_run != nullptr)
        EditSurveyNotesPictures(*m_run, this);
}

void CFurnaceSurveyPrintOptionsNotesDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // One call serves both directions, as the exchange object tells loading from saving; without a
    // run the edit is left alone.
    if (m_run != nullptr)
        ExchangeSurveyNotes(pDX, kNotesEdit, kMaxNotes, *m_run);
}

void CFurnaceSurveyPrintOptionsNotesDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ShowSurveySheetHelpOnF1(event, kTemplate))
        CPropertyPage::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Sheet

CFurnaceSurveyPrintOptionsPropertySheet::CFurnaceSurveyPrintOptionsPropertySheet(QWidget* parent)
    : CResizingPropertySheet(kSurveySheetCaption, parent, 0)
{
    // The pages write into the run as they go: OK or Cancel decides.
    if (QPushButton* apply = GetApplyButton())
        apply->hide();
    // The dialog font the options force, at their height.
    if (const IAppServices* services = GetAppServices())
        if (const CGlobalOptions* options = services->GetGlobalOptions()) {
            // Without services or global options both font members keep the values the base class
            // gave them.
            m_bUseDialogFont = options->GetForceDialogFont();
            m_nFontHeight = options->GetDialogFontHeight();
        }
}

// Shared by loading print options and loading a product. The map is copied first because the
// matching works on the run's product as it then stands; without services the copy is left
// unmatched.
void CFurnaceSurveyPrintOptionsPropertySheet::ApplyProbeMap(CVekfile* run, const CProduct& source)
{
    CProduct* product = run != nullptr ? run->GetProduct() : nullptr;
    if (product == nullptr)
        return;
    product->CopyProbeMapFrom(source);
    if (IAppServices* services = GetAppServices())
        services->MatchProbeMapToRun(product, run);
}

// Returns 1 when the sheet was confirmed and 2 otherwise, which includes a call without settings
// or run; then nothing is shown or changed.
int EditFurnaceSurveyPrintOptions(CPrintOptions* settings, CVekfile* run, CUnitsFormatter* formatter,
                                  const SFurnaceSurveySheetPrompts& prompts, QWidget* parent,
                                  const std::function<int(CFurnaceSurveyPrintOptionsPropertySheet&)>& runModal)
{
    constexpr int kSurveySheetConfirmed = 1;
    constexpr int kSurveySheetCancelled = 2;
    if (!settings || !run)
        return kSurveySheetCancelled;
    // The pages edit this copy, so the caller's settings stay untouched until OK.
    CPrintOptions copy(*settings);
    // What Cancel puts back.
    const CFurnaceSurveyRunBackup backup(*run);
    if (CFurnaceSurveyDetails* d = copy.GetFurnaceSurveyDetails())
    {
        // Done before the pages exist, so they find the record already tied to the run. The backup
        // above was taken earlier still, and so holds the run as it was before any of this.
        d->AttachRun(run, TRUE);
        d->SetFormatter(formatter);
        IAppServices* services = GetAppServices();
        CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        // Null when there are no services or no global options.
        d->SetLoggerList(options != nullptr ? &options->GetLoggerInformation() : nullptr);
    }
    int result = IDCANCEL;
    {
        // The block ends the sheet and its pages before the result is acted on, so no page is left
        // to write to the run after a restore. Declared after the sheet, the pages are also
        // destroyed before it; a Qt parent would delete children it still had, and these live on
        // the stack.
        CFurnaceSurveyPrintOptionsPropertySheet sheet(parent);
        sheet.SetPrintOptions(&copy);
        sheet.SetRun(run);
        CFurnaceSurveyPrintOptionsMainDlg main(&copy, run, formatter, &prompts);
        CFurnaceSurveyPrintOptionsSurveyDetailsDlg surveyDetails(&copy, run, &prompts);
        CFurnaceSurveyPrintOptionsProbeMapDlg probeMap(run, &prompts);
        CFurnaceSurveyPrintOptionsNotesDlg notes(run);
        sheet.AddPage(&main);
        sheet.AddPage(&surveyDetails);
        sheet.AddPage(&probeMap);
        sheet.AddPage(&notes);
        // A runModal from the caller replaces the modal loop; whatever it returns other than IDOK
        // counts as Cancel.
        result = runModal ? runModal(sheet) : static_cast<int>(sheet.DoModal());
    }
    if (result == IDOK)
    {
        // Detached before the assignment, so that the settings, which outlast this call, do not
        // take over a record still tied to the run.
        if (CFurnaceSurveyDetails* d = copy.GetFurnaceSurveyDetails())
            d->Detach();
        *settings = copy;
        run->SetHasFilename(1);
        return kSurveySheetConfirmed;
    }
    // Undoes what the pages wrote straight into the run. The options need no such step, as the
    // copy is simply dropped.
    backup.Restore(*run);
    return kSurveySheetCancelled;
}
