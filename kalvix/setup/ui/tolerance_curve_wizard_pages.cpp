/*
 * Builds a reflow tolerance curve step by step on wizard pages that share one
 * CToleranceCurveWizard, which holds the choices, the run, the widths and the curve. As a rule a
 * page fills its controls from the wizard in OnActivatePage, writes them back in a radio handler
 * or in DoDataExchange when saving, and turns the stored choices into a branch number in
 * GetNextChoice. The edit pages build the curve from those stored values in PrepareCurve, so the
 * earlier pages must have written theirs by then. From there a dragged point goes through
 * OnPointMoved into the curve's traces and back to the chart and the grid. The save page resolves
 * a path, writes the curve and then a record of the choices that produced it.
 */
#include "kalvix/setup/ui/tolerance_curve_wizard_pages.h"

#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/graph/ui/views/graph_border.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/curves/specification_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/export/probe_results_export.h"
#include "kalvix/setup/ui/curve_wizard_page_parts.h"
#include "kalvix/setup/ui/tolerance_curve_grid.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace tolerance_curve_pages_local {
// The UINT constants from here to kOverwriteQuestion are string ids: they reach the text through
// CurveText, MappedCurveText or LoadStringText, or are handed as ids to a prompt or to SaveCurve.
constexpr UINT kCreationCaption = 1256;
constexpr UINT kProfileCaption = 1258;
constexpr UINT kUsageCaption = 1257;
constexpr UINT kLiquidusCaption = 1254;
constexpr UINT kBandCaption = 1255;
constexpr UINT kBandUpperOuterText = 42760;
constexpr UINT kBandLowerOuterText = 42761;
constexpr UINT kBandUpperInnerText = 42762;
constexpr UINT kBandLowerInnerText = 42763;
constexpr UINT kFileCaption = 1364;
constexpr UINT kEditCaption = 1252;
constexpr UINT kSaveCaption = 1250;
constexpr UINT kScheduleCaption = 2611;
constexpr UINT kParametersCaption = 1260;
constexpr UINT kPastedSpecificationText = 1757;
constexpr UINT kProbeButtonPrefix = 433;
constexpr UINT kTemperatureAxisTitleText = 150;
constexpr UINT kTimeAxisTitleText = 152;
constexpr UINT kFitToCurveText = 41730;
constexpr UINT kNoFileChosen = 1366;
constexpr UINT kImportFilter = 2720;
constexpr UINT kImportExtension = 2563;
constexpr UINT kImportDialogName = 2589;
constexpr UINT kSaveNote = 549;
constexpr UINT kSaveListFilter = 933;
constexpr UINT kEmptyNameMessage = 1227;
constexpr UINT kOverwriteQuestion = 1251;
// The product family for which the band values choice of the first page means a pasted
// specification; OnInitDialog there compares it with the global options.
constexpr int kPastedSpecificationFamily = 3;
constexpr int kEditHelpTopic = 880;
// Length handed to CompactPath for the label of the file page. The label alone is shortened; the
// tooltip and the wizard keep the whole path.
constexpr int kAbbreviatedPathLength = 65;
constexpr int kFileNameLimit = 254;
// Both bounds of the liquidus are in degrees C whatever unit the user works in. The floor is
// absolute zero rounded to a whole degree.
constexpr double kLiquidusFloor = -273.0;
constexpr double kLiquidusCeiling = 1000.0;

CString CurveText(UINT id)
{
    return LoadWizardString(id);
}

// An axis title: the text of the id with the unit in its %s.
std::string EditAxisTitle(UINT id, const std::string& unit)
{
    // The string table's text serves as the format itself, so it may hold one %s and no other
    // conversion. A title of more than 511 characters is cut by snprintf, which still ends it with
    // a null.
    char text[512];
    std::snprintf(text, sizeof text, LoadStringText(id).c_str(), unit.c_str());
    return text;
}

// Looks the id up through IndustryText instead of taking the wizard string directly. The save page
// uses it for its title and its header, so the two agree.
CString MappedCurveText(UINT id)
{
    return oven_setup_wizard_pages::IndustryText(id);
}

// Registers the new field with the page under its id and places it in the grid layout. The id is
// what the page's later GetDlgItem, SetDlgItemText and DDX calls go by, and the layout, being
// installed on the page, gives the widget its parent and so its owner.
QLineEdit* AddEdit(CDialog* page, QGridLayout* layout, int id, int row, int column)
{
    auto* edit = new QLineEdit;
    layout->addWidget(page->AddControl(edit, id), row, column);
    return edit;
}

// The text must be Latin-1. Radio buttons with the same parent exclude each other by Qt's default,
// which is why the pages make no button group for them.
QRadioButton* AddRadio(CDialog* page, QGridLayout* layout, int id, const char* text, int row, int column)
{
    auto* radio = new QRadioButton(QString::fromLatin1(text));
    layout->addWidget(page->AddControl(radio, id), row, column);
    return radio;
}

// The label starts empty; its page fills it later through the id, with a unit, a path or a note.
QLabel* AddLabel(CDialog* page, QGridLayout* layout, int id, int row, int column)
{
    auto* label = new QLabel;
    layout->addWidget(page->AddControl(label, id), row, column);
    return label;
}

// Upper bound for the band widths: the product's limit, or 2000 degrees C when the formatter
// carries no product limits.
CDegreesC MaximumTemperature()
{
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    const CProductLimits* limits = formatter.GetProductLimits();
    return CDegreesC(limits ? limits->GetMaximumTemperature() : 2000.0, kUnitCelsius);
}

// Upper bound for the duration. Without product limits it is 360000000 ms, which is 360000 s or
// 100 hours.
CMilliseconds MaximumTime()
{
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    const CProductLimits* limits = formatter.GetProductLimits();
    return CMilliseconds(limits ? limits->GetMaximumTime() : 360000000);
}

CString TemperatureUnitText()
{
    return CString(CUnitsExchange::Formatter().GetTemperatureUnitText().c_str());
}
} // namespace tolerance_curve_pages_local

// ---------------------------------------------------------------------------
// Creation method

CToleranceCurveWizardSelectCreationMethod::CToleranceCurveWizardSelectCreationMethod(CToleranceCurveWizard* wizard,
                                                                                     UINT templateId)
    : CWizardDlgBase(templateId, wizard), m_pCurveWizard(wizard)
{
    using namespace tolerance_curve_pages_local;
    // The template is a parameter here, so the help shown by OnHelp follows the template the page
    // was made with and not a fixed IDD.
    m_nHelpId = templateId;
    m_strTitle = CurveText(kCreationCaption);
    auto* layout = new QGridLayout(this);
    AddRadio(this, layout, IDC_FROM_RUN, "From the probes of a run", 0, 0);
    AddEdit(this, layout, IDC_POINT_COUNT, 0, 1);
    AddRadio(this, layout, IDC_FROM_VALUES, "From band values", 1, 0);
    AddEdit(this, layout, IDC_DURATION, 1, 1);
    AddLabel(this, layout, IDC_TIME_UNIT, 1, 2);
    AddRadio(this, layout, IDC_FROM_FILE, "From a CSV or text file", 2, 0);
    layout->setRowStretch(3, 1);
    // Qt emits clicked for a user's click but not for setChecked, so the handler stands for a
    // choice the user made and not for a state set by code.
    for (int id : {IDC_FROM_RUN, IDC_FROM_VALUES, IDC_FROM_FILE})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { OnMethodRadio(); });
}

int CToleranceCurveWizardSelectCreationMethod::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(m_nHelpId);
}

// Runs before the page is shown and settles what the middle choice stands for. In the pasted
// specification family it sets m_bPastedSpecification, which OnMethodRadio and GetNextChoice read
// later, and changes the button's text to match.
BOOL CToleranceCurveWizardSelectCreationMethod::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_TIME_UNIT, CString(TimeUnitLabel(CUnitsExchange::Formatter()).c_str()));
    CGlobalOptions* options = m_pCurveWizard ? m_pCurveWizard->GetGlobalOptions() : nullptr;
    if (options != nullptr && options->GetProductFamily() == tolerance_curve_pages_local::kPastedSpecificationFamily) {
        m_bPastedSpecification = 1;
        SetDlgItemText(IDC_FROM_VALUES, tolerance_curve_pages_local::CurveText(
                                            tolerance_curve_pages_local::kPastedSpecificationText));
    }
    return FALSE;
}

void CToleranceCurveWizardSelectCreationMethod::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (!show || m_pCurveWizard == nullptr)
        return;
    // The stored method is 0 for a run, 1 for a pasted specification, 2 for band values and 3 for
    // a file. Methods 1 and 2 share the middle button, as a product offers one or the other.
    const int method = m_pCurveWizard->GetCreationMethod();
    CheckDlgButton(IDC_FROM_RUN, method == 0);
    CheckDlgButton(IDC_FROM_VALUES, method == 1 || method == 2);
    CheckDlgButton(IDC_FROM_FILE, method == 3);
    // Loads the fields through DoDataExchange. The method is read from the wizard there as well,
    // so nothing depends on the radio buttons at this point.
    UpdateData(FALSE);
    EnableMethodEdits();
}

void CToleranceCurveWizardSelectCreationMethod::OnMethodRadio()
{
    if (m_pCurveWizard == nullptr)
        return;
    // A run is the answer when neither of the other buttons is checked. The middle button gives 1
    // when m_bPastedSpecification is set and 2 otherwise, so the same click leads to different
    // pages in different product families.
    int method = 0;
    if (IsDlgButtonChecked(IDC_FROM_VALUES))
        method = m_bPastedSpecification ? 1 : 2;
    else if (IsDlgButtonChecked(IDC_FROM_FILE))
        method = 3;
    // The method goes to the wizard at once and not on leaving the page, because EnableMethodEdits
    // and the saving half of DoDataExchange both read it from there.
    m_pCurveWizard->SetCreationMethod(method);
    EnableMethodEdits();
}

// At most one field is open: the point count for method 0, the duration for 1 and 2, neither for a
// file. A method above 3 is none of this page's choices and leaves the fields as they are.
void CToleranceCurveWizardSelectCreationMethod::EnableMethodEdits()
{
    const int method = m_pCurveWizard ? m_pCurveWizard->GetCreationMethod() : 0;
    if (method > 3)
        return;
    EnableDlgItem(IDC_POINT_COUNT, method == 0);
    EnableDlgItem(IDC_DURATION, method == 1 || method == 2);
}

void CToleranceCurveWizardSelectCreationMethod::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pCurveWizard == nullptr)
        return;
    // Loading fills both fields, the switched-off one too, so that a change of method shows a
    // stored value at once instead of an empty field.
    if (!pDX->m_bSaveAndValidate) {
        CMilliseconds duration = m_pCurveWizard->GetDuration();
        CUnitsExchange::DDX_Time(pDX, IDC_DURATION, duration);
        int points = m_pCurveWizard->GetPointCount();
        DDX_Text(pDX, IDC_POINT_COUNT, points);
        return;
    }
    // Saving reads just the field that belongs to the method. Text left in the switched-off field
    // is neither parsed nor checked and cannot hold the user on the page.
    const int method = m_pCurveWizard->GetCreationMethod();
    if (method == 0) {
        int points = 0;
        DDX_Text(pDX, IDC_POINT_COUNT, points);
        // The range check stands between reading and storing, so that the wizard is given a count
        // within kMinimumPoints and kMaximumPoints. The duration below follows the same order.
        DDV_MinMaxInt(pDX, points, kMinimumPoints, kMaximumPoints);
        m_pCurveWizard->SetPointCount(points);
    } else if (method == 1 || method == 2) {
        CMilliseconds duration;
        CUnitsExchange::DDX_Time(pDX, IDC_DURATION, duration);
        CUnitsExchange::DDV_Time(pDX, duration.GetMilliseconds(), CMilliseconds(kMinimumDuration),
                                 tolerance_curve_pages_local::MaximumTime());
        m_pCurveWizard->SetDuration(duration);
    }
    // A changed choice always builds a fresh curve on the later pages.
    m_pCurveWizard->DeleteToleranceCurve();
}

// Branch 1 is for band values and the pasted specification, 2 for a file and 0 for a run. Method 1
// counts as a pasted specification only with the flag from OnInitDialog; without it the answer is
// 0.
int CToleranceCurveWizardSelectCreationMethod::GetNextChoice()
{
    const int method = m_pCurveWizard ? m_pCurveWizard->GetCreationMethod() : 0;
    if (method == 2 || (method == 1 && m_bPastedSpecification))
        return 1;
    return method == 3 ? 2 : 0;
}

// ---------------------------------------------------------------------------
// Run selection

CToleranceCurveWizardSelectProfile::CToleranceCurveWizardSelectProfile(CToleranceCurveWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pCurveWizard(wizard)
{
    using namespace tolerance_curve_pages_local;
    m_nHelpId = IDD;
    m_strTitle = CurveText(kProfileCaption);
    auto* layout = new QGridLayout(this);
    AddRadio(this, layout, IDC_CURRENT_RUN, "The current run", 0, 0);
    AddRadio(this, layout, IDC_RUN_FILE, "A run file", 1, 0);
    AddLabel(this, layout, IDC_FILE_NAME, 2, 0);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 2, 1);
    layout->setRowStretch(3, 1);
    for (int id : {IDC_CURRENT_RUN, IDC_RUN_FILE})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { OnSourceRadio(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

int CToleranceCurveWizardSelectProfile::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// Sets up the run choice from the run the wizard already holds and brings the ownership flag in
// line with it: 0 for the current run, 1 for a run from a file, which belongs to the wizard.
BOOL CToleranceCurveWizardSelectProfile::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    const bool current = curve_wizard_page_parts::InitRunChoice(*this, IDC_CURRENT_RUN, IDC_RUN_FILE, IDC_FILE_NAME,
                                                                m_pCurveWizard ? m_pCurveWizard->GetRunFile() : nullptr);
    if (m_pCurveWizard)
        m_pCurveWizard->SetRunFileOwned(current ? 0 : 1);
    return FALSE;
}

void CToleranceCurveWizardSelectProfile::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    // Showing the page is treated like a click on the chosen button, since the state of Browse
    // hangs on that choice and on the path.
    if (show)
        OnSourceRadio();
}

// A click changes nothing but the Browse button. The wizard keeps its present run until
// IsPageComplete commits the choice.
void CToleranceCurveWizardSelectProfile::OnSourceRadio()
{
    EnableBrowse(!IsDlgButtonChecked(IDC_CURRENT_RUN));
}

void CToleranceCurveWizardSelectProfile::EnableBrowse(bool fromFile)
{
    curve_wizard_page_parts::EnableRunBrowse(*this, IDC_BROWSE, fromFile, m_strPath);
}

void CToleranceCurveWizardSelectProfile::OnBrowse()
{
    curve_wizard_page_parts::BrowseRunFile(*this, IDC_FILE_NAME, m_strPath);
    // The prompt may have changed m_strPath, and the state of the button is worked out from that
    // path, so it is worked out again.
    EnableBrowse(true);
}

// Commits the choice when the page is left: opens the file if one was chosen, hands the run to the
// wizard and sets its probe selection anew. Returning 0 keeps the user on the page.
int CToleranceCurveWizardSelectProfile::IsPageComplete(BOOL /*isCurrent*/)
{
    if (m_pCurveWizard == nullptr)
        return 0;
    if (IsDlgButtonChecked(IDC_RUN_FILE)) {
        // The file is opened before anything in the wizard changes, so a file that cannot be
        // opened leaves the previous run, path and ownership in place.
        std::unique_ptr<CVekfile> run = curve_wizard_page_parts::OpenChosenRun(m_strPath);
        if (!run)
            return 0;
        run->SyncOverlays();
        // release() gives up the unique_ptr's claim, and the ownership flag set two lines below
        // records that the run is now the wizard's to delete. The two must stay together: without
        // the flag nobody owns the run.
        m_pCurveWizard->SetRunFile(run.release());
        m_pCurveWizard->SetRunFilePath(m_strPath);
        m_pCurveWizard->SetRunFileOwned(1);
    } else {
        // No run of its own is stored for the current run, its path is emptied and the wizard is
        // told that it owns nothing.
        m_pCurveWizard->SetRunFile(nullptr);
        m_pCurveWizard->SetRunFilePath(CString());
        m_pCurveWizard->SetRunFileOwned(0);
    }
    m_pCurveWizard->SelectAllProbes();
    // The run is read back from the wizard and not taken from the branches above, so both choices
    // pass the same null test and the zones below are counted on the run the later pages will see.
    CVekfile* run = m_pCurveWizard->GetRunFile();
    if (run == nullptr)
        return 0;
    // The count is held between 0 and 32 because the mask has 32 bits and shifting an unsigned by
    // its full width is undefined. Five zones set bits 0 to 4, a mask of 31.
    const int zones = std::min(32, std::max(0, run->CountOvenZones(1)));
    unsigned mask = 0;
    for (int bit = 0; bit < zones; ++bit)
        mask |= 1u << bit;
    // The mask keeps what SelectAllProbes set when the run has no oven zones.
    if (zones > 0)
        m_pCurveWizard->SetProbeMask(mask);
    // Back to the first probe, since an index kept from a previously chosen run could lie past the
    // last probe of this one.
    m_pCurveWizard->SetSelectedProbe(0);
    return 1;
}

// ---------------------------------------------------------------------------
// Run usage

CToleranceCurveWizardSelectVekfileUsage::CToleranceCurveWizardSelectVekfileUsage(CToleranceCurveWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pCurveWizard(wizard)
{
    using namespace tolerance_curve_pages_local;
    m_nHelpId = IDD;
    m_strTitle = CurveText(kUsageCaption);
    auto* layout = new QGridLayout(this);
    // The run previewed above the choices, without a legend.
    m_pPreview = new CSimpleGraphView;
    m_pPreview->setMinimumSize(320, 160);
    m_pPreview->SetPanelMargins(4, 7, 4, 9);
    m_pPreview->SetLegendVisible(FALSE);
    // The view is set up under the same id with which AddControl then registers it, so both sides
    // know the preview as IDC_PREVIEW.
    m_pPreview->Create(this, IDC_PREVIEW);
    layout->addWidget(AddControl(m_pPreview, IDC_PREVIEW), 0, 0, 1, 2);
    AddRadio(this, layout, IDC_SEVERAL, "Several probes", 1, 0);
    AddRadio(this, layout, IDC_ONE, "One probe", 2, 0);
    m_pBank = new CButtonBank;
    layout->addWidget(AddControl(m_pBank, IDC_BUTTON_AREA), 3, 0, 1, 2);
    auto* more = new QPushButton(QStringLiteral("More..."));
    layout->addWidget(AddControl(more, IDC_ALL_PROBES), 4, 0);
    auto* combo = new CProbeColourComboBox;
    layout->addWidget(AddControl(combo, IDC_PROBE_COMBO), 4, 1);
    // Spare height goes to the preview in row 0; the choices and buttons below keep their natural
    // size.
    layout->setRowStretch(0, 1);
    for (int id : {IDC_SEVERAL, IDC_ONE})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { OnUsageRadio(); });
    connect(more, &QPushButton::clicked, this, [this] { OnMoreProbes(); });
}

CToleranceCurveWizardSelectVekfileUsage::~CToleranceCurveWizardSelectVekfileUsage() = default;

int CToleranceCurveWizardSelectVekfileUsage::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// Prepares the page for the run chosen before it. The order matters: the flags first, then the
// buttons made from them, and SyncProbeButtons last, because it works on buttons that must already
// exist.
void CToleranceCurveWizardSelectVekfileUsage::OnActivatePage(BOOL show, BOOL forward)
{
    CVekfile* run = m_pCurveWizard ? m_pCurveWizard->GetRunFile() : nullptr;
    // The page is filled on the way forward only. Coming back from a later page keeps the flags,
    // the buttons and the preview as the user left them.
    if (!show || !forward || run == nullptr)
        return;
    const int probes = run->GetProbeCount(true);
    // One flag per probe, at most kMaximumFlags, all starting at 0. The loops below go by the size
    // of this vector and not by the run's probe count, which can be larger.
    m_flags.assign(static_cast<std::size_t>(std::min(probes, kMaximumFlags)), 0);
    int usable = 0;
    for (std::size_t i = 0; i < m_flags.size(); ++i) {
        // A probe is usable if it exists, is enabled, has measurement type 0 and is not of probe
        // type 7. The others keep a 0 flag, and BuildProbeButtons latches and disables their
        // buttons.
        const CProbeResult* probe = run->GetProbeResult(static_cast<int>(i));
        const bool ok = probe != nullptr && probe->IsEnabled() && probe->GetMeasurementType() == 0 &&
                        probe->GetProbeType() != 7;
        m_flags[i] = ok ? 1 : 0;
        usable += ok ? 1 : 0;
    }
    BuildProbeButtons();
    // The button for the full list appears from 13 probes on. Visibility is decided here by the
    // probe count, while EnableProbeControls switches its enabled state by the usage; a hidden
    // button stays hidden either way.
    GetDlgItem(IDC_ALL_PROBES)->setVisible(probes >= 13);
    EnableDlgItem(IDC_ALL_PROBES, probes >= 13);
    // Both choices are opened again first, because an earlier run with a single usable probe may
    // have closed the choice of several.
    EnableDlgItem(IDC_SEVERAL, TRUE);
    EnableDlgItem(IDC_ONE, TRUE);
    // A spread needs at least two probes. With one usable probe, or none, the wizard is switched
    // to a single probe and the other choice is disabled, whatever was stored before.
    if (usable <= 1) {
        m_pCurveWizard->SetUseSeveralProbes(0);
        CheckDlgButton(IDC_ONE, 1);
        CheckDlgButton(IDC_SEVERAL, 0);
        EnableDlgItem(IDC_SEVERAL, FALSE);
    } else {
        const bool several = m_pCurveWizard->GetUseSeveralProbes() != 0;
        CheckDlgButton(IDC_SEVERAL, several);
        CheckDlgButton(IDC_ONE, !several);
    }
    m_pPreview->SetVekfile(run);
    FillProbeCombo(run, m_pCurveWizard->GetSelectedProbe());
    // Takes the selection from the wizard to the buttons. The ones disabled by BuildProbeButtons
    // are passed over and stay down.
    SyncProbeButtons(false);
    EnableProbeControls(m_pCurveWizard->GetUseSeveralProbes() != 0);
}

void CToleranceCurveWizardSelectVekfileUsage::OnUsageRadio()
{
    if (m_pCurveWizard == nullptr || m_pCurveWizard->GetRunFile() == nullptr)
        return;
    // Anything but a checked single-probe button counts as several, so the two cases cover every
    // state of the radio buttons.
    const bool several = !IsDlgButtonChecked(IDC_ONE);
    m_pCurveWizard->SetUseSeveralProbes(several ? 1 : 0);
    // Several probes give the band from their spread: one band; one probe
    // has inner and outer widths.
    m_pCurveWizard->SetBandCount(several ? 1 : 2);
    EnableProbeControls(several);
}

// The two usages exclude each other: with several probes the buttons and the full list are open
// and the combo box is closed, with one probe the reverse.
void CToleranceCurveWizardSelectVekfileUsage::EnableProbeControls(bool several)
{
    m_pBank->setEnabled(several);
    EnableDlgItem(IDC_ALL_PROBES, several);
    EnableDlgItem(IDC_PROBE_COMBO, !several);
}

void CToleranceCurveWizardSelectVekfileUsage::FillProbeCombo(const CVekfile* run, int probe)
{
    curve_wizard_page_parts::FillRunProbeCombo(GetDlgItemAs<CProbeColourComboBox>(IDC_PROBE_COMBO),
                                               m_pCurveWizard ? m_pCurveWizard->GetGlobalOptions() : nullptr, run,
                                               probe);
}

// Makes the buttons anew from the run and m_flags, which must be filled before. A button's index
// in the bank equals its probe's index in the run, and the other methods of the page rely on that.
void CToleranceCurveWizardSelectVekfileUsage::BuildProbeButtons()
{
    // The old buttons go even when there is no run, so none is left that stands for a probe of an
    // earlier one.
    m_pBank->RemoveAll();
    const CVekfile* run = m_pCurveWizard ? m_pCurveWizard->GetRunFile() : nullptr;
    if (run == nullptr)
        return;
    // Probes past kMaximumButtons get no button; they are reached through the full list and live
    // in m_flags alone.
    const int count = std::min(run->GetProbeCount(true), kMaximumButtons);
    const CString prefix = tolerance_curve_pages_local::CurveText(tolerance_curve_pages_local::kProbeButtonPrefix);
    CGlobalOptions* options = m_pCurveWizard->GetGlobalOptions();
    const CProbeColors* palette = options ? options->GetProbeColors() : nullptr;
    for (int j = 0; j < count; ++j) {
        auto* button = new CProbeButton;
        const CProbeResult* probe = run->GetProbeResult(j);
        // The caption shows the probe's own number, which need not be its position. A missing
        // probe falls back on its position counted from 1, so index 2 reads 3 after the prefix.
        button->SetCaption(prefix + CString(std::to_string(probe ? probe->GetProbeNumber() : j + 1).c_str()));
        button->setFixedSize(25, 25);
        if (palette != nullptr)
            button->SetTextColour(GetProbeButtonColour(j, run, palette, FALSE));
        button->SetMarkerType(probe ? probe->GetMeasurementType() : 0);
        // The button has to be in the bank before EnableButton can address it by index j. One
        // button is added per pass, which keeps bank index and probe index equal.
        m_pBank->AddButton(button);
        // As on every probe button: up (showing its number) for a chosen
        // probe, latched down for one left out.
        if (static_cast<std::size_t>(j) < m_flags.size() && !m_flags[static_cast<std::size_t>(j)]) {
            // Latched and disabled together: latched makes SyncProbeButtons(true) read the probe
            // as left out, disabled keeps a click and SyncProbeButtons(false) from bringing it up
            // again.
            button->SetState(CEnhancedButton::StateLatched);
            m_pBank->EnableButton(j, FALSE);
        }
    }
    // Entries below kMaximumButtons stay 0 because the count skips them anyway. Past that, a probe
    // counts when the wizard has it selected and its flag marks it usable.
    std::vector<int> selected(m_flags.size(), 0);
    for (std::size_t i = kMaximumButtons; i < m_flags.size(); ++i)
        selected[i] = m_pCurveWizard->IsProbeSelected(static_cast<int>(i)) && m_flags[i] ? 1 : 0;
    CountSelectedBeyondTwelve(selected);
    m_pBank->ArrangeButtons();
}

// Counts the chosen probes that have no button. Entries below kMaximumButtons are skipped, so a
// caller may pass the whole flag vector, as OnMoreProbes does.
void CToleranceCurveWizardSelectVekfileUsage::CountSelectedBeyondTwelve(const std::vector<int>& selected)
{
    int beyond = 0;
    for (std::size_t i = kMaximumButtons; i < selected.size(); ++i)
        beyond += selected[i] ? 1 : 0;
    // None gives 2, exactly one gives 1, and two or more give -1; three chosen probes past the
    // buttons therefore store -1.
    m_nBeyondTwelve = beyond == 0 ? 2 : (beyond == 1 ? 1 : -1);
}

// Opens the list over all flagged probes. The button states go into m_flags first, the dialog
// works on a copy, and its answer returns to the flags, the buttons and the count past the
// buttons.
void CToleranceCurveWizardSelectVekfileUsage::OnMoreProbes()
{
    CVekfile* run = m_pCurveWizard ? m_pCurveWizard->GetRunFile() : nullptr;
    if (run == nullptr)
        return;
    // The buttons' states first, then every probe of the flags in the list.
    const int buttons = m_pBank->GetButtonCount();
    // Bounded by both the buttons and the flags, as either can be the shorter. A latched button is
    // a probe left out.
    for (int j = 0; j < buttons && static_cast<std::size_t>(j) < m_flags.size(); ++j)
        if (CEnhancedButton* button = m_pBank->GetButton(j))
            m_flags[static_cast<std::size_t>(j)] = button->IsLatched() ? 0 : 1;
    const int count = static_cast<int>(m_flags.size());
    CGlobalOptions* options = m_pCurveWizard->GetGlobalOptions();
    // The list answers with one entry per button it showed: the flags keep
    // their length whatever it held.
    std::vector<int> chosen = m_flags;
    CProbeListDlg dialog(this, count / kMaximumButtons + 1, kMaximumButtons, count,
                         options ? options->GetProbeColors() : nullptr, run, nullptr, &chosen, 1, nullptr, 0, 0);
    // On cancel the copy is dropped. The flags then hold the button states read above and, past
    // the buttons, what they held before.
    if (dialog.DoModal() != IDOK)
        return;
    for (std::size_t i = 0; i < std::min(chosen.size(), m_flags.size()); ++i)
        m_flags[i] = chosen[i] != 0 ? 1 : 0;
    // Brings the buttons in line with the answer. A probe the run reports as disabled is switched
    // off in its flag too, even if the list came back with it chosen, so that flag and button do
    // not disagree.
    for (int k = 0; k < buttons && static_cast<std::size_t>(k) < m_flags.size(); ++k) {
        CEnhancedButton* button = m_pBank->GetButton(k);
        if (button == nullptr)
            continue;
        const bool on = run->IsProbeEnabled(k) && m_flags[static_cast<std::size_t>(k)] != 0;
        if (!on)
            m_flags[static_cast<std::size_t>(k)] = 0;
        button->SetState(on ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
    }
    // The list may have changed probes that have no button, so their count is taken again.
    CountSelectedBeyondTwelve(m_flags);
}

// Works in two directions. With toMask the buttons go into m_flags and all the flags into the
// wizard's selection; without it the wizard's selection goes to the enabled buttons and m_flags is
// not touched.
void CToleranceCurveWizardSelectVekfileUsage::SyncProbeButtons(bool toMask)
{
    if (m_pCurveWizard == nullptr)
        return;
    const int buttons = m_pBank->GetButtonCount();
    for (int j = 0; j < buttons; ++j) {
        CEnhancedButton* button = m_pBank->GetButton(j);
        if (button == nullptr)
            continue;
        if (toMask) {
            // A flag without a button keeps its value, so probes changed in the full list are not
            // lost. With 15 flags and 12 buttons, flags 12 to 14 are left as they are.
            if (static_cast<std::size_t>(j) < m_flags.size())
                m_flags[static_cast<std::size_t>(j)] = button->IsLatched() ? 0 : 1;
        } else if (button->isEnabled()) {
            // Up means chosen and latched means left out, the same reading as in the other
            // direction.
            button->SetState(m_pCurveWizard->IsProbeSelected(j) ? CEnhancedButton::StateNormal
                                                                 : CEnhancedButton::StateLatched);
        }
    }
    // Goes over the flags and not the buttons, so that probes beyond the bank reach the wizard as
    // well.
    if (toMask)
        for (std::size_t i = 0; i < m_flags.size(); ++i)
            m_pCurveWizard->SelectProbe(static_cast<int>(i), m_flags[i]);
}

void CToleranceCurveWizardSelectVekfileUsage::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // Nothing is loaded here: OnActivatePage fills the controls. The method does its work when the
    // page is left.
    if (!pDX->m_bSaveAndValidate || m_pCurveWizard == nullptr)
        return;
    auto* combo = GetDlgItemAs<QComboBox>(IDC_PROBE_COMBO);
    // The combo box has index -1 when nothing is chosen, and the stored probe then stays. The
    // item's data holds the probe to store, not its position in the list.
    if (combo->currentIndex() >= 0)
        m_pCurveWizard->SetSelectedProbe(combo->currentData().toInt());
    SyncProbeButtons(true);
}

// Branch 1 is taken when a process kind from 1 to 3 meets a curve made from several probes of a
// run; everything else goes to 0.
int CToleranceCurveWizardSelectVekfileUsage::GetNextChoice()
{
    const int kind = m_pCurveWizard ? m_pCurveWizard->GetProcessKind() : 0;
    // A missing wizard counts as kind 0 and leaves here, so the pointer can be used without a test
    // in the line below.
    if (kind < 1 || kind > 3)
        return 0;
    return m_pCurveWizard->GetCreationMethod() == 0 && m_pCurveWizard->GetUseSeveralProbes() == 1 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Liquidus

CToleranceCurveWizardLiquidus::CToleranceCurveWizardLiquidus(CToleranceCurveWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pCurveWizard(wizard)
{
    using namespace tolerance_curve_pages_local;
    m_nHelpId = IDD;
    m_strTitle = CurveText(kLiquidusCaption);
    auto* layout = new QGridLayout(this);
    AddEdit(this, layout, IDC_LIQUIDUS, 0, 0);
    AddLabel(this, layout, IDC_UNIT, 0, 1);
    layout->setRowStretch(1, 1);
}

int CToleranceCurveWizardLiquidus::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CToleranceCurveWizardLiquidus::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_UNIT, tolerance_curve_pages_local::TemperatureUnitText());
    return FALSE;
}

void CToleranceCurveWizardLiquidus::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (!show)
        return;
    UpdateData(FALSE);
    // The page has a single field, so typing can start at once.
    GetDlgItem(IDC_LIQUIDUS)->setFocus(Qt::OtherFocusReason);
}

void CToleranceCurveWizardLiquidus::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pCurveWizard == nullptr)
        return;
    // Starts from the stored value, which the exchange either shows in the field or replaces with
    // what was typed.
    CDegreesC liquidus = m_pCurveWizard->GetLiquidusTemperature();
    // The last argument is true for this temperature and false for the widths on the band page.
    // The two kinds convert differently: 10 degrees C as a temperature is 50 degrees F, but as a
    // width it is 18.
    CUnitsExchange::DDX_Temperature(pDX, IDC_LIQUIDUS, liquidus, true);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The typed value is checked in degrees C against -273 and 1000, and the wizard is given it
    // after that.
    CUnitsExchange::DDV_Temperature(pDX, liquidus.GetCelsius(), CDegreesC(tolerance_curve_pages_local::kLiquidusFloor, kUnitCelsius),
                                    CDegreesC(tolerance_curve_pages_local::kLiquidusCeiling, kUnitCelsius), true);
    m_pCurveWizard->SetLiquidusTemperature(liquidus);
}

// A run leads to branch 1 with several probes and to 0 with one. The pasted specification leads to
// 2, a file to 1, and band values take the default of 0.
int CToleranceCurveWizardLiquidus::GetNextChoice()
{
    switch (m_pCurveWizard ? m_pCurveWizard->GetCreationMethod() : 0) {
    case 0: return m_pCurveWizard->GetUseSeveralProbes() ? 1 : 0;
    case 1: return 2;
    case 3: return 1;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Band widths

CToleranceCurveWizardSelectBandError::CToleranceCurveWizardSelectBandError(CToleranceCurveWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pBandWizard(wizard)
{
    using namespace tolerance_curve_pages_local;
    m_nHelpId = IDD;
    m_strTitle = CurveText(kBandCaption);
    auto* layout = new QGridLayout(this);
    AddRadio(this, layout, IDC_ONE_BAND, "One band", 0, 0);
    AddRadio(this, layout, IDC_TWO_BANDS, "Two bands", 0, 1);
    // Each width named before its field, its unit after it.
    const int edits[4] = {IDC_UPPER_OUTER, IDC_LOWER_OUTER, IDC_UPPER_INNER, IDC_LOWER_INNER};
    const UINT names[4] = {kBandUpperOuterText, kBandLowerOuterText, kBandUpperInnerText, kBandLowerInnerText};
    for (int k = 0; k < 4; ++k) {
        layout->addWidget(new QLabel(kalvix::ui::ToQString(CurveText(names[k]))), k + 1, 0);
        AddEdit(this, layout, edits[k], k + 1, 1);
        AddLabel(this, layout, IDC_UNIT_FIRST + k, k + 1, 2);
    }
    layout->setRowStretch(5, 1);
    for (int id : {IDC_ONE_BAND, IDC_TWO_BANDS})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { OnBandCountRadio(); });
}

int CToleranceCurveWizardSelectBandError::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CToleranceCurveWizardSelectBandError::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    for (int k = 0; k < 4; ++k)
        SetDlgItemText(IDC_UNIT_FIRST + k, tolerance_curve_pages_local::TemperatureUnitText());
    return FALSE;
}

void CToleranceCurveWizardSelectBandError::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    // Stored before the early return, so that hiding the page clears it too. OnBandCountRadio
    // ignores clicks while it is 0.
    m_bShown = show ? 1 : 0;
    if (!show || m_pBandWizard == nullptr)
        return;
    const int count = m_pBandWizard->GetBandCount();
    CheckDlgButton(IDC_TWO_BANDS, count > 1);
    CheckDlgButton(IDC_ONE_BAND, count <= 1);
    UpdateData(FALSE);
    EnableWidthEdits(count);
}

// With no band all four fields are closed, with one band the outer two are open, with two bands
// all of them.
void CToleranceCurveWizardSelectBandError::EnableWidthEdits(int count)
{
    EnableDlgItem(IDC_UPPER_INNER, count > 1);
    EnableDlgItem(IDC_LOWER_INNER, count > 1);
    EnableDlgItem(IDC_UPPER_OUTER, count != 0);
    EnableDlgItem(IDC_LOWER_OUTER, count != 0);
}

void CToleranceCurveWizardSelectBandError::OnBandCountRadio()
{
    if (!m_bShown || m_pBandWizard == nullptr)
        return;
    // Two bands is the answer unless another button says otherwise. The constructor makes no
    // control with the id IDC_NO_BAND, so that one is tested for existence before its state is
    // asked for.
    int count = 2;
    if (IsDlgButtonChecked(IDC_ONE_BAND))
        count = 1;
    else if (GetDlgItem(IDC_NO_BAND) != nullptr && IsDlgButtonChecked(IDC_NO_BAND))
        count = 0;
    // Stored at once, because the later pages and the editor go by the wizard's band count and not
    // by this page's buttons.
    m_pBandWizard->SetBandCount(count);
    EnableWidthEdits(count);
}

// Loading shows all four widths. Saving reads the outer pair first and then, with two bands, the
// inner pair, whose upper limits are the outer widths just read.
void CToleranceCurveWizardSelectBandError::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pBandWizard == nullptr)
        return;
    CDegreesC upperInner = m_pBandWizard->GetUpperInnerWidth();
    CDegreesC lowerInner = m_pBandWizard->GetLowerInnerWidth();
    CDegreesC upperOuter = m_pBandWizard->GetUpperOuterWidth();
    CDegreesC lowerOuter = m_pBandWizard->GetLowerOuterWidth();
    // The widths of closed fields are filled in too, so a change to two bands shows the stored
    // inner widths at once.
    if (!pDX->m_bSaveAndValidate) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_UPPER_INNER, upperInner, false);
        CUnitsExchange::DDX_Temperature(pDX, IDC_LOWER_INNER, lowerInner, false);
        CUnitsExchange::DDX_Temperature(pDX, IDC_UPPER_OUTER, upperOuter, false);
        CUnitsExchange::DDX_Temperature(pDX, IDC_LOWER_OUTER, lowerOuter, false);
        return;
    }
    // Without a band its widths are neither read nor checked: their fields
    // are switched off and may hold what was typed for another choice.
    if (GetDlgItem(IDC_NO_BAND) != nullptr && IsDlgButtonChecked(IDC_NO_BAND))
        return;
    // A width is a distance from the ideal curve and not a position, so its lowest value is 0 on
    // the upper and on the lower side alike.
    const CDegreesC zero(0.0, kUnitCelsius);
    const CDegreesC maximum = tolerance_curve_pages_local::MaximumTemperature();
    CUnitsExchange::DDX_Temperature(pDX, IDC_UPPER_OUTER, upperOuter, false);
    CUnitsExchange::DDV_Temperature(pDX, upperOuter.GetCelsius(), zero, maximum, false);
    m_pBandWizard->SetUpperOuterWidth(upperOuter);
    CUnitsExchange::DDX_Temperature(pDX, IDC_LOWER_OUTER, lowerOuter, false);
    CUnitsExchange::DDV_Temperature(pDX, lowerOuter.GetCelsius(), zero, maximum, false);
    m_pBandWizard->SetLowerOuterWidth(lowerOuter);
    // With one band the inner widths in the wizard keep their last values; OnResetBands puts the
    // outer widths in their place in that case.
    if (IsDlgButtonChecked(IDC_ONE_BAND))
        return;
    CUnitsExchange::DDX_Temperature(pDX, IDC_UPPER_INNER, upperInner, false);
    // An inner band may not reach past its outer one. With an upper outer width of 10 degrees, an
    // inner width of 12 is out of range and one of 8 is accepted.
    CUnitsExchange::DDV_Temperature(pDX, upperInner.GetCelsius(), zero, upperOuter, false);
    m_pBandWizard->SetUpperInnerWidth(upperInner);
    CUnitsExchange::DDX_Temperature(pDX, IDC_LOWER_INNER, lowerInner, false);
    CUnitsExchange::DDV_Temperature(pDX, lowerInner.GetCelsius(), zero, lowerOuter, false);
    m_pBandWizard->SetLowerInnerWidth(lowerInner);
}

// The branch comes from the wizard, 2 if it asks for the other way and 1 otherwise; the number of
// bands plays no part in it.
int CToleranceCurveWizardSelectBandError::GetNextChoice()
{
    return m_pBandWizard && m_pBandWizard->GetBandPageBranch() ? 2 : 1;
}

// ---------------------------------------------------------------------------
// CSV or text file

CToleranceCurveWizardLoadCSVOrTextFile::CToleranceCurveWizardLoadCSVOrTextFile(CToleranceCurveWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pCurveWizard(wizard)
{
    using namespace tolerance_curve_pages_local;
    m_nHelpId = IDD;
    m_strTitle = CurveText(kFileCaption);
    auto* layout = new QGridLayout(this);
    AddLabel(this, layout, IDC_PATH, 0, 0);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 0, 1);
    layout->setRowStretch(1, 1);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

int CToleranceCurveWizardLoadCSVOrTextFile::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CToleranceCurveWizardLoadCSVOrTextFile::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    CreateToolTips();
    // The path label gets its tooltip now with an empty text, and OnBrowse replaces the text once
    // a file is chosen.
    AddToolTip(GetDlgItem(IDC_PATH), CString());
    return FALSE;
}

// Called by the file prompt for a chosen file. It tests the file by loading it into the wizard, so
// once a file is accepted its contents are there and no second load follows.
bool CToleranceCurveWizardLoadCSVOrTextFile::CheckChosenFile(const CString& path)
{
    return m_pCurveWizard != nullptr && m_pCurveWizard->LoadFromFile(path) != 0;
}

void CToleranceCurveWizardLoadCSVOrTextFile::OnBrowse()
{
    using namespace tolerance_curve_pages_local;
    CGlobalOptions* options = m_pCurveWizard ? m_pCurveWizard->GetGlobalOptions() : nullptr;
    // The string goes in as the folder to start from and comes out as the chosen file, since the
    // prompt gets its address.
    CString path = options ? options->GetVekfileDir() : CString();
    // Without options the folder is not fixed and subfolders are searched. The validator captures
    // the page, which outlives the prompt because the prompt runs within this call.
    SFilePromptRequest prompt{.filterId = kImportFilter, .defaultExtensionId = kImportExtension, .path = &path,
                              .open = 1, .preview = 0,
                              .fixedFolder = options ? options->GetFixVekfileDir() : 0,
                              .searchSubFolders = options ? options->GetSearchSubVekfileDir() : 1,
                              .validator = [this](const CString& chosen) { return CheckChosenFile(chosen); },
                              .kindNameId = kImportDialogName, .parent = this, .options = options};
    // A cancelled prompt ends here, so the label and the source path of an earlier choice stay as
    // they were.
    if (!PromptFileName(prompt) || path.IsEmpty())
        return;
    m_pCurveWizard->SetLoadedFromFile(1);
    m_pCurveWizard->SetSourceFilePath(path);
    UpdateToolTipText(GetDlgItem(IDC_PATH), path);
    // CompactPath changes its argument in place. It is given a copy, so the wizard and the tooltip
    // hold the full path.
    CString shown = path;
    CompactPath(shown, kAbbreviatedPathLength);
    SetDlgItemText(IDC_PATH, shown);
}

void CToleranceCurveWizardLoadCSVOrTextFile::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // The label doubles as the record of a choice: OnBrowse is what writes it, so an empty label
    // means that no file has been accepted yet.
    if (!pDX->m_bSaveAndValidate || !GetDlgItemText(IDC_PATH).IsEmpty())
        return;
    ShowMessageBoxText(tolerance_curve_pages_local::CurveText(tolerance_curve_pages_local::kNoFileChosen),
                       MB_ICONEXCLAMATION);
    // PrepareCtrl comes before Fail, so the failed exchange is tied to the Browse button, which is
    // where the user can mend it.
    pDX->PrepareCtrl(IDC_BROWSE);
    pDX->Fail();
}

// ---------------------------------------------------------------------------
// Cure schedules

CToleranceCurveWizardVantrelValue::CToleranceCurveWizardVantrelValue(CToleranceCurveWizard* wizard,
                                                                     CVantrelValueAnalysisParameters* parameters)
    : CWizardDlgBase(IDD, wizard), m_pCurveWizard(wizard), m_pParameters(parameters)
{
    m_nHelpId = IDD;
    m_strTitle = tolerance_curve_pages_local::CurveText(tolerance_curve_pages_local::kScheduleCaption);
    auto* layout = new QGridLayout(this);
    // m_pGrid is stored under a base type, and the other methods cast it back with static_cast.
    // That holds as long as this constructor makes a CCureScheduleGrid; another kind of grid here
    // would need those casts changed.
    auto* grid = new CCureScheduleGrid;
    grid->Initialize();
    grid->m_bShowPointFlags = 0;
    grid->m_bShowEditButtons = 0;
    m_pGrid = grid;
    layout->addWidget(AddControl(grid, IDC_GRID), 0, 0);
}

int CToleranceCurveWizardVantrelValue::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CToleranceCurveWizardVantrelValue::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    auto* grid = static_cast<CCureScheduleGrid*>(m_pGrid);
    grid->m_pUnitsFormatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    grid->m_pCureParameters = m_pParameters;
    m_pGrid->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CToleranceCurveWizardVantrelValue::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (show)
        LoadSchedules();
}

// Gives the grid its parameters and fills it. It runs on every showing of the page, so schedules
// changed in between are shown.
void CToleranceCurveWizardVantrelValue::LoadSchedules()
{
    if (m_pParameters == nullptr)
        return;
    // An empty list gets one schedule, which is also selected, so the grid has something to show.
    // Its constructor is told whether the temperature unit is 0, and a missing formatter counts as
    // that unit.
    if (m_pParameters->GetCureScheduleCount() == 0) {
        const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
        m_pParameters->AddCureSchedule(CCureSchedule(formatter == nullptr || formatter->GetTemperatureUnit() == 0));
        m_pParameters->SetSelectedCureSchedule(0);
    }
    auto* grid = static_cast<CCureScheduleGrid*>(m_pGrid);
    // Taken again if the wizard had no formatter yet when the dialog was initialised. Formatter
    // and parameters must both be set before FillSchedules runs.
    if (grid->m_pUnitsFormatter == nullptr)
        grid->m_pUnitsFormatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    grid->m_pCureParameters = m_pParameters;
    grid->FillSchedules();
}

void CToleranceCurveWizardVantrelValue::SaveSchedules()
{
    static_cast<CCureScheduleGrid*>(m_pGrid)->StoreSchedules();
}

int CToleranceCurveWizardVantrelValue::ValidateSchedules()
{
    return static_cast<CCureScheduleGrid*>(m_pGrid)->ValidateSchedules();
}

void CToleranceCurveWizardVantrelValue::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || m_pParameters == nullptr)
        return;
    // A temperature or a time still being typed counts once its cell's
    // range takes it.
    DDV_Grid(pDX, m_pGrid);
    // The grid's contents are stored before they are checked, so after a refusal the parameters
    // already hold what the grid shows while the page stays open.
    SaveSchedules();
    if (!ValidateSchedules()) {
        pDX->PrepareCtrl(IDC_GRID);
        pDX->Fail();
    }
}

// Branch 1 for a curve from several probes of a run, 0 for every other way of making one.
int CToleranceCurveWizardVantrelValue::GetNextChoice()
{
    return m_pCurveWizard && m_pCurveWizard->GetCreationMethod() == 0 && m_pCurveWizard->GetUseSeveralProbes() ? 1 : 0;
}

CToleranceCurveWizardParameters::CToleranceCurveWizardParameters(CToleranceCurveWizard* wizard)
    : CWizardDlgBase(IDD, wizard)
{
    // The page has a title and a help topic but makes no controls and exchanges no data.
    m_nHelpId = IDD;
    m_strTitle = tolerance_curve_pages_local::CurveText(tolerance_curve_pages_local::kParametersCaption);
}

int CToleranceCurveWizardParameters::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// ---------------------------------------------------------------------------
// Edit page base

CToleranceCurveWizardEdit::CToleranceCurveWizardEdit(UINT templateId, CToleranceCurveWizard* wizard)
    : CWizardDlgBase(templateId, wizard), m_pCurveWizard(wizard)
{
    // The edit pages share one help topic, whatever template they are made from; OnHelp reads the
    // member, so a derived page can put its own there.
    m_nHelpId = tolerance_curve_pages_local::kEditHelpTopic;
    m_bNoPicture = 1;
}

CToleranceCurveWizardEdit::~CToleranceCurveWizardEdit()
{
    // The chart lets its plug-ins go before they are deleted.
    if (m_pChart != nullptr && m_pLiquidusLine != nullptr)
        m_pChart->DetachPlugin(m_pLiquidusLine);
    // Detaching needs both the chart and the plug-in, deleting needs no test, as delete does
    // nothing with a null pointer. A page that made no liquidus line passes through unchanged.
    delete m_pLiquidusLine;
    if (m_pChart != nullptr && m_pAxes != nullptr)
        m_pChart->DetachPlugin(m_pAxes);
    delete m_pAxes;
    // Deleting a child widget takes it off its parent, so the page's own destructor does not
    // delete the chart a second time. The curve element goes after the chart to which it was
    // attached.
    delete m_pChart;
    delete m_pElement;
}

// Builds the controls the edit pages share: chart, curve element, readout, an optional grid and
// the buttons. A derived constructor calls it once, because it installs the page's layout. Without
// a grid its row stays empty, and without an axes name there are neither axes nor a Fit button.
void CToleranceCurveWizardEdit::CreateCurveControls(const char* chartName, CToleranceCurveGrid* grid,
                                                    const char* axesName)
{
    auto* layout = new QGridLayout(this);
    m_pChart = new CGraph(this);
    m_pChart->setObjectName(QString::fromLatin1(chartName));
    m_pChart->setMinimumSize(360, 220);
    SetGraphCustomBackground(m_pChart);
    layout->addWidget(AddControl(m_pChart, IDC_CHART), 0, 0, 1, 3);
    // The two legend callbacks work as a pair: OnLegendRect records where the legend lies, and
    // DrawLegendFrame draws the frame around that place after the chart is drawn.
    m_pChart->SetOnAfterDraw([this](CGraph*) { return DrawLegendFrame(); });
    m_pChart->SetOnGetLegendRect([this](const SChartLegendRectEvent& event) { return OnLegendRect(event); });
    m_pElement = new CGToleranceCurve;
    // A point follows the mouse in time and temperature, each band's on its
    // own; the first point keeps its time.
    m_pElement->SetEditMode(CGToleranceCurve::kEditGrouped);
    // A group of its own per band keeps a drag in one band from moving the points of another.
    // KeepBandsAroundIdeal is what moves the others where the ideal point would pass them.
    for (int band = 0; band < CGToleranceCurve::kBandCount; ++band) {
        m_pElement->SetBandGroup(band, band, band);
        m_pElement->SetBandFirstPointFixed(band, 1);
    }
    m_pElement->SetPointMovedHandler([this](const SToleranceCurvePointMovedEvent& event) { OnPointMoved(event); });
    // RefreshCurveElement does nothing during a drag, so the change is announced once more when
    // the button is released.
    m_pElement->SetMouseUpHandler([this](const SToleranceCurveMouseEvent&) {
        OnCurveChanged();
        return 2;
    });
    // The point picked, then where each move of the drag took it.
    m_pElement->SetPointPickedHandler(
        [this](const SToleranceCurvePointPickedEvent& event) { ShowPointReadout(event.band, event.time, event.value); });
    m_pElement->SetMouseMoveHandler([this](const SToleranceCurveMouseEvent&) {
        const CTSeries series = m_pElement->FindBandSeries(m_pElement->GetPickedBand());
        const long point = m_pElement->GetPickedPoint();
        // Nothing may be picked while the mouse moves, which shows as an empty series or a point
        // outside it; the readout then keeps its last text.
        if (!series.IsEmpty() && point >= 0 && point < series.GetCount())
            ShowPointReadout(m_pElement->GetPickedBand(), series.GetXValue(point), series.GetYValue(point));
        return 1;
    });
    m_pChart->AttachPlugin(m_pElement);
    m_pPointReadout = new QLabel(this);
    m_pPointReadout->setObjectName(QStringLiteral("pointReadout"));
    // Below whatever rows the derived pages add under the chart.
    constexpr int kReadoutRow = 20;
    layout->addWidget(m_pPointReadout, kReadoutRow, 0, 1, 3);
    m_pGrid = grid;
    if (m_pGrid != nullptr) {
        // The cell types, without which no cell can be typed in.
        m_pGrid->Initialize();
        // The grid formats with the wizard's formatter. It is given here, before any curve is
        // attached in ShowCurve.
        m_pGrid->SetUnitsFormatter(m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr);
        layout->addWidget(AddControl(m_pGrid, IDC_LEGEND), 1, 0, 1, 3);
    }
    auto* reset = new QPushButton(QStringLiteral("Reset bands"));
    layout->addWidget(AddControl(reset, IDC_RESET_BANDS), 2, 0);
    auto* copy = new QPushButton(QStringLiteral("Copy"));
    layout->addWidget(AddControl(copy, IDC_COPY_TRACES), 2, 1);
    connect(reset, &QPushButton::clicked, this, [this] { OnResetBands(); });
    connect(copy, &QPushButton::clicked, this, [this] { OnCopyTraces(); });
    // The axes come last because CreateAxes attaches to the chart and looks up the layout made
    // above to place the Fit button beside the other two.
    if (axesName != nullptr)
        CreateAxes(axesName);
}

// A second call does nothing, so a page may ask for the line more than once without attaching two.
// It needs the chart and so has to follow CreateCurveControls.
void CToleranceCurveWizardEdit::CreateLiquidusLine(const char* name)
{
    if (m_pChart == nullptr || m_pLiquidusLine != nullptr)
        return;
    m_pLiquidusLine = new CGColouredLine();
    m_pLiquidusLine->SetName(name);
    m_pChart->AttachPlugin(m_pLiquidusLine);
    // All the lines start switched off; the liquidus has no value until ShowLiquidusLine sets one
    // and switches its line on.
    for (int line = 0; line < CGColouredLine::kLineCount; ++line)
        m_pLiquidusLine->SetActive(line, FALSE);
}

// The liquidus in the user's unit with one decimal, a blank and the unit. With degrees F as the
// display unit, 217 degrees C reads 422.6 before the unit. Without a formatter the label is empty.
std::string CToleranceCurveWizardEdit::LiquidusLabel() const
{
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    if (formatter == nullptr)
        return std::string();
    const double shown = formatter->ConvertTemperatureForDisplay(m_pCurveWizard->GetLiquidusTemperature().GetCelsius());
    return formatter->FormatValue(shown, 1) + " " + formatter->GetTemperatureUnitText();
}

void CToleranceCurveWizardEdit::ShowLiquidusLine()
{
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    if (m_pLiquidusLine == nullptr || formatter == nullptr)
        return;
    // The chart plots temperatures in the display unit, so the stored Celsius value is converted
    // first; unconverted, the line would lie at the wrong height for a Fahrenheit user. Value and
    // label are set before the line is switched on.
    m_pLiquidusLine->SetValue(kLiquidusLine,
                              formatter->ConvertTemperatureForDisplay(m_pCurveWizard->GetLiquidusTemperature().GetCelsius()));
    m_pLiquidusLine->SetLabel(kLiquidusLine, LiquidusLabel());
    m_pLiquidusLine->SetAxis(kLiquidusLine, 0);
    m_pLiquidusLine->SetActive(kLiquidusLine, TRUE);
    m_pLiquidusLine->SetVisible(TRUE);
}

// Makes the axes plug-in, its titles and the Fit button. The chart must exist already. The
// formatter may still be missing, in which case the titles wait for the next UpdateAxisTitles.
void CToleranceCurveWizardEdit::CreateAxes(const char* name)
{
    using namespace tolerance_curve_pages_local;
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    m_pAxes = new CGAxes;
    m_pAxes->SetName(name);
    m_pAxes->SetUnitsFormatter(formatter);
    m_pAxes->SetAxisVisible(atLeft, TRUE);
    m_pAxes->SetAxisVisible(atBottom, TRUE);
    // Time labels read as times of the user's format.
    m_pAxes->SetAxisLabels(atBottom, TRUE, "###0.0##", [this](const SAxisLabelRequest& request) {
        // The formatter is asked for at each label and not captured, so the labels follow the one
        // the wizard has at that moment. Without it no text is written and 0 is returned.
        const CUnitsFormatter* units = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
        if (units == nullptr || request.text == nullptr)
            return 0;
        *request.text = units->FormatTime(static_cast<std::int64_t>(request.value));
        return 2;
    });
    m_pAxes->SetLabellerMinStep(atLeft, 0.1);
    m_pAxes->SetLabellerMinLabels(atLeft, 3);
    m_pAxes->SetLabellerMaxLabels(atLeft, 10);
    // Steps are in the units of the axis. The bottom axis runs in milliseconds, so its smallest
    // step of 10 is a hundredth of a second, while 0.1 on the left axis is a tenth of a degree.
    m_pAxes->SetLabellerMinStep(atBottom, 10);
    m_pAxes->SetLabellerMinLabels(atBottom, 3);
    m_pAxes->SetLabellerMaxLabels(atBottom, 20);
    m_pAxes->SetLabellerFormat(atBottom, "99:99:99");
    m_pChart->AttachPlugin(m_pAxes);
    UpdateAxisTitles();
    // Finds the layout made by CreateCurveControls; a page without a grid layout gets no Fit
    // button.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const CString label = CurveText(kFitToCurveText);
        auto* fit = new QPushButton(label.IsEmpty() ? QStringLiteral("Fit to Curve")
                                                    : kalvix::ui::ToQString(label.GetString()));
        grid->addWidget(AddControl(fit, m_nFitButtonId), 2, 2);
        // The element is refreshed first, so that the chart shows the curve's present values when
        // the axes are fitted to them.
        connect(fit, &QPushButton::clicked, this, [this] {
            RefreshCurveElement();
            FitAxesToCurve();
        });
    }
}

// Shows the band's name, the time and the temperature of a point. The value comes in the chart's
// display unit, the time in milliseconds.
void CToleranceCurveWizardEdit::ShowPointReadout(int band, double time, double value)
{
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    if (m_pPointReadout == nullptr || m_pElement == nullptr || formatter == nullptr)
        return;
    // Traces 1 and 3 are the inner bounds above and below the ideal curve, and what remains, 0 and
    // 4, are the outer ones; a name therefore tells inner from outer but not upper from lower.
    const std::string& name = band == CToleranceCurve::traceIdeal ? m_pElement->GetInitialProfileName()
                              : band == 1 || band == 3            ? m_pElement->GetInnerName()
                                                                  : m_pElement->GetOuterName();
    // The value is taken back from the display unit before FormatTemperature gets it, since that
    // call formats for the user's unit itself; the chart's value passed directly would be
    // converted twice in Fahrenheit.
    const std::string text = name + ": " + formatter->FormatTime(std::llround(time)) + ", " +
                             formatter->FormatTemperature(formatter->ConvertTemperatureFromDisplay(value)) + " " +
                             formatter->GetTemperatureUnitText();
    m_pPointReadout->setText(kalvix::ui::ToQString(text));
}

// Called when the axes are made and again whenever a curve is shown, so the titles name the unit
// in force by then.
void CToleranceCurveWizardEdit::UpdateAxisTitles()
{
    using namespace tolerance_curve_pages_local;
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    if (m_pAxes == nullptr || formatter == nullptr)
        return;
    m_pAxes->SetAxisTitle(atLeft, EditAxisTitle(kTemperatureAxisTitleText, formatter->GetTemperatureUnitText()));
    m_pAxes->SetAxisTitle(atBottom, EditAxisTitle(kTimeAxisTitleText, TimeUnitLabel(*formatter)));
}

void CToleranceCurveWizardEdit::FitAxesToCurve()
{
    CToleranceCurve* curve = m_pCurveWizard ? m_pCurveWizard->GetToleranceCurve() : nullptr;
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    if (curve == nullptr || m_pChart == nullptr || m_pAxes == nullptr)
        return;
    // The extent is worked out afresh before it is read; points dragged since the last fit would
    // be missed otherwise.
    curve->UpdateFullZoom();
    const CZoom& zoom = curve->GetFullZoom();
    auto display = [formatter](double celsius) {
        return formatter != nullptr ? formatter->ConvertTemperatureForDisplay(celsius) : celsius;
    };
    const double low = display(zoom.GetLowValue());
    const double high = display(zoom.GetHighValue());
    const double start = static_cast<double>(zoom.GetStartTime().GetMilliseconds());
    const double end = static_cast<double>(zoom.GetEndTime().GetMilliseconds());
    // Room around the curve: 5 percent of the temperature span and 3 percent of the duration on
    // either side. A curve from 20 to 260 degrees spans 240 and gets 12, so the axis runs from 8
    // to 272; one of 300000 ms gets 9000 ms before and after.
    const double valueMargin = (high - low) * 0.05;
    const double timeMargin = (end - start) * 0.03;
    // The axes plug-in keeps the limits and ranges it shows and applies
    // them again on every refresh; a longer curve than the last widens the
    // limits first.
    m_pAxes->SetAxisLimits(atLeft, low - valueMargin, high + valueMargin);
    m_pAxes->SetAxisLimits(atBottom, start - timeMargin, end + timeMargin);
    m_pAxes->SetAxisRange(atLeft, low - valueMargin, high + valueMargin);
    m_pAxes->SetAxisRange(atBottom, start - timeMargin, end + timeMargin);
    // The chart's own axes get the same range as the plug-in. Automatic scaling has to be off, or
    // the chart would choose its own bounds again.
    CTAxis values = m_pChart->GetAxis(atLeft);
    values.SetAutomatic(FALSE);
    values.SetMinMax(low - valueMargin, high + valueMargin);
    CTAxis times = m_pChart->GetAxis(atBottom);
    times.SetAutomatic(FALSE);
    times.SetMinMax(start - timeMargin, end + timeMargin);
}

// Lets the axes grow with a point dragged out of view. They never shrink here; the Fit button does
// that. Called after OnPointMoved has put the clamped value and time back into the event.
void CToleranceCurveWizardEdit::WidenAxesToPoint(const SToleranceCurvePointMovedEvent& event)
{
    if (m_pAxes == nullptr || event.value == nullptr)
        return;
    double low = 0.0, high = 0.0;
    // With a range of 8 to 272 a point at 280 moves the upper end to 280 and leaves the lower at
    // 8. The limits are widened before the range, so that the new range lies within them.
    if (m_pAxes->GetAxisRange(atLeft, low, high) && (*event.value < low || *event.value > high)) {
        low = std::min(low, *event.value);
        high = std::max(high, *event.value);
        double lowerLimit = 0.0, upperLimit = 0.0;
        m_pAxes->GetAxisLimits(atLeft, lowerLimit, upperLimit);
        m_pAxes->SetAxisLimits(atLeft, std::min(lowerLimit, low), std::max(upperLimit, high));
        m_pAxes->SetAxisRange(atLeft, low, high);
    }
    double start = 0.0, end = 0.0;
    // Time grows to the right only. The extra kNeighbourGap keeps the point off the very edge, so
    // the drag can go on.
    if (event.time != nullptr && m_pAxes->GetAxisRange(atBottom, start, end) && *event.time > end) {
        const double widened = *event.time + static_cast<double>(kNeighbourGap);
        double first = 0.0, last = 0.0;
        m_pAxes->GetAxisLimits(atBottom, first, last);
        m_pAxes->SetAxisLimits(atBottom, std::min(first, start), std::max(last, widened));
        m_pAxes->SetAxisRange(atBottom, start, widened);
    }
}

// Makes sure there is a curve to edit and shows or hides the controls to match. Returns 0, with a
// message and Next disabled, if none could be built.
int CToleranceCurveWizardEdit::PrepareCurve()
{
    if (m_pCurveWizard == nullptr)
        return 0;
    // An existing curve being edited is kept. In every other case the curve is thrown away and
    // built from the wizard's present choices, so points moved by hand on a new curve do not
    // survive going back and forward again.
    if (!m_pCurveWizard->IsEditingExistingCurve() || m_pCurveWizard->GetToleranceCurve() == nullptr) {
        m_pCurveWizard->DeleteToleranceCurve();
        m_pCurveWizard->BuildToleranceCurve();
    }
    const bool built = m_pCurveWizard->GetToleranceCurve() != nullptr;
    if (!built)
        ShowMessageBoxText(tolerance_curve_pages_local::CurveText(kNoCurveMessage), MB_ICONEXCLAMATION);
    if (m_pChart)
        m_pChart->setVisible(built);
    if (m_pGrid)
        m_pGrid->setVisible(built);
    m_pCurveWizard->EnableNext(built ? TRUE : FALSE);
    return built ? 1 : 0;
}

// Hands the wizard's curve to the chart element and the grid, then fits the axes. The redraw comes
// last, when values, visible bands and axes agree. A missing curve is handed on as null and the
// axes stay as they are.
void CToleranceCurveWizardEdit::ShowCurve()
{
    CToleranceCurve* curve = m_pCurveWizard ? m_pCurveWizard->GetToleranceCurve() : nullptr;
    if (m_pElement != nullptr) {
        m_pElement->SetToleranceCurve(curve);
        // Inner bounds show with two bands, outer ones with one or two, and with no band the ideal
        // curve stands alone. The grid below follows the same rule for its inner bands.
        m_pElement->SetInnerVisible(m_pCurveWizard && m_pCurveWizard->GetBandCount() > 1);
        m_pElement->SetOuterVisible(m_pCurveWizard && m_pCurveWizard->GetBandCount() > 0);
        m_pElement->SetEditable(TRUE);
    }
    if (m_pGrid != nullptr) {
        m_pGrid->SetShowInnerBands(m_pCurveWizard && m_pCurveWizard->GetBandCount() > 1);
        m_pGrid->AttachCurve(curve);
    }
    if (curve != nullptr) {
        UpdateAxisTitles();
        FitAxesToCurve();
    }
    if (m_pChart != nullptr)
        m_pChart->RefreshChart();
}

// Left out during a drag, when OnPointMoved and KeepBandsAroundIdeal already put the new positions
// on the chart themselves.
void CToleranceCurveWizardEdit::RefreshCurveElement()
{
    if (m_pElement != nullptr && !m_pElement->IsDragging())
        m_pElement->Refresh();
}

// The limits are in degrees C, so a value from a Fahrenheit chart must be converted before it
// comes here.
double CToleranceCurveWizardEdit::ClampDraggedTemperature(double celsius)
{
    return std::clamp(celsius, kLowestTemperature, kHighestTemperature);
}

// Keeps a point at least kNeighbourGap away from its neighbours, so points cannot change order.
// Were the gap 1000 ms, with neighbours at 10000 and 30000, a drag to 9000 would give 11000 and
// one to 29500 would give 29000. The bound of the next point is applied last and wins if both
// cannot hold. The last point has no upper bound.
__int64 CToleranceCurveWizardEdit::ClampDraggedTime(__int64 time, __int64 previousTime, __int64 nextTime, bool hasNext)
{
    __int64 clamped = std::max(time, previousTime + kNeighbourGap);
    if (hasNext)
        clamped = std::min(clamped, nextTime - kNeighbourGap);
    return clamped;
}

// Takes one step of a drag into the curve. Value and time in the event are pointers: they bring
// the mouse position in chart units and take back the clamped one, so chart and curve hold the
// same point.
void CToleranceCurveWizardEdit::OnPointMoved(const SToleranceCurvePointMovedEvent& event)
{
    CToleranceCurve* curve = event.curve;
    CProbeResult* trace = curve ? curve->GetTrace(event.band) : nullptr;
    if (trace == nullptr || event.value == nullptr || event.point < 0 || event.point >= trace->GetSampleCount())
        return;
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    const bool fahrenheit = formatter != nullptr && formatter->GetTemperatureUnit() == 1;
    // The curve stores degrees C. A Fahrenheit drag is converted, clamped and converted back, so
    // 212 on the chart is stored as 100.
    double celsius = fahrenheit ? CDegreesC(*event.value, kUnitFahrenheit).GetCelsius() : *event.value;
    celsius = ClampDraggedTemperature(celsius);
    *event.value = fahrenheit ? CDegreesC(celsius, kUnitCelsius).GetFahrenheit() : celsius;
    // The first point keeps its time, and it has no earlier neighbour to measure from. A drag in
    // value mode leaves the time alone as well.
    if (event.time != nullptr && event.mode != CGToleranceCurve::kEditValue && event.point > 0) {
        // A grouped drag reports chart times, which start at the curve's
        // first start time.
        const bool grouped = event.mode == CGToleranceCurve::kEditGrouped;
        // Adding the origin turns a chart time into a time of the curve, and it comes off again
        // when the result goes back. With an origin of 2000 ms, a chart time of 5000 is 7000 in
        // the curve.
        const double origin = grouped && event.element != nullptr ? event.element->GetTimeOrigin() : 0.0;
        CMilliseconds previous, next, own;
        trace->CalculateSampleTime(event.point - 1, previous);
        trace->CalculateSampleTime(event.point, own);
        // Both the call's result and the sample count must confirm a next point; otherwise next
        // holds no sample's time and must not limit the drag.
        const bool hasNext = trace->CalculateSampleTime(event.point + 1, next) != 0;
        const __int64 time = ClampDraggedTime(static_cast<__int64>(std::llround(*event.time + origin)),
                                              previous.GetMilliseconds(), next.GetMilliseconds(),
                                              hasNext && event.point + 1 < trace->GetSampleCount());
        *event.time = static_cast<double>(time) - origin;
        // The trace's time is written in a grouped drag alone, and only if it differs from the
        // present one. In the other modes just the event receives the clamped time.
        if (grouped && time != own.GetMilliseconds())
            SetTracePointTime(*trace, event.point, time);
    }
    trace->SetSampleValue(event.point, celsius, 1);
    // Whatever the trace has cached from its samples is out of date once a sample has changed, so
    // this follows the write.
    trace->InvalidateCache();
    // Needed when the ideal point itself moves; a dragged bound does not push the ideal curve or
    // the other bounds.
    if (event.mode == CGToleranceCurve::kEditGrouped && event.band == CToleranceCurve::traceIdeal)
        KeepBandsAroundIdeal(*curve, event.point, celsius);
    if (m_pGrid != nullptr)
        m_pGrid->RefreshValues();
    OnCurveChanged();
    // Comes last because it reads the value and time from the event, which by now hold the clamped
    // position.
    WidenAxesToPoint(event);
}

// Pushes the bounds at the same point index out of the way of a moved ideal point. It relies on
// the traces numbering their points alike; a trace too short to have that point is skipped.
void CToleranceCurveWizardEdit::KeepBandsAroundIdeal(CToleranceCurve& curve, int point, double celsius)
{
    // The upper limits stay at or above the ideal point, the lower ones at
    // or below it, on the chart as in the curve.
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    for (int band : {1, 0, 3, 4}) {
        CProbeResult* trace = curve.GetTrace(band);
        if (trace == nullptr || point >= trace->GetSampleCount())
            continue;
        const double value = trace->GetValue(static_cast<unsigned>(point));
        // Only a bound on the wrong side goes on. With the ideal point at 240, an upper bound at
        // 235 is raised to 240 and a lower one at 230 stays; a bound exactly at 240 is left alone
        // too.
        if (band < CToleranceCurve::traceIdeal ? !(value < celsius) : !(value > celsius))
            continue;
        trace->SetSampleValue(point, celsius, 1);
        trace->InvalidateCache();
        // The chart's series is changed directly because the element is not refreshed during a
        // drag. The point keeps its time and takes the new temperature in the display unit.
        CTSeries series = m_pElement != nullptr ? m_pElement->FindBandSeries(band) : CTSeries();
        if (!series.IsEmpty() && point < series.GetCount())
            series.SetXYValue(point, series.GetXValue(point),
                              formatter != nullptr ? formatter->ConvertTemperatureForDisplay(celsius) : celsius);
    }
}

int CToleranceCurveWizardEdit::OnLegendRect(const SChartLegendRectEvent& event)
{
    if (event.left == nullptr || event.top == nullptr || event.right == nullptr || event.bottom == nullptr)
        return 0;
    // The corners are cut to whole pixels and kept for DrawLegendFrame, which runs after the chart
    // is drawn.
    m_legendRect = CRect(static_cast<int>(*event.left), static_cast<int>(*event.top), static_cast<int>(*event.right),
                         static_cast<int>(*event.bottom));
    return 1;
}

int CToleranceCurveWizardEdit::DrawLegendFrame()
{
    // An empty rectangle means that no legend position has been reported yet, so there is nothing
    // to frame.
    if (m_pChart != nullptr && m_pChart->GetLegendVisible() && !m_legendRect.IsRectEmpty())
        DrawLegendRoundFrame(m_pChart, m_legendRect);
    return 1;
}

CString CToleranceCurveWizardEdit::GetPageTitle()
{
    return tolerance_curve_pages_local::CurveText(tolerance_curve_pages_local::kEditCaption);
}

int CToleranceCurveWizardEdit::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(m_nHelpId);
}

void CToleranceCurveWizardEdit::OnActivatePage(BOOL show, BOOL forward)
{
    if (show && forward)
        UpdateResetBandsButton();
}

// Reset works from the four stored widths, so it is offered only where those describe the bands.
void CToleranceCurveWizardEdit::UpdateResetBandsButton()
{
    // The button exists once CreateCurveControls has run; a page built without it simply has
    // nothing to update.
    if (m_pCurveWizard == nullptr || GetDlgItem(IDC_RESET_BANDS) == nullptr)
        return;
    const CToleranceCurveWizard& w = *m_pCurveWizard;
    // Off for several probes, whose band comes from their spread, for an existing curve with
    // unknown widths, for a curve from a file and for a curve without bands.
    const bool enable = !(w.GetCreationMethod() == 0 && w.GetUseSeveralProbes()) &&
                        (!w.IsEditingExistingCurve() || w.AreBandWidthsKnown()) && w.GetCreationMethod() != 3 &&
                        w.GetBandCount() != 0;
    EnableDlgItem(IDC_RESET_BANDS, enable);
}

void CToleranceCurveWizardEdit::OnResetBands()
{
    CToleranceCurve* curve = m_pCurveWizard ? m_pCurveWizard->GetToleranceCurve() : nullptr;
    if (curve == nullptr)
        return;
    // The widths count by size alone, so a stored -5 acts as 5 and the sign cannot turn a bound to
    // the other side of the ideal curve.
    const CDegreesC upperInner(std::fabs(m_pCurveWizard->GetUpperInnerWidth().GetCelsius()), kUnitCelsius);
    const CDegreesC lowerInner(std::fabs(m_pCurveWizard->GetLowerInnerWidth().GetCelsius()), kUnitCelsius);
    const CDegreesC upperOuter(std::fabs(m_pCurveWizard->GetUpperOuterWidth().GetCelsius()), kUnitCelsius);
    const CDegreesC lowerOuter(std::fabs(m_pCurveWizard->GetLowerOuterWidth().GetCelsius()), kUnitCelsius);
    // One band: the inner traces lie on the outer ones.
    if (m_pCurveWizard->GetBandCount() == 2)
        curve->RecomputeBandOffsets(upperInner, lowerInner, upperOuter, lowerOuter);
    else
        curve->RecomputeBandOffsets(upperOuter, lowerOuter, upperOuter, lowerOuter);
    OnCurveChanged();
    // Wider bands than before stay in view.
    FitAxesToCurve();
    if (m_pChart != nullptr)
        m_pChart->RefreshChart();
}

void CToleranceCurveWizardEdit::OnCopyTraces()
{
    CToleranceCurve* curve = m_pCurveWizard ? m_pCurveWizard->GetToleranceCurve() : nullptr;
    CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    if (curve == nullptr || formatter == nullptr)
        return;
    // The trailing underscore is needed because export is a keyword in C++.
    CProbeResultsExport export_(this, formatter, 0);
    export_.Init(curve, 1, nullptr);
    export_.Write(1, 0, 0, 0);
}

CToleranceCurveWizardCurveEdit::CToleranceCurveWizardCurveEdit(CToleranceCurveWizard* wizard, UINT templateId)
    : CToleranceCurveWizardEdit(templateId, wizard)
{
    CreateCurveControls("ToleranceCurveWizardEditGraph", new CToleranceCurveGrid, "ToleranceCurveWizardEditAxes");
}

void CToleranceCurveWizardCurveEdit::OnActivatePage(BOOL show, BOOL forward)
{
    CToleranceCurveWizardEdit::OnActivatePage(show, forward);
    // The curve is prepared on the way forward only; coming back from the save page leaves it,
    // with its edits, as it was. If no curve could be built, PrepareCurve has already hidden the
    // chart and the grid.
    if (!show || !forward || !PrepareCurve())
        return;
    // The grid gets the liquidus before ShowCurve attaches the curve, so it has both when it shows
    // its values.
    if (m_pGrid != nullptr && m_pCurveWizard != nullptr)
        m_pGrid->SetLiquidusTemperature(m_pCurveWizard->GetLiquidusTemperature());
    ShowCurve();
}

// Reached after a typed change, a drag step, a reset and the end of a drag. During the drag the
// grid follows and the chart element is left to the mouse.
void CToleranceCurveWizardCurveEdit::OnCurveChanged()
{
    if (m_pGrid != nullptr)
        m_pGrid->RefreshValues();
    RefreshCurveElement();
}

// ---------------------------------------------------------------------------
// Save page

CToleranceCurveWizardSave::CToleranceCurveWizardSave(CToleranceCurveWizard* wizard, UINT templateId)
    : CWizardDlgBase(templateId, wizard), m_pCurveWizard(wizard)
{
    using namespace tolerance_curve_pages_local;
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    AddLabel(this, layout, IDC_NOTE, 0, 0);
    AddLabel(this, layout, IDC_FOLDER, 1, 0);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 1, 1);
    auto* list = new CFileListBox;
    layout->addWidget(AddControl(list, IDC_FILE_LIST), 2, 0, 1, 2);
    auto* name = AddEdit(this, layout, IDC_NAME, 3, 0);
    name->setMaxLength(tolerance_curve_pages_local::kFileNameLimit);
    layout->setRowStretch(4, 1);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // The signal also comes when the current row moves by keyboard, so walking through the list
    // takes over names just as clicking does.
    connect(list, &CFileListBox::currentRowChanged, this, [this](int) { OnFileListSelect(); });
}

CString CToleranceCurveWizardSave::GetPageTitle()
{
    return tolerance_curve_pages_local::MappedCurveText(tolerance_curve_pages_local::kSaveCaption);
}

int CToleranceCurveWizardSave::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CToleranceCurveWizardSave::OnInitDialog()
{
    using namespace tolerance_curve_pages_local;
    CWizardDlgBase::OnInitDialog();
    // The list filter is an asterisk followed by the string table's text, joined into one pattern.
    curve_wizard_page_parts::InitSaveFolder(*this, m_pCurveWizard ? m_pCurveWizard->GetGlobalOptions() : nullptr,
                                            IDC_BROWSE, IDC_FILE_LIST, IDC_FOLDER,
                                            CString(CString("*") + CurveText(kSaveListFilter)));
    SetHeaderText(MappedCurveText(kSaveCaption), FALSE);
    SetDlgItemText(IDC_NOTE, CurveText(kSaveNote));
    return FALSE;
}

void CToleranceCurveWizardSave::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    CGlobalOptions* options = m_pCurveWizard ? m_pCurveWizard->GetGlobalOptions() : nullptr;
    if (!show || options == nullptr)
        return;
    // A curve that already has a path offers its own name and folder again. m_strEntryPath keeps
    // the whole path for SaveCurve, which passes it on when asking whether the file may be
    // written.
    if (const CToleranceCurve* curve = m_pCurveWizard->GetToleranceCurve()) {
        m_strEntryPath = curve->GetFilename();
        m_strFileName = RemoveFileExtension(GetFileNameFromPath(m_strEntryPath));
        m_strFolder = GetDirectoryFromPath(m_strEntryPath);
    }
    // A folder that is empty or no longer exists, for instance on a removed drive, is replaced by
    // the default save folder.
    if (m_strFolder.IsEmpty() || !QFileInfo(kalvix::ui::ToQString(m_strFolder)).isDir())
        m_strFolder = ToleranceCurveSaveFolder(options);
    // Writes m_strFileName to the name field, so it has to follow the lines that set it.
    UpdateData(FALSE);
    GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
    ShowFolder();
}

void CToleranceCurveWizardSave::ShowFolder()
{
    curve_wizard_page_parts::ShowSaveFolder(*this, IDC_FOLDER, m_strFolder);
}

void CToleranceCurveWizardSave::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strFileName);
    // An extension typed by the user is removed and the page's own is added, so a name typed with
    // or without it gives the same file name.
    if (pDX->m_bSaveAndValidate)
        m_strFileName = RemoveFileExtension(m_strFileName) + tolerance_curve_pages_local::CurveText(m_nExtensionId);
}

void CToleranceCurveWizardSave::OnBrowse()
{
    using namespace tolerance_curve_pages_local;
    curve_wizard_page_parts::PromptSaveFile(*this, m_pCurveWizard ? m_pCurveWizard->GetGlobalOptions() : nullptr,
                                            m_nBrowseFilterId, m_nExtensionId, m_nBrowseNameId, IDC_NAME, IDC_FOLDER,
                                            m_strFileName, m_strFolder);
}

void CToleranceCurveWizardSave::OnFileListSelect()
{
    curve_wizard_page_parts::TakeListedFile(*this, IDC_FILE_LIST, IDC_NAME, IDC_FOLDER, m_strFolder);
}

int CToleranceCurveWizardSave::IsPageComplete(BOOL isCurrent)
{
    using namespace tolerance_curve_pages_local;
    // Runs DoDataExchange in the saving direction first, so that m_strFileName holds what is in
    // the field, extension included, before SaveCurve uses it.
    if (!UpdateData(TRUE))
        return 0;
    return SaveCurve(isCurrent, kEmptyNameMessage, m_nExtensionId, kOverwriteQuestion, 1);
}

// Resolves the path, asks about overwriting, writes the curve and, with makeParameters, a second
// record of how it was made. Any step that fails or is refused returns 0 and keeps the page open.
int CToleranceCurveWizardSave::SaveCurve(int strict, UINT emptyNameMessage, UINT extensionId,
                                         UINT overwriteQuestion, int makeParameters)
{
    using namespace tolerance_curve_pages_local;
    CToleranceCurve* curve = m_pCurveWizard ? m_pCurveWizard->GetToleranceCurve() : nullptr;
    if (curve == nullptr)
        return 0;
    CString path;
    if (!ResolveToleranceCurveSavePath(m_strFileName, m_strFolder, CurveText(extensionId), strict, emptyNameMessage,
                                       path)) {
        // The focus goes back to the name only in the strict case; otherwise the method ends
        // without touching the controls.
        if (strict)
            GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
        return 0;
    }
    // Gets the path the curve came with and whether an existing curve is being edited, so that
    // saving a curve back to its own file can be told from writing over another one.
    if (!MayWriteToleranceCurveFile(path, m_strEntryPath, m_pCurveWizard->IsEditingExistingCurve(), overwriteQuestion))
        return 0;
    // Stays null unless a record is asked for, and the test before the second save relies on that.
    // The unique_ptr frees it on every way out.
    std::unique_ptr<CToleranceCurveAdditionalParameters> record;
    if (makeParameters) {
        record = std::make_unique<CToleranceCurveAdditionalParameters>();
        // Copies the wizard's choices, so the band count, liquidus and widths behind the curve are
        // kept along with its points.
        record->m_nBandCount = m_pCurveWizard->GetBandCount();
        record->m_bFromRun = m_pCurveWizard->GetCreationMethod() == 0 ? 1 : 0;
        record->m_tempLiquidus = m_pCurveWizard->GetLiquidusTemperature();
        record->m_tempInnerUpper = m_pCurveWizard->GetUpperInnerWidth();
        record->m_tempInnerLower = m_pCurveWizard->GetLowerInnerWidth();
        record->m_tempOuterUpper = m_pCurveWizard->GetUpperOuterWidth();
        record->m_tempOuterLower = m_pCurveWizard->GetLowerOuterWidth();
        record->m_bUseProbeStatistics = m_pCurveWizard->GetUseSeveralProbes();
    }
    curve->SetFilename(path);
    int result = SaveToleranceCurve(curve, path);
    // The record is written after the curve has been saved, so a failed curve leaves no new record
    // behind. The result then becomes that of the second write, so 1 means that both succeeded.
    if (result && record)
        result = SaveToleranceCurveAdditionalParameters(record.get(), path);
    return result;
}
