/*
 * Runs the wizard page on which a recipe gets its line speed, process time or minutes per car and,
 * when the page is opened with the reflow flag, its reflow percentage and length. The constructor
 * builds the controls, OnInitDialog hides those the flag or mode rules out, and OnActivatePage
 * fills the rest when the page is entered going forward. DoDataExchange carries values both ways
 * and writes straight into the recipe, which the page does not copy. The oven is read from the
 * process file: its type and count of inner zones decide what may be edited. The enabled state
 * that ApplyPerZoneRule gives the speed field later decides whether a single speed is stored, so
 * the two must stay in step.
 */
#include "kalvix/setup/ui/recipe/recipe_oven_settings_page.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/line_speeds_grid.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "kalvix/setup/ui/process_axis_zoom_dlg.h"
#include "kalvix/wizard/ui/recipe_checking_wizard.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace recipe_oven_settings_page {
constexpr UINT IDS_OVEN_SETTINGS_TITLE = 646;
constexpr UINT IDS_PROCESS_TIME_LABEL = 259;
constexpr UINT IDS_CAR_MINUTES_LABEL = 524;
constexpr UINT IDS_SPEED_LABEL = 383;
constexpr UINT IDS_REFLOW_LENGTH_LABEL = 384;
constexpr UINT IDS_PER_CAR_RANGE = 526;
constexpr UINT IDS_PER_ZONE = 528;
constexpr UINT IDS_CUSTOM_ZOOM = 41510;
constexpr UINT IDS_ZOOM_BUTTON = 41511;
constexpr int kProcessTimeRecipe = 8;
constexpr int kKilnCarRecipe = 10;
// Recipe types and oven types are separate numberings: 10 is compared with GetRecipeType, while
// the 4 below is compared with GetOvenTypeCode. The two must not be swapped.
constexpr int kKilnCarOven = 4;
constexpr int kWavePalletRecipe = 7;
constexpr int kWaveLevelRecipe = 11;
constexpr int kLargestReflowPercent = 100;

// Puts the unit where the loaded text has "%s": a text "Speed (%s)" with the unit "cm/min" would
// become "Speed (cm/min)". A text without the placeholder comes back as loaded.
CString WithUnit(UINT id, const std::string& unit)
{
    CString text = LoadWizardString(id);
    text.Replace("%s", unit.c_str());
    return text;
}

// Null when there are no application services, so callers test the result before they use it;
// without a formatter DoDataExchange moves no values at all.
const CUnitsFormatter* OvenSettingsUnits()
{
    const IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetUnitsFormatter() : nullptr;
}

} // namespace recipe_oven_settings_page

// ---------------------------------------------------------------------------
// CRecipeSetupWizardOvenSettingsDlg

CRecipeSetupWizardOvenSettingsDlg::CRecipeSetupWizardOvenSettingsDlg(CWizard* wizard, CRecipe* recipe, int mode,
                                                                     int reflow, CProcessFile* processFile)
    : CWizardDlgBase(IDD, wizard), m_pRecipe(recipe), m_nMode(mode), m_bReflow(reflow), m_pProcessFile(processFile)
{
    // For mode 0, or a wizard that does not implement the checking interface, m_checkRecipe stays
    // empty and DoDataExchange skips the check. The stored function holds a plain pointer to the
    // wizard, so it must not be called after the wizard is gone.
    m_nHelpId = IDD;
    // Inside the board set-up and characterisation wizards the owner checks
    // the recipe before the page is left.
    if (auto* checker = dynamic_cast<IRecipeCheckingWizard*>(wizard); checker != nullptr && (mode == 1 || mode == 2))
        m_checkRecipe = [checker](CRecipe& recipe) { return checker->CheckRecipe(recipe); };
    // The layout is installed on the page itself, so the widgets added to it become the page's
    // children and are deleted with it. The two grid pointers kept as members therefore need no
    // delete.
    auto* layout = new QGridLayout(this);
    // This one field serves a process time, the minutes of a car or a line speed, depending on the
    // recipe type; OnActivatePage sets the matching label.
    layout->addWidget(AddControl(new QLabel, IDC_SPEED_UNIT), 0, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_SPEED), 0, 1);
    layout->addWidget(AddControl(new QCheckBox, IDC_PER_ZONE), 1, 0, 1, 2);
    m_zoneGrid = new CLinespeedsGrid;
    layout->addWidget(AddControl(m_zoneGrid, IDC_ZONE_GRID), 2, 0, 1, 3);
    m_segmentGrid = new CKilnPushGrid;
    layout->addWidget(AddControl(m_segmentGrid, IDC_SEGMENT_GRID), 3, 0, 1, 3);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("+")), IDC_ADD_SEGMENT), 4, 0);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("-")), IDC_DELETE_SEGMENT), 4, 1);
    layout->addWidget(AddControl(new QLabel, IDC_REFLOW_PERCENT_UNIT), 5, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_REFLOW_PERCENT), 5, 1);
    layout->addWidget(AddControl(new QLabel, IDC_REFLOW_LENGTH_UNIT), 6, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_REFLOW_LENGTH), 6, 1);
    layout->addWidget(AddControl(new QCheckBox, IDC_CUSTOM_ZOOM), 7, 0);
    layout->addWidget(AddControl(new QPushButton, IDC_ZOOM), 7, 1);
    layout->addWidget(AddControl(new QLabel, IDC_NOTE), 8, 0, 1, 3);
    layout->setRowStretch(2, 1);
    // The clicked signal is sent for the user's clicks but not for setChecked. Code that sets one
    // of these boxes must therefore apply the consequences itself, as OnActivatePage and
    // DoDataExchange do.
    connect(GetDlgItemAs<QCheckBox>(IDC_PER_ZONE), &QCheckBox::clicked, this, [this] { OnPerZoneClicked(); });
    connect(GetDlgItemAs<QCheckBox>(IDC_CUSTOM_ZOOM), &QCheckBox::clicked, this,
            [this] { EnableDlgItem(IDC_ZOOM, IsDlgButtonChecked(IDC_CUSTOM_ZOOM) ? TRUE : FALSE); });
    connect(GetDlgItemAs<QPushButton>(IDC_ZOOM), &QPushButton::clicked, this, [this] { OnZoom(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_SEGMENT), &QPushButton::clicked, this, [this] { OnAddSegment(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_SEGMENT), &QPushButton::clicked, this,
            [this] { OnDeleteSegment(); });
}

CRecipeSetupWizardOvenSettingsDlg::~CRecipeSetupWizardOvenSettingsDlg() = default;

CString CRecipeSetupWizardOvenSettingsDlg::GetPageTitle()
{
    return oven_setup_wizard_pages::IndustryText(recipe_oven_settings_page::IDS_OVEN_SETTINGS_TITLE);
}

int CRecipeSetupWizardOvenSettingsDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// The answer is 1 just when mode 0, the reflow flag and recipe type 7 or 11 come together. Mode 0
// with the flag and type 7 gives 1; the same recipe in mode 1 gives 0.
int CRecipeSetupWizardOvenSettingsDlg::GetNextChoice()
{
    using namespace recipe_oven_settings_page;
    const int type = m_pRecipe != nullptr ? m_pRecipe->GetRecipeType() : 0;
    return m_nMode == 0 && m_bReflow && (type == kWavePalletRecipe || type == kWaveLevelRecipe) ? 1 : 0;
}

// Looked up afresh at each call rather than kept, so a change of oven in the process file is seen
// at once. Callers must expect null.
COven* CRecipeSetupWizardOvenSettingsDlg::Oven() const
{
    return m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
}

// Zones outside the oven and missing zones are left out: ten zones of which two lie outside give
// 8. Without an oven the result is 0, which IsFixed takes as nothing to edit.
int CRecipeSetupWizardOvenSettingsDlg::InnerZoneCount() const
{
    const COven* oven = Oven();
    int count = 0;
    for (int i = 0; oven != nullptr && i < oven->GetZoneCount(); ++i)
        if (const CZone* zone = oven->GetZone(i); zone != nullptr && zone->IsInsideOven())
            ++count;
    return count;
}

// Asks the recipe's type, whereas ApplyPerZoneRule chooses its grid by the oven's type;
// UpdateSegmentButtons requires both to agree.
bool CRecipeSetupWizardOvenSettingsDlg::IsKiln() const
{
    return m_pRecipe != nullptr && m_pRecipe->GetRecipeType() == recipe_oven_settings_page::kKilnCarRecipe;
}

// True when the speed may not be edited here: there is no inner zone, or the oven is of a timed
// type other than 2. A missing oven is caught by the first test, since its zone count is 0.
bool CRecipeSetupWizardOvenSettingsDlg::IsFixed() const
{
    const COven* oven = Oven();
    if (InnerZoneCount() == 0)
        return true;
    const int type = oven != nullptr ? oven->GetOvenTypeCode() : 0;
    return type != 2 && IsTimedOvenType(type);
}

BOOL CRecipeSetupWizardOvenSettingsDlg::OnInitDialog()
{
    using namespace recipe_oven_settings_page;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_CUSTOM_ZOOM, LoadWizardString(IDS_CUSTOM_ZOOM));
    SetDlgItemText(IDC_ZOOM, LoadWizardString(IDS_ZOOM_BUTTON));
    const CUnitsFormatter* formatter = OvenSettingsUnits();
    m_zoneGrid->SetUnitsFormatter(formatter);
    // The grids are set up just for the page without reflow values. With them the per-zone box is
    // hidden instead, and OnActivatePage neither fills nor shows a grid.
    if (!m_bReflow) {
        for (int id : {static_cast<int>(IDC_REFLOW_LENGTH_UNIT), static_cast<int>(IDC_REFLOW_LENGTH),
                       static_cast<int>(IDC_REFLOW_PERCENT_UNIT), static_cast<int>(IDC_REFLOW_PERCENT)})
            GetDlgItem(id)->setVisible(false);
        m_zoneGrid->Initialize();
        ApplyOptionsGridFont(m_zoneGrid, IDS_GRID_FACE_NAME, TRUE);
        m_segmentGrid->Setup();
    } else {
        GetDlgItem(IDC_PER_ZONE)->setVisible(false);
    }
    // Both grids and the segment buttons start hidden; ApplyPerZoneRule and UpdateSegmentButtons
    // bring them back once the recipe and oven are known.
    m_zoneGrid->setVisible(false);
    m_segmentGrid->setVisible(false);
    GetDlgItem(IDC_ADD_SEGMENT)->setVisible(false);
    GetDlgItem(IDC_DELETE_SEGMENT)->setVisible(false);
    SetDlgItemText(IDC_REFLOW_PERCENT_UNIT, CString("%"));
    if (formatter != nullptr)
        SetDlgItemText(IDC_REFLOW_LENGTH_UNIT, WithUnit(IDS_REFLOW_LENGTH_LABEL, formatter->GetLengthUnitText()));
    if (m_nMode == 1 || m_nMode == 2) {
        GetDlgItem(IDC_CUSTOM_ZOOM)->setVisible(false);
        GetDlgItem(IDC_ZOOM)->setVisible(false);
    }
    return FALSE;
}

void CRecipeSetupWizardOvenSettingsDlg::OnActivatePage(BOOL show, BOOL forward)
{
    using namespace recipe_oven_settings_page;
    GetDlgItem(IDC_NOTE)->setVisible(false);
    // Coming back to the page does not reload it, so the controls keep what they held when the
    // user went on.
    if (!show || !forward || m_pRecipe == nullptr)
        return;
    const CUnitsFormatter* formatter = OvenSettingsUnits();
    const int type = m_pRecipe->GetRecipeType();
    // Runs the loading half of DoDataExchange, which fills the fields from the recipe; the code
    // below then sets labels, visibility and enabled states.
    UpdateData(FALSE);
    if (formatter != nullptr) {
        if (type == kProcessTimeRecipe)
            SetDlgItemText(IDC_SPEED_UNIT, WithUnit(IDS_PROCESS_TIME_LABEL, TimeUnitLabel(*formatter)));
        else if (type == kKilnCarRecipe)
            SetDlgItemText(IDC_SPEED_UNIT, WithUnit(IDS_CAR_MINUTES_LABEL, formatter->GetTimeUnitName(true, 1, false)));
        else
            SetDlgItemText(IDC_SPEED_UNIT, WithUnit(IDS_SPEED_LABEL, formatter->GetSpeedUnitText()));
    }
    SetDlgItemText(IDC_PER_ZONE, LoadWizardString(type == kKilnCarRecipe ? IDS_PER_CAR_RANGE : IDS_PER_ZONE));
    // A process time holds for the whole recipe, so nothing can be split by zone, and the field is
    // editable whatever IsFixed would say.
    if (type == kProcessTimeRecipe) {
        GetDlgItem(IDC_PER_ZONE)->setVisible(false);
        m_zoneGrid->setVisible(false);
        m_segmentGrid->setVisible(false);
        EnableDlgItem(IDC_SPEED, TRUE);
    } else if (!m_bReflow) {
        GetDlgItem(IDC_PER_ZONE)->setVisible(true);
        const CLineSpeed& speeds = m_pRecipe->GetLineSpeed();
        // The zone count here comes from the recipe's own oven settings, not from Oven(). Mode 1
        // with three zones ticks the box; mode 1 with two leaves it clear.
        const bool perZone = speeds.GetMode() == 1 && m_pRecipe->GetOvenSettings().GetZoneCount() > 2;
        GetDlgItemAs<QCheckBox>(IDC_PER_ZONE)->setChecked(perZone);
        if (type == kKilnCarRecipe)
            m_segmentGrid->Fill(dynamic_cast<const CKilnRecipe*>(m_pRecipe), InnerZoneCount());
        else
            m_zoneGrid->Fill(Oven(), &speeds, 8, false);
        // Must follow both the tick and the filling of the grid, because the rule reads the box,
        // the segment grid's row count and whether segments can be added or deleted.
        ApplyPerZoneRule();
    } else {
        EnableDlgItem(IDC_SPEED, IsTimedRecipeType(m_pRecipe->GetRecipeType()) ? FALSE : TRUE);
    }
    GetDlgItem(IDC_SPEED)->setFocus();
}

// Keeps the single speed and the values per zone exclusive: ticking the box disables the speed
// field and shows one grid, the segment grid for oven type 4 and the zone grid otherwise. On a
// fixed oven a ticked box still shows its grid, but the grid, the box and the speed field are all
// locked.
void CRecipeSetupWizardOvenSettingsDlg::ApplyPerZoneRule()
{
    const bool fixed = IsFixed();
    const bool checked = IsDlgButtonChecked(IDC_PER_ZONE) != 0;
    const COven* oven = Oven();
    const bool carOven = oven != nullptr && oven->GetOvenTypeCode() == recipe_oven_settings_page::kKilnCarOven;
    if (checked) {
        EnableDlgItem(IDC_SPEED, FALSE);
        m_segmentGrid->setVisible(carOven);
        m_zoneGrid->setVisible(!carOven);
        if (carOven && m_segmentGrid->GetRowCount() > 0)
            m_segmentGrid->EnableAllCells(fixed ? FALSE : TRUE);
        if (!carOven)
            m_zoneGrid->SetEditable(!fixed, oven);
    } else {
        EnableDlgItem(IDC_SPEED, fixed ? FALSE : TRUE);
        m_zoneGrid->setVisible(false);
        m_segmentGrid->setVisible(false);
    }
    EnableDlgItem(IDC_PER_ZONE, fixed ? FALSE : TRUE);
    if (fixed)
        EnableDlgItem(IDC_SPEED, FALSE);
    UpdateSegmentButtons();
}

void CRecipeSetupWizardOvenSettingsDlg::OnPerZoneClicked()
{
    ApplyPerZoneRule();
}

// The buttons need a type 4 oven, a type 10 recipe and a ticked box to be shown; whether they are
// enabled is then up to the grid. Call this after anything that alters one of these or the number
// of segments.
void CRecipeSetupWizardOvenSettingsDlg::UpdateSegmentButtons()
{
    const COven* oven = Oven();
    const bool shown = oven != nullptr && oven->GetOvenTypeCode() == recipe_oven_settings_page::kKilnCarOven &&
                       IsDlgButtonChecked(IDC_PER_ZONE) != 0 && IsKiln();
    GetDlgItem(IDC_ADD_SEGMENT)->setVisible(shown);
    GetDlgItem(IDC_DELETE_SEGMENT)->setVisible(shown);
    EnableDlgItem(IDC_ADD_SEGMENT, shown && m_segmentGrid->CanAddSegment() ? TRUE : FALSE);
    EnableDlgItem(IDC_DELETE_SEGMENT, shown && m_segmentGrid->CanDeleteSegment() ? TRUE : FALSE);
}

void CRecipeSetupWizardOvenSettingsDlg::OnSegmentCellStored(int row, int column)
{
    m_segmentGrid->OnSegmentCellStored(row, column);
}

void CRecipeSetupWizardOvenSettingsDlg::OnAddSegment()
{
    m_segmentGrid->AddSegment();
    UpdateSegmentButtons();
}

void CRecipeSetupWizardOvenSettingsDlg::OnDeleteSegment()
{
    m_segmentGrid->DeleteSegment();
    UpdateSegmentButtons();
}

void CRecipeSetupWizardOvenSettingsDlg::OnZoom()
{
    if (m_pRecipe == nullptr)
        return;
    CProcessAxisZoomDlg dialog(this, m_pRecipe);
    dialog.DoModal();
}

// When loading, it fills the controls and returns early. When saving, it reads and range-checks
// the fields, writes the speed or time, then the reflow values, and lets the wizard's check judge
// the updated recipe last. Without a recipe or a units formatter neither direction does anything
// beyond the base class.
void CRecipeSetupWizardOvenSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace recipe_oven_settings_page;
    CWizardDlgBase::DoDataExchange(pDX);
    const CUnitsFormatter* formatter = OvenSettingsUnits();
    if (m_pRecipe == nullptr || formatter == nullptr)
        return;
    const int type = m_pRecipe->GetRecipeType();
    auto* reflow = dynamic_cast<CReflowRecipe*>(m_pRecipe);
    auto* kiln = dynamic_cast<CKilnRecipe*>(m_pRecipe);
    CLineSpeed& speeds = m_pRecipe->GetLineSpeed();
    if (!pDX->m_bSaveAndValidate) {
        m_bSpeedEnabled = GetDlgItem(IDC_SPEED)->isEnabled();
        if (type == kProcessTimeRecipe) {
            std::int64_t time = m_pRecipe->GetIndexTime().GetMilliseconds();
            CUnitsExchange::DDX_Time(pDX, IDC_SPEED, time);
        } else if (type == kKilnCarRecipe && kiln != nullptr) {
            // Range 0 supplies the single value shown. The car number is needed for the call but
            // not used, and a recipe without such a range shows 0.
            double minutes = 0.0;
            int car = 1;
            if (!kiln->GetPushIntervalAndCar(0, minutes, car))
                minutes = 0.0;
            // Shown as stored, even outside the range: Next asks for a valid one.
            CUnitsExchange::DDX_Double(pDX, IDC_SPEED, minutes, 2);
        } else {
            // Entry 0 doubles as the single speed, so it is shown even while the speeds are kept
            // per zone.
            double speed = speeds.GetSpeed(0);
            CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED, speed);
        }
        if (m_bReflow && reflow != nullptr) {
            int percent = reflow->GetReflowValue();
            DDX_Text(pDX, IDC_REFLOW_PERCENT, percent);
            double length = reflow->GetReflowLength().GetMillimeters();
            CUnitsExchange::DDX_Length(pDX, IDC_REFLOW_LENGTH, length);
        }
        GetDlgItemAs<QCheckBox>(IDC_CUSTOM_ZOOM)->setChecked(m_pRecipe->m_bFixedValueRange != 0);
        EnableDlgItem(IDC_ZOOM, m_pRecipe->m_bFixedValueRange ? TRUE : FALSE);
        return;
    }
    // A disabled field means its value is not the user's to set, so the branches below for a car
    // or line speed store a single value just when this is true.
    const bool speedEnabled = GetDlgItem(IDC_SPEED)->isEnabled();
    int percent = 0;
    double length = 0.0;
    if (m_bReflow && reflow != nullptr) {
        DDX_Text(pDX, IDC_REFLOW_PERCENT, percent);
        DDV_MinMaxInt(pDX, percent, 0, kLargestReflowPercent);
        CUnitsExchange::DDX_Length(pDX, IDC_REFLOW_LENGTH, length);
        CUnitsExchange::DDV_Length(pDX, length, CMillimeters(kShortestReflowMm, kLengthMillimeters),
                                   CMillimeters(kLongestReflowMm, kLengthMillimeters));
    }
    const bool perZone = IsDlgButtonChecked(IDC_PER_ZONE) != 0 && !m_bReflow;
    // At least one entry, so that a single speed has a place even without an oven; the loop that
    // restores further entries then does not run.
    const int inner = std::max(InnerZoneCount(), 1);
    if (type == kProcessTimeRecipe) {
        std::int64_t time = 0;
        CUnitsExchange::DDX_Time(pDX, IDC_SPEED, time);
        CUnitsExchange::DDV_Time(pDX, time, CMilliseconds(kShortestProcessMs), CMilliseconds(kLongestProcessMs));
        m_pRecipe->SetIndexTime(CMilliseconds(time));
    } else if (type == kKilnCarRecipe && kiln != nullptr) {
        // A car or a time still being typed once its cell's range takes it.
        DDV_Grid(pDX, m_segmentGrid);
        // Brings the typed cells into the segment list, so it has to come before GetSegments,
        // whose result is range-checked and tested for being empty.
        m_segmentGrid->ReadSegmentCells();
        const std::vector<SKilnCarSegment>& segments = m_segmentGrid->GetSegments();
        // With the box ticked but no segments, the speed field is normally disabled too, so
        // neither branch runs and the recipe keeps its cars as they are.
        if (perZone && InnerZoneCount() > 0 && !segments.empty()) {
            for (const SKilnCarSegment& segment : segments)
                CUnitsExchange::DDV_Double(pDX, segment.minutes, kFewestCarMinutes, kMostCarMinutes);
            m_segmentGrid->StoreRanges(*kiln);
        } else if (speedEnabled) {
            double minutes = 0.0;
            CUnitsExchange::DDX_Double(pDX, IDC_SPEED, minutes, 2);
            CUnitsExchange::DDV_Double(pDX, minutes, kFewestCarMinutes, kMostCarMinutes);
            m_segmentGrid->StoreSingle(*kiln, minutes);
        }
    } else if (perZone && InnerZoneCount() > 0) {
        // The speed list is put in mode 1 and sized to the inner zones before the grid writes into
        // it.
        speeds.Initialise(1, InnerZoneCount());
        DDV_Grid(pDX, m_zoneGrid);
        m_zoneGrid->StoreSpeeds(speeds, InnerZoneCount(), 0);
    } else if (speedEnabled) {
        double speed = 0.0;
        CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED, speed);
        // The product's limits apply when the formatter has them; otherwise the two fixed numbers
        // bound the speed.
        const CProductLimits* limits = formatter->GetProductLimits();
        CUnitsExchange::DDV_LineSpeed(pDX, speed, limits != nullptr ? limits->GetMinimumLineSpeed() : 1.666667e-5,
                                      limits != nullptr ? limits->GetMaximumLineSpeed() : 0.166);
        // One speed: the list still holds an entry per inner zone.
        CLineSpeed kept = speeds;
        // Here speeds refers to the recipe's own list, which is why a real copy was taken first.
        // With eight inner zones, entries 1 to 7 are put back from that copy, so switching to one
        // speed does not lose the individual ones.
        speeds.Initialise(0, inner);
        for (int i = 1; i < inner; ++i)
            speeds.SetSpeed(i, kept.GetSpeed(i));
        // A filled zone grid may hold newer values than the copy, so it is stored over the
        // restored entries.
        if (m_zoneGrid->GetZoneRowCount() > 0) {
            DDV_Grid(pDX, m_zoneGrid);
            m_zoneGrid->StoreSpeeds(speeds, inner, 1);
        }
        // Set last, so that entry 0 ends up as the typed speed whatever the grid stored before.
        speeds.SetSpeed(0, speed);
    }
    // Same condition as where the two values were read, so the zeros they start with are not
    // written to a recipe whose page has no reflow fields.
    if (m_bReflow && reflow != nullptr) {
        reflow->SetReflowValue(percent);
        reflow->SetReflowLength(CMillimeters(length, kLengthMillimeters));
    }
    // The check takes the recipe itself, so the values above must already be in it. Just mode 2
    // records the verdict in m_bAccepted; in both modes a refusal fails the exchange and returns
    // before the zoom flag is stored.
    if ((m_nMode == 1 || m_nMode == 2) && m_checkRecipe) {
        const bool accepted = m_checkRecipe(*m_pRecipe);
        if (m_nMode == 2)
            m_bAccepted = accepted ? 1 : 0;
        if (!accepted) {
            pDX->Fail();
            return;
        }
    }
    // In modes 1 and 2 the box is hidden, so this hands back the state that loading gave it.
    m_pRecipe->m_bFixedValueRange = IsDlgButtonChecked(IDC_CUSTOM_ZOOM) ? 1 : 0;
}
