/*
 * Builds the wizard pages that ask for the number of probes, how they are grouped, which probes
 * belong to a set and which set is edited next. The pages do not call one another: they share the
 * wizard's CMeasurementCorrection and its flags for the loop, the spool choice and the return from
 * editing. The probe count must be stored before the grouping page builds a set from it. On the
 * probe page, the last set in the correction is the one being defined and those before it are
 * finished. GetNextChoice reports the branch taken as 0 or 1, and OnActivatePage does most of the
 * work when a page is entered or left.
 */
#include "kalvix/workflows/ui/calibration_wizard_pages.h"

#include "grid/grid.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/calibration_offsets.h"
#include "kalvix/workflows/ui/calibration_offset_wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace calibration_wizard_pages {

constexpr UINT kProbeCountTitle = 2015;
constexpr UINT kSpoolTitle = 2473;
constexpr UINT kThermocouplesTitle = 2477;
constexpr UINT kEditOrSkipTitle = 2481;
constexpr UINT kCalibrationSetColumnWidths = 2598;
constexpr UINT kSpoolIdentifierHeader = 2474;
constexpr UINT kSetProbesHeader = 2475;
constexpr UINT kThermocoupleIdentifierHeader = 2877;
constexpr UINT kThermocoupleLabel1 = 2029;
// Same resource as kSetProbesHeader, so a change to that text shows in both places.
constexpr UINT kThermocoupleLabel2 = 2475;
constexpr UINT kSequentialIdentifierHeader = 2013;
constexpr UINT kCalibrationProbeCountText = 41977;
constexpr UINT kCalibrationGroupedText = 41978;
constexpr UINT kCalibrationSequentialText = 41979;
constexpr UINT kCalibrationOneSpoolText = 41983;
constexpr UINT kCalibrationSeveralSpoolsText = 41984;
constexpr UINT kCalibrationThermocouplesText = 41985;
constexpr UINT kCalibrationTickProbesText = 41986;
constexpr UINT kCalibrationProbesInSetsText = 41987;
constexpr UINT kCalibrationNoSetYetText = 41988;
constexpr UINT kCalibrationSpoolToEditText = 41989;
constexpr UINT kCalibrationEditSetText = 41990;
constexpr UINT kCalibrationGoOnAndSaveText = 41991;
constexpr UINT kSequentialProbeHeader = 2009;
constexpr UINT kSequentialEditLabel = 2874;
constexpr UINT kThermocoupleEditLabel = 2030;
constexpr UINT kCalibrationProbeHeader = 154;
constexpr UINT kCalibrationNoProbeTicked = 888;
// Both limits are inclusive: 1 and 100 are accepted, 0 and 101 are not.
constexpr int kProbeCountLowest = 1;
constexpr int kProbeCountHighest = 100;
constexpr int kProbeColumnWidth = 30;

// Item 0 is the width of the identifier column and item 1 that of the probe list. The probe page
// and the edit page both use them, so their grids stay alike.
int SetColumnWidth(int item)
{
    return GetResourceListWidth(item, kCalibrationSetColumnWidths, 0);
}

CString SetProbeList(const CMeasurementCorrectionProbes& set)
{
    return set.GetProbeListText(false, true);
}

// The radio is a child of the page, and Qt lets radios with the same parent exclude each other.
// AddControl registers the id through which the dialog button calls find it. The order of calls is
// the order on the page.
QRadioButton* AddRadio(CWizardDlgBase* page, QVBoxLayout* layout, int id, const QString& text)
{
    auto* radio = new QRadioButton(text, page);
    page->AddControl(radio, id);
    layout->addWidget(radio);
    return radio;
}

// Null when there are no application services; callers test for it.
CGlobalOptions* CalibrationPageOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

}  // namespace calibration_wizard_pages

// ---- number of probes

CCalibrationWizardSelectNoOfProbes::CCalibrationWizardSelectNoOfProbes(CCalibrationOffsetWizard* wizard)
    : CWizardDlgBase(IDD, wizard)
{
    using namespace calibration_wizard_pages;
    m_nHelpId = 5403;
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(LoadWizardText(kCalibrationProbeCountText), this));
    auto* count = new QLineEdit(this);
    AddControl(count, IDC_PROBE_COUNT);
    row->addWidget(count);
    row->addStretch(1);
    layout->addLayout(row);
    AddRadio(this, layout, IDC_GROUPED, LoadWizardText(kCalibrationGroupedText));
    AddRadio(this, layout, IDC_SEQUENTIAL, LoadWizardText(kCalibrationSequentialText));
    layout->addStretch(1);
}

CCalibrationOffsetWizard* CCalibrationWizardSelectNoOfProbes::Wizard() const
{
    return static_cast<CCalibrationOffsetWizard*>(GetWizard());
}

BOOL CCalibrationWizardSelectNoOfProbes::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    CheckDlgButton(IDC_GROUPED, 1);
    CheckDlgButton(IDC_SEQUENTIAL, 0);
    return TRUE;
}

CString CCalibrationWizardSelectNoOfProbes::GetPageTitle()
{
    return LoadWizardString(calibration_wizard_pages::kProbeCountTitle);
}

int CCalibrationWizardSelectNoOfProbes::OnHelp()
{
    return CCalibrationOffsetWizard::ShowCalibrationHelp(m_nHelpId);
}

// Filling the page writes the count in any case. Storing reads and checks it only while the field
// is enabled; with a disabled field m_probeCount keeps its value.
void CCalibrationWizardSelectNoOfProbes::DoDataExchange(CDataExchange* pDX)
{
    using namespace calibration_wizard_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_PROBE_COUNT, m_probeCount);
        return;
    }
    if (GetDlgItem(IDC_PROBE_COUNT)->isEnabled()) {
        DDX_Text(pDX, IDC_PROBE_COUNT, m_probeCount);
        DDV_MinMaxInt(pDX, m_probeCount, kProbeCountLowest, kProbeCountHighest);
    }
}

// Acts on forward moves alone. Coming back to the page leaves the typed count and the radios as
// they were, and leaving it backwards stores nothing.
void CCalibrationWizardSelectNoOfProbes::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace calibration_wizard_pages;
    CCalibrationOffsetWizard* wizard = Wizard();
    CGlobalOptions* options = CalibrationPageOptions();
    if (!forward || options == nullptr || wizard == nullptr || wizard->GetCorrection() == nullptr)
        return;
    if (activate) {
        // The member is set first because UpdateData(FALSE) copies it into the field.
        m_probeCount = wizard->GetProbeCount();
        UpdateData(FALSE);
        GetDlgItem(IDC_PROBE_COUNT)->setFocus();
        return;
    }
    // The wizard has already stored the page's data (Next).
    CMeasurementCorrection* correction = wizard->GetCorrection();
    wizard->SetProbeCount(m_probeCount);
    // Sequential calibration starts from an empty correction. RemoveAll must come before
    // AddNextProbeSet, or the new set would be deleted again; it also means that going back and
    // pressing Next a second time starts over instead of adding to the old sets.
    if (IsDlgButtonChecked(IDC_SEQUENTIAL) == 1) {
        wizard->SetLoopStarted(0);
        correction->RemoveAll();
        correction->m_nUsagePerGroup = 1;
        wizard->AddNextProbeSet();
        wizard->SetSameSpool(0);
    } else {
        // Existing sets stay in place here. The page that asks for one spool or several clears
        // them when it is left forward.
        correction->m_nUsagePerGroup = 0;
    }
    // Reached from both branches, so the options hold the count however the probes are grouped.
    options->SetNumberOfMultipleLoggerProbesTUS(m_probeCount);
}

// 1 stands for the sequential branch, 0 for the grouped one.
int CCalibrationWizardSelectNoOfProbes::GetNextChoice()
{
    return IsDlgButtonChecked(IDC_SEQUENTIAL) == 1 ? 1 : 0;
}

// ---- one spool or several

CCalibrationWizardSameSpoolOrDifferentDlg::CCalibrationWizardSameSpoolOrDifferentDlg(CCalibrationOffsetWizard* wizard)
    : CWizardDlgBase(IDD, wizard)
{
    using namespace calibration_wizard_pages;
    m_nHelpId = 5404;
    auto* layout = new QVBoxLayout(this);
    AddRadio(this, layout, IDC_SAME_SPOOL, LoadWizardText(kCalibrationOneSpoolText));
    AddRadio(this, layout, IDC_SPOOLS, LoadWizardText(kCalibrationSeveralSpoolsText));
    AddRadio(this, layout, IDC_THERMOCOUPLES, LoadWizardText(kCalibrationThermocouplesText));
    layout->addStretch(1);
}

CCalibrationOffsetWizard* CCalibrationWizardSameSpoolOrDifferentDlg::Wizard() const
{
    return static_cast<CCalibrationOffsetWizard*>(GetWizard());
}

BOOL CCalibrationWizardSameSpoolOrDifferentDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    CheckDlgButton(IDC_SAME_SPOOL, 1);
    return TRUE;
}

CString CCalibrationWizardSameSpoolOrDifferentDlg::GetPageTitle()
{
    return LoadWizardString(calibration_wizard_pages::kSpoolTitle);
}

int CCalibrationWizardSameSpoolOrDifferentDlg::OnHelp()
{
    return CCalibrationOffsetWizard::ShowCalibrationHelp(m_nHelpId);
}

// Does its work on leaving forward and rebuilds the correction from nothing, so sets from an
// earlier pass through the wizard are dropped.
void CCalibrationWizardSameSpoolOrDifferentDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CCalibrationOffsetWizard* wizard = Wizard();
    if (activate || !forward || wizard == nullptr || wizard->GetCorrection() == nullptr)
        return;
    CMeasurementCorrection* correction = wizard->GetCorrection();
    // The probe page switches Back off when this flag is set and no finished set exists, so it has
    // to be cleared before a new round of sets.
    wizard->SetLoopStarted(0);
    correction->RemoveAll();
    if (IsDlgButtonChecked(IDC_SAME_SPOOL) == 1) {
        wizard->SetSameSpool(1);
        // One spool means one set holding all probes, numbered from 1: a count of 4 gives probes
        // 1, 2, 3 and 4. The count comes from the wizard, where the page for the number of probes
        // stored it.
        CMeasurementCorrectionProbes all = MakeDefaultCalibrationProbeSet(CCalibrationOffsetWizard::IsCelsiusUser());
        for (int p = 1; p <= wizard->GetProbeCount(); ++p)
            all.AddProbe(static_cast<unsigned>(p));
        correction->AddCorrectionProbes(&all);
        correction->m_nVariant = 0;
    } else {
        // No set is added here, because the probe page appends one each time it is entered
        // forward.
        wizard->SetSameSpool(0);
        // The variant is 0 for spools and 1 for single thermocouples.
        correction->m_nVariant = IsDlgButtonChecked(IDC_SPOOLS) == 1 ? 0 : 1;
    }
}

// Returns 0 when sets must still be defined and 1 for a single spool, whose one set is already
// complete.
int CCalibrationWizardSameSpoolOrDifferentDlg::GetNextChoice()
{
    return IsDlgButtonChecked(IDC_SPOOLS) == 1 || IsDlgButtonChecked(IDC_THERMOCOUPLES) == 1 ? 0 : 1;
}

// ---- the probes of the next set

CCalibrationWizardSelectThermocouplesDlg::CCalibrationWizardSelectThermocouplesDlg(CCalibrationOffsetWizard* wizard)
    : CWizardDlgBase(IDD, wizard)
{
    m_nHelpId = 5406;
    auto* layout = new QVBoxLayout(this);
    // This row is created early but added to the layout after the probe grid, which places label 2
    // and its tail between the two grids.
    auto* labels = new QHBoxLayout;
    auto* label1 = new QLabel(LoadWizardText(calibration_wizard_pages::kCalibrationTickProbesText), this);
    AddControl(label1, IDC_LABEL1);
    layout->addWidget(label1);
    auto* label2 = new QLabel(LoadWizardText(calibration_wizard_pages::kSetProbesHeader), this);
    AddControl(label2, IDC_LABEL2);
    labels->addWidget(label2);
    auto* tail = new QLabel(LoadWizardText(calibration_wizard_pages::kCalibrationProbesInSetsText), this);
    AddControl(tail, IDC_LABEL2_TAIL);
    labels->addWidget(tail, 1);
    m_probeGrid = new CGXGrid(this);
    AddControl(m_probeGrid, IDC_PROBES);
    layout->addWidget(m_probeGrid);
    layout->addLayout(labels);
    m_setGrid = new CGXGrid(this);
    AddControl(m_setGrid, IDC_SETS);
    layout->addWidget(m_setGrid, 1);
    // Takes the place of the set grid while no set is finished; FillPage shows one or the other.
    auto* none = new QLabel(LoadWizardText(calibration_wizard_pages::kCalibrationNoSetYetText), this);
    AddControl(none, IDC_NO_SETS);
    layout->addWidget(none);
    layout->addStretch(1);
}

CCalibrationOffsetWizard* CCalibrationWizardSelectThermocouplesDlg::Wizard() const
{
    return static_cast<CCalibrationOffsetWizard*>(GetWizard());
}

BOOL CCalibrationWizardSelectThermocouplesDlg::OnInitDialog()
{
    using namespace calibration_wizard_pages;
    m_probeGrid->Initialize();
    m_probeGrid->EnableHeaders(FALSE, TRUE);
    m_probeGrid->SetRowCount(1);
    // A starting size only. FillPage later sets one column for each free probe.
    m_probeGrid->SetColCount(10);
    ApplyOptionsGridFont(m_probeGrid, 0, FALSE);
    m_setGrid->Initialize();
    m_setGrid->EnableHeaders(FALSE, TRUE);
    m_setGrid->SetRowCount(1);
    m_setGrid->SetColCount(2);
    m_setGrid->SetColWidth(1, 1, SetColumnWidth(0));
    m_setGrid->SetColWidth(2, 2, SetColumnWidth(1));
    m_setGrid->SetRowHeight(0, 0, 30);
    m_setGrid->SetValueRange(CGXRange(0, 1), LoadWizardString(kSpoolIdentifierHeader));
    m_setGrid->SetValueRange(CGXRange(0, 2), LoadWizardString(kSetProbesHeader));
    CWizardDlgBase::OnInitDialog();
    return TRUE;
}

CString CCalibrationWizardSelectThermocouplesDlg::GetPageTitle()
{
    return LoadWizardString(calibration_wizard_pages::kThermocouplesTitle);
}

int CCalibrationWizardSelectThermocouplesDlg::OnHelp()
{
    return CCalibrationOffsetWizard::ShowCalibrationHelp(m_nHelpId);
}

// Keeps the number of sets in step with the user's moves. Entering forward appends a set to be
// filled in, and leaving backwards removes it: with two finished sets, entering makes three and
// Back returns to two. Entering backwards appends nothing, so the set defined last is shown again
// with its ticks.
void CCalibrationWizardSelectThermocouplesDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CCalibrationOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCorrection() : nullptr;
    if (correction == nullptr)
        return;
    if (activate) {
        if (forward) {
            const CMeasurementCorrectionProbes next =
                MakeDefaultCalibrationProbeSet(CCalibrationOffsetWizard::IsCelsiusUser());
            correction->AddCorrectionProbes(&next);
        }
        // Must follow the append, since FillPage takes the last set as the one being defined.
        UpdateData(FALSE);
    } else if (!forward && correction->GetCorrectionProbesCount() > 0) {
        correction->RemoveCorrectionProbes(correction->GetCorrectionProbesCount() - 1);
    }
}

// An exchange in either direction clears the flag that all probes are assigned; IsPageComplete
// sets it again if the ticks justify it. The ticks themselves are read there and not here.
void CCalibrationWizardSelectThermocouplesDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    CCalibrationOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCorrection() : nullptr;
    if (correction == nullptr || correction->GetCorrectionProbesCount() < 1)
        return;
    wizard->SetAllProbesAssigned(0);
    if (!pDX->m_bSaveAndValidate)
        FillPage();
}

// Relies on its caller having checked the wizard, the correction and that there is at least one
// set; with none, the index below would be -1.
void CCalibrationWizardSelectThermocouplesDlg::FillPage()
{
    using namespace calibration_wizard_pages;
    CCalibrationOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard->GetCorrection();
    // With three sets this is 2: sets 0 and 1 are finished and listed in the lower grid, and set 2
    // is the one being defined.
    const int earlier = correction->GetCorrectionProbesCount() - 1;
    const CMeasurementCorrectionProbes* defined = correction->GetCorrectionProbes(earlier);
    const bool thermocouples = wizard->IsThermocoupleMode();
    // Saves the spool wording once, before it can be overwritten. Without the flag, a second fill
    // in thermocouple mode would save the thermocouple text as the original, and spool mode could
    // not get its labels back.
    if (!m_labelsKept) {
        m_label1Text = GetDlgItemText(IDC_LABEL1);
        m_label2Text = GetDlgItemText(IDC_LABEL2);
        m_labelsKept = true;
    }
    SetDlgItemText(IDC_LABEL1, thermocouples ? LoadWizardString(kThermocoupleLabel1) : m_label1Text);
    SetDlgItemText(IDC_LABEL2, thermocouples ? LoadWizardString(kThermocoupleLabel2) : m_label2Text);

    // The order of this list is the order of the grid columns, and IsPageComplete uses it to turn
    // ticks back into probe numbers. Refill the grid whenever the list changes.
    m_freeProbes = FreeCalibrationProbes(*correction, wizard->GetProbeCount());
    m_probeGrid->setVisible(!m_freeProbes.empty());
    if (!m_freeProbes.empty()) {
        m_setGrid->SetValueRange(CGXRange(0, 1), LoadWizardString(thermocouples ? kThermocoupleIdentifierHeader
                                                                                : kSpoolIdentifierHeader));
        CGlobalOptions* options = CalibrationPageOptions();
        const ROWCOL columns = static_cast<ROWCOL>(m_freeProbes.size());
        m_probeGrid->SetColCount(columns);
        for (ROWCOL col = 1; col <= columns; ++col) {
            // Columns count from 1 and the list from 0. If probes 3, 5 and 8 are free, column 2
            // shows probe 5.
            const unsigned probe = m_freeProbes[col - 1];
            CString header;
            header.Format(LoadWizardString(kCalibrationProbeHeader).GetString(), static_cast<long>(probe));
            // At least as wide as the probe's name.
            const int named = m_probeGrid->fontMetrics().horizontalAdvance(kalvix::ui::ToQString(header)) + 8;
            // A name 41 pixels wide gives a column of 49, while one of 18 would give 26 and is
            // raised to 30.
            m_probeGrid->SetColWidth(col, col, std::max(kProbeColumnWidth, named));
            m_probeGrid->SetValueRange(CGXRange(0, col), header);
            // Probes are numbered from 1 but colours from 0, hence the minus 1. Without options
            // the header keeps its default colour.
            if (options != nullptr)
                m_probeGrid->SetStyleRange(CGXRange(0, col),
                                           CGXStyle().SetTextColor(options->GetProbeColors()->GetProbeColour(
                                               static_cast<int>(probe) - 1, -1)));
            // A single remaining probe leaves no choice, so it is ticked in advance. Otherwise the
            // ticks follow the set being defined, which restores them when the user comes back.
            const bool ticked = m_freeProbes.size() == 1 || defined->ContainsProbe(probe);
            m_probeGrid->MakeCellA3DCheckBox(1, col, "", ticked ? TRUE : FALSE);
            m_probeGrid->SetStyleRange(CGXRange(1, col), CGXStyle().SetHorizontalAlignment(DT_CENTER));
        }
        m_probeGrid->SetRowHeight(1, 1, 25);
        // The visible width stops at kVisibleProbeColumns, even when there are more free probes.
        CCalibrationOffsetWizard::FitPageGrid(m_probeGrid, 1, std::min<ROWCOL>(columns, kVisibleProbeColumns));
        m_probeGrid->EnableColSizing(FALSE);
        m_probeGrid->EnableRowSizing(FALSE);
        m_probeGrid->EnableCellSelection(FALSE);
        // Disables the header cells in row 0; the check boxes in row 1 stay usable.
        m_probeGrid->EnableCells(0, 1, 0, static_cast<int>(columns), FALSE);
        m_probeGrid->setFocus();
    }
    // Back is allowed by default and taken away again at the end if the loop has started but no
    // finished set is left.
    wizard->EnableBack(TRUE);
    m_setGrid->setVisible(earlier > 0);
    GetDlgItem(IDC_NO_SETS)->setVisible(earlier == 0);
    if (earlier > 0) {
        m_setGrid->SetRowCount(static_cast<ROWCOL>(earlier));
        m_setGrid->SetColCount(2);
        for (int i = 0; i < earlier; ++i) {
            const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(i);
            const ROWCOL row = static_cast<ROWCOL>(i + 1);
            m_setGrid->SetValueRange(CGXRange(row, 1), set->m_strProbeIdentifier);
            m_setGrid->SetValueRange(CGXRange(row, 2), SetProbeList(*set));
        }
        m_setGrid->EnableColSizing(FALSE);
        m_setGrid->EnableRowSizing(FALSE);
        m_setGrid->EnableCellSelection(FALSE);
        m_setGrid->SetReadOnly(TRUE);
        // Remembers that at least one set was finished, which the branch below needs once the list
        // is empty again.
        wizard->SetLoopStarted(1);
    } else if (wizard->GetLoopStarted()) {
        wizard->EnableBack(FALSE);
    }
}

// Reads the ticks into the last set. Returns 1 to go on and 0 to stay; without any set there is
// nothing to check and the page passes.
int CCalibrationWizardSelectThermocouplesDlg::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace calibration_wizard_pages;
    CCalibrationOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCorrection() : nullptr;
    const int count = correction != nullptr ? correction->GetCorrectionProbesCount() : 0;
    if (count == 0)
        return 1;
    std::vector<unsigned> ticked;
    // Uses the same mapping as FillPage: entry i of the list is column i + 1.
    for (size_t i = 0; i < m_freeProbes.size(); ++i)
        if (m_probeGrid->IsChecked(1, static_cast<ROWCOL>(i + 1)) != FALSE)
            ticked.push_back(m_freeProbes[i]);
    if (ticked.empty()) {
        AfxMessageBox(LoadWizardString(kCalibrationNoProbeTicked), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    CMeasurementCorrectionProbes* defined = correction->GetCorrectionProbes(count - 1);
    // Emptied first, so that probes unticked since an earlier visit do not stay in the set.
    defined->RemoveAllProbes();
    for (unsigned probe : ticked)
        defined->AddProbe(probe);
    // The free probes are used up when all of them are ticked. With 5, 6 and 7 free, ticking 5 and
    // 6 leaves the flag at 0 because probe 7 still has no set.
    if (ticked.size() == m_freeProbes.size())
        wizard->SetAllProbesAssigned(1);
    return 1;
}

// ---- the set to edit next

CCalibrationWizardEditOrSkipDlg::CCalibrationWizardEditOrSkipDlg(CCalibrationOffsetWizard* wizard)
    : CWizardDlgBase(IDD, wizard)
{
    using namespace calibration_wizard_pages;
    m_nHelpId = IDD;
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(LoadWizardText(kCalibrationSpoolToEditText), this);
    AddControl(label, IDC_LABEL);
    layout->addWidget(label);
    m_setGrid = new CGXGrid(this);
    AddControl(m_setGrid, IDC_SETS);
    layout->addWidget(m_setGrid, 1);
    AddRadio(this, layout, IDC_EDIT, LoadWizardText(kCalibrationEditSetText));
    AddRadio(this, layout, IDC_SAVE, LoadWizardText(kCalibrationGoOnAndSaveText));
    // The grid reports several mouse events through this one signal; only a completed left click
    // counts as choosing a set.
    connect(m_setGrid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE*, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED)
            OnGridClicked();
    });
}

CCalibrationOffsetWizard* CCalibrationWizardEditOrSkipDlg::Wizard() const
{
    return static_cast<CCalibrationOffsetWizard*>(GetWizard());
}

BOOL CCalibrationWizardEditOrSkipDlg::OnInitDialog()
{
    using namespace calibration_wizard_pages;
    CCalibrationOffsetWizard* wizard = Wizard();
    if (wizard != nullptr && wizard->GetCorrection() != nullptr) {
        // Click notification is off while the grid is set up and on again at the end of the block.
        // A return added in between would leave the grid deaf to clicks.
        m_setGrid->EnableNotification(GXNB_LBUTTONCLICKED, FALSE);
        m_setGrid->Initialize();
        m_setGrid->EnableHeaders(FALSE, TRUE);
        m_setGrid->SetRowCount(1);
        m_setGrid->SetColCount(3);
        m_setGrid->SetMode(1);
        m_setGrid->SetCellSelection(1, 1, 1, 3, FALSE);
        m_setGrid->SetColWidth(1, 1, 30);
        m_setGrid->SetColWidth(2, 2, SetColumnWidth(0));
        m_setGrid->SetColWidth(3, 3, SetColumnWidth(1));
        m_setGrid->SetRowHeight(0, 0, 30);
        const bool sequential = wizard->IsSequentialMode();
        // Sequential mode is tested first and so wins over thermocouple mode; the label below the
        // base call follows the same order.
        const UINT identifier = sequential                    ? kSequentialIdentifierHeader
                                : wizard->IsThermocoupleMode() ? kThermocoupleIdentifierHeader
                                                               : kSpoolIdentifierHeader;
        m_setGrid->SetValueRange(CGXRange(0, 1), CString());
        m_setGrid->SetValueRange(CGXRange(0, 2), LoadWizardString(identifier));
        m_setGrid->SetValueRange(CGXRange(0, 3), LoadWizardString(sequential ? kSequentialProbeHeader : kSetProbesHeader));
        m_setGrid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    }
    CWizardDlgBase::OnInitDialog();
    CheckDlgButton(IDC_EDIT, 1);
    CheckDlgButton(IDC_SAVE, 0);
    // In plain spool mode neither branch applies and the text from the constructor stays.
    if (wizard != nullptr && wizard->IsSequentialMode())
        SetDlgItemText(IDC_LABEL, LoadWizardString(kSequentialEditLabel));
    else if (wizard != nullptr && wizard->IsThermocoupleMode())
        SetDlgItemText(IDC_LABEL, LoadWizardString(kThermocoupleEditLabel));
    return TRUE;
}

CString CCalibrationWizardEditOrSkipDlg::GetPageTitle()
{
    return LoadWizardString(calibration_wizard_pages::kEditOrSkipTitle);
}

int CCalibrationWizardEditOrSkipDlg::OnHelp()
{
    return CCalibrationOffsetWizard::ShowCalibrationHelp(IDD);
}

// Fills the grid and stores nothing: the radios and the selected row are read in OnActivatePage.
// Each fill makes the tick cells in column 1 anew, so marks for edited sets do not outlast it.
void CCalibrationWizardEditOrSkipDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    CCalibrationOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCorrection() : nullptr;
    if (pDX->m_bSaveAndValidate || correction == nullptr)
        return;
    m_setGrid->EnableNotification(GXNB_LBUTTONCLICKED, FALSE);
    const int count = correction->GetCorrectionProbesCount();
    m_setGrid->SetRowCount(static_cast<ROWCOL>(count));
    for (int i = 0; i < count; ++i) {
        const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(i);
        const ROWCOL row = static_cast<ROWCOL>(i + 1);
        m_setGrid->MakeCellATickToggle(row, 1, FALSE, FALSE);
        m_setGrid->SetValueRange(CGXRange(row, 2), set->m_strProbeIdentifier);
        m_setGrid->SetValueRange(CGXRange(row, 3), calibration_wizard_pages::SetProbeList(*set));
    }
    ApplyOptionsGridFont(m_setGrid, 0, FALSE);
    CCalibrationOffsetWizard::FitPageGrid(m_setGrid, static_cast<ROWCOL>(count), 3);
    m_setGrid->EnableColSizing(FALSE);
    m_setGrid->EnableRowSizing(FALSE);
    // With no sets the range would run from row 1 to row 0, so the call is skipped.
    if (count > 0)
        m_setGrid->EnableCells(1, 1, count, 3, FALSE);
    m_setGrid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
}

// On return from editing, marks the set just edited and moves to the next one; on leaving forward,
// tells the wizard which set to edit. Back is switched off in either case, whenever there is a
// correction.
void CCalibrationWizardEditOrSkipDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CCalibrationOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCorrection() : nullptr;
    if (correction == nullptr)
        return;
    wizard->EnableBack(FALSE);
    m_setGrid->EnableNotification(GXNB_LBUTTONCLICKED, FALSE);
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    // Row 0 is the header, so a selection there does not count as a set. It is read before the
    // code below moves it, while it still points at the set that was edited.
    const bool selected = m_setGrid->GetCellSelection(top, left, bottom, right) != FALSE && top >= 1;
    if (activate && forward && wizard->GetReturningFromEdit()) {
        const int count = correction->GetCorrectionProbesCount();
        // Rewrites just the identifiers, which editing may have changed. A full data exchange
        // would also remake the tick cells and lose track of the sets already done.
        for (int i = 0; i < count; ++i)
            m_setGrid->SetValueRange(CGXRange(static_cast<ROWCOL>(i + 1), 2),
                                     correction->GetCorrectionProbes(i)->m_strProbeIdentifier);
        if (selected)
            m_setGrid->SetCheck(static_cast<int>(top), 1, 1);
        // Finds the first row without a tick, and 0 means there is none. With rows 1 and 3 of four
        // ticked, the result is 2.
        int next = 0;
        for (int row = 1; row <= count && next == 0; ++row)
            if (m_setGrid->IsChecked(static_cast<DWORD>(row), 1) == FALSE)
                next = row;
        if (next > 0) {
            m_setGrid->SetCellSelection(static_cast<DWORD>(next), 1, static_cast<DWORD>(next), 3, FALSE);
            m_setGrid->SetBottomRow(static_cast<DWORD>(next));
        } else {
            // Every set has been edited, so saving becomes the proposed choice.
            CheckDlgButton(IDC_EDIT, 0);
            CheckDlgButton(IDC_SAVE, 1);
            GetDlgItem(IDC_SAVE)->setFocus();
        }
    } else if (!activate && forward) {
        // Cleared on leaving so that a later forward entry does not tick a row unless the flag has
        // been set again.
        wizard->SetReturningFromEdit(0);
        if (IsDlgButtonChecked(IDC_EDIT) == 1 && selected)
            wizard->SetEditIndex(static_cast<int>(top) - 1);
    }
    m_setGrid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
}

// Picking a row means the user wants to edit that set, so this overrides a save choice, including
// the one proposed once all sets are ticked.
void CCalibrationWizardEditOrSkipDlg::OnGridClicked()
{
    CheckDlgButton(IDC_EDIT, 1);
    CheckDlgButton(IDC_SAVE, 0);
}

// 0 leads to editing the chosen set, 1 to saving.
int CCalibrationWizardEditOrSkipDlg::GetNextChoice()
{
    return IsDlgButtonChecked(IDC_EDIT) == 1 ? 0 : 1;
}
