/*
 * Edits a set of process limits in two steps, first the values and then the file to save them in.
 * The wizard owns the set; the setup page works on a private copy and hands it over only when the
 * user leaves the page forward, and the save page then writes the wizard's set to the chosen path.
 * Within the setup page, DoDataExchange moves values between the edits and the copy in both
 * directions, while the check box rules show, hide or enable the groups of controls. On saving, a
 * value reaches the copy only after the checks of the whole page have passed.
 */
#include "kalvix/setup/ui/process/process_limits_wizard.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <iterator>

namespace process_limits_wizard {
constexpr UINT IDS_LIMITS_WIZARD_TITLE = 1538;
constexpr UINT IDS_LIMITS_SETUP_TITLE = 1537;
constexpr UINT IDS_LIMITS_SAVE_TITLE = 1535;
constexpr UINT IDS_LIMITS_FILTER = 1540;
constexpr UINT IDS_LIMITS_PATTERN = 1541;
constexpr UINT IDS_LIMITS_EXTENSION = 1543;
constexpr UINT IDS_LIMITS_REPLACE = 1544;
constexpr UINT IDS_LIMITS_BLANK_NAME = 1546;
constexpr UINT IDS_LIMITS_INVALID_NAME = 1182;
constexpr UINT IDS_LIMITS_KIND = 1574;
constexpr UINT IDS_LIMITS_SLOPE_UNIT = 33809;
constexpr int IDB_LIMITS_PICTURE = 1583;
// The save page's label above the (absent) password fields.
constexpr int IDC_LIMITS_NO_PASSWORD_TEXT = 40190;

// Control ids that are shown or hidden together. Id 1102 is itself a check box of
// kLimitsCheckOrder, so hiding this group hides that box along with its edit.
constexpr int kSlopeShowIds[] = {1105, 1040, 1100, 1101, 1109, 1106, 1107, 1108, 1102, 1103, 1104};
constexpr int kSecondSlopeIds[] = {1103, 1104};
constexpr int kRampShowIds[] = {1023, 1053, 1002, 1001, 1003, 1004, 1005, 1006, 1008, 1011, 1012};
constexpr int kSoakShowIds[] = {1110, 1065, 1085, 1086, 1056, 1014, 1015, 1016, 1017,
                                1018, 1019, 1057, 1020, 1021, 1022, 1026, 1024, 1025};
constexpr int kHighSlopeShowIds[] = {1058, 1028, 1029, 1030, 1031, 1059, 1034, 1038, 1039};
constexpr int kTargetPeakIds[] = {1064, 1067};
constexpr int kTargetTalIds[] = {1061, 1062};
constexpr int kSecondLevelIds[] = {1091, 1092, 1093, 1094, 1095, 1098, 1096, 1097};
constexpr int kSpeedRangeIds[] = {1089, 1080, 1113, 1115, 1116};
constexpr int kSpeedFixedIds[] = {3615, 1117};
// The unit lists must match the unit ids given to the rows in the setup page's constructor. Those
// labels are created empty, so a new row whose unit id is missing here would show no unit.
constexpr int kSlopeUnitIds[] = {1101, 1108, 1104, 1012, 1039};
constexpr int kTemperatureUnitIds[] = {1003, 1006, 1016, 1019, 1030, 1043, 1046, 1067, 1075, 1092};
constexpr int kTimeUnitIds[] = {1022, 1025, 1049, 1051, 1062, 1095, 1097};
constexpr int kSpeedUnitIds[] = {1081, 1116};
// The check boxes in the order their rules run at start.
constexpr int kLimitsCheckOrder[] = {1032, 1102, 1000, 1013, 1027, 1063, 1060, 1090};

// One row of the page: a caption, an edit and its unit.
struct SLimitsFieldRow
{
    int captionId;
    const char* caption;
    int editId;
    int unitId;
};

// Gives the string table text as a CString, which the titles and control texts of these pages
// take.
CString LimitsString(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// The array's length is deduced from its type, so a list of ids can grow without a count to be
// kept in step.
template <std::size_t N>
void ShowLimitItems(QWidget* page, const int (&ids)[N], bool show)
{
    ShowDlgItems(page, ids, static_cast<int>(N), show ? TRUE : FALSE, TRUE);
}

template <std::size_t N>
void EnableLimitItems(QWidget* page, const int (&ids)[N], bool enable)
{
    EnableDlgItems(page, ids, static_cast<int>(N), enable ? TRUE : FALSE);
}

template <std::size_t N>
void SetLimitItemsText(QWidget* page, const int (&ids)[N], const CString& text)
{
    for (int id : ids)
        SetDlgItemString(page, id, text);
}

// Halves go away from zero, so 2.5 becomes 3.
double RoundLimitsToWhole(double value)
{
    return std::round(value);
}
} // namespace process_limits_wizard

// ---------------------------------------------------------------------------
// CProcessLimitsWizard

CProcessLimitsWizard::CProcessLimitsWizard(QWidget* parent, CUnitsFormatter* formatter,
                                           std::unique_ptr<CRecipePredictionProcessLimits> limits, const CString& path)
    : CWizard(IDD, parent, kPageCapacity, -1), m_formatter(formatter), m_limits(std::move(limits))
{
    SetTitlePrefix(process_limits_wizard::LimitsString(process_limits_wizard::IDS_LIMITS_WIZARD_TITLE));
    m_bShowSubHeader = 1;
    // A caller without limits starts a new set. From here on m_limits is not null, which both
    // pages build on.
    if (!m_limits)
        m_limits = std::make_unique<CRecipePredictionProcessLimits>();
    // The tolerance folder of the options is only the first proposal; the path handled below
    // replaces it.
    if (const IAppServices* app = GetAppServices(); app && app->GetGlobalOptions())
        m_strFolder = app->GetGlobalOptions()->GetToleranceDir();
    // An empty folder stays empty, since a lone backslash would mean the root of the drive.
    if (!m_strFolder.IsEmpty())
        AppendBackslash(m_strFolder);
    // A path means that an existing file is being edited: its bare name becomes the proposed name,
    // its directory the proposed folder. For a file Line1 in a folder Sets, the save page starts
    // with the name Line1 and the folder Sets with its closing backslash.
    if (!path.IsEmpty()) {
        m_strFileName = RemoveFileExtension(GetFileNameFromPath(path).GetString());
        m_strFolder = GetDirectoryFromPath(path);
        AppendBackslash(m_strFolder);
        m_bEditingExisting = 1;
    }
}

// Defined here, where the full type of the limits is known, as the unique_ptr needs it to delete
// them.
CProcessLimitsWizard::~CProcessLimitsWizard() = default;

// The setup page receives a plain pointer to the wizard's set and keeps it, so m_limits may change
// its content but must not be replaced once the pages exist. The save page asks the wizard for the
// set when it needs it.
int CProcessLimitsWizard::CreatePages()
{
    AddPage(new CProcessLimitsWizardSetupDlg(this, m_formatter, m_limits.get(), m_bEditingExisting),
            CProcessLimitsWizardSetupDlg::IDD);
    AddPage(new CProcessLimitsWizardSaveDlg(this, m_strFileName, m_strFolder, m_bEditingExisting),
            CProcessLimitsWizardSaveDlg::IDD);
    return 1;
}

// The sequence is a single chain: setup, save, then -1 for the end. Without the application's
// services it is refused with 0.
int CProcessLimitsWizard::DefineSequence()
{
    if (GetAppServices() == nullptr)
        return 0;
    SetShowSequenceNumber(0);
    SetNextPage(kSetupPage, kSavePage);
    SetNextPage(kSavePage, -1);
    SetDefaultPicture(process_limits_wizard::IDB_LIMITS_PICTURE);
    return 1;
}

// ---------------------------------------------------------------------------
// CProcessLimitsWizardSetupDlg

CProcessLimitsWizardSetupDlg::CProcessLimitsWizardSetupDlg(CWizard* wizard, CUnitsFormatter* formatter,
                                                           CRecipePredictionProcessLimits* limits,
                                                           int editingExisting)
    : CWizardDlgBase(IDD, wizard), m_formatter(formatter), m_target(limits),
      m_working(std::make_unique<CRecipePredictionProcessLimits>()), m_bEditingExisting(editingExisting)
{
    using process_limits_wizard::SLimitsFieldRow;
    m_nHelpId = IDD;
    // The page edits its own copy, so leaving the wizard early keeps the caller's values. Without
    // limits the copy holds the defaults of a new record.
    if (limits)
        m_working->CopyFrom(*limits);
    auto* layout = new QGridLayout(this);
    int row = 0;
    // A check box takes a row of its own over all six columns. The id is captured by value because
    // the handler outlives this constructor. Qt sends clicked for user clicks but not for
    // setChecked, so filling the boxes from the record starts no rule; OnInitDialog runs the rules
    // itself.
    const auto addCheck = [&](int id, const char* text) {
        auto* check = new QCheckBox(QString::fromLatin1(text));
        layout->addWidget(AddControl(check, id), row++, 0, 1, 6);
        connect(check, &QCheckBox::clicked, this, [this, id] { OnCheckClicked(id); });
    };
    // Places a label in the current row without moving on, so that several items can share a row;
    // the callers advance the row.
    const auto addLabel = [&](int id, const char* text, int column, int span = 1) {
        auto* label = new QLabel(QString::fromLatin1(text));
        layout->addWidget(AddControl(label, id), row, column, 1, span);
    };
    // Up to two fields side by side.
    const auto addFields = [&](std::initializer_list<SLimitsFieldRow> fields) {
        // A field takes three columns for caption, edit and unit: the first fills columns 0 to 2,
        // the second 3 to 5. Check boxes and notes span six columns for that reason.
        int column = 0;
        for (const SLimitsFieldRow& f : fields) {
            addLabel(f.captionId, f.caption, column);
            auto* edit = new QLineEdit;
            layout->addWidget(AddControl(edit, f.editId), row, column + 1);
            addLabel(f.unitId, "", column + 2);
            column += 3;
        }
        ++row;
    };
    const auto addNote = [&](int id) { addLabel(id, "", 0, 6); ++row; };

    addCheck(IDC_CHECK_SLOPES, "Limit the slopes");
    addNote(1105);
    addFields({{1040, "Highest rising slope:", IDC_RISING, 1101}, {1109, "Lowest falling slope:", IDC_FALLING, 1108}});
    addNote(1106);
    addCheck(IDC_CHECK_SECOND_SLOPE, "Second rising-slope limit");
    // Caption id 0 is given to fields whose check box above already names them. Several labels
    // share it, so they cannot be reached by id.
    addFields({{0, "", IDC_SECOND_RISING, 1104}});

    addCheck(IDC_CHECK_RAMP, "Limit the ramp");
    addNote(1023);
    addNote(1053);
    addFields({{1002, "From:", IDC_RAMP_START, 1003}, {1004, "To:", IDC_RAMP_END, 1006}});
    addFields({{1008, "Highest slope:", IDC_RAMP_SLOPE, 1012}});

    addCheck(IDC_CHECK_SOAK, "Limit the soak");
    for (int id : {1110, 1065, 1085, 1086, 1056, 1057})
        addNote(id);
    addFields({{1014, "From:", IDC_SOAK_START, 1016}, {1017, "To:", IDC_SOAK_END, 1019}});
    addFields({{1020, "Shortest time:", IDC_SOAK_SHORTEST, 1022}, {1026, "Longest time:", IDC_SOAK_LONGEST, 1025}});

    addCheck(IDC_CHECK_HIGH_SLOPE, "Limit the slope above a temperature");
    for (int id : {1058, 1031, 1059})
        addNote(id);
    addFields({{1028, "Above:", IDC_HIGH_TEMPERATURE, 1030}, {1034, "Highest slope:", IDC_HIGH_SLOPE, 1039}});

    addFields({{1041, "Lowest peak:", IDC_PEAK_LOWEST, 1043}, {1044, "Highest peak:", IDC_PEAK_HIGHEST, 1046}});
    addCheck(IDC_CHECK_TARGET_PEAK, "Target peak");
    addFields({{0, "", IDC_PEAK_TARGET, 1067}});

    addFields({{1073, "Liquidus:", IDC_LIQUIDUS, 1075}});
    addFields({{1047, "Shortest time above:", IDC_TAL_SHORTEST, 1049},
               {1052, "Longest time above:", IDC_TAL_LONGEST, 1051}});
    addCheck(IDC_CHECK_TARGET_TAL, "Target time above liquidus");
    addFields({{0, "", IDC_TAL_TARGET, 1062}});

    addCheck(IDC_CHECK_SECOND_LEVEL, "Time above a second level");
    addFields({{0, "", IDC_LEVEL_TEMPERATURE, 1092}});
    addFields({{1093, "Shortest time:", IDC_LEVEL_SHORTEST, 1095}, {1098, "Longest time:", IDC_LEVEL_LONGEST, 1097}});

    addCheck(IDC_CHECK_SPEED_RANGE, "Variable line speed");
    // The fixed speed sits in the row of the speed range.
    addLabel(IDC_SPEED_FIXED_LABEL, "Line speed:", 0);
    // This edit and the lowest speed of the range lie in the same grid cell, as do their two
    // captions. UpdateLineSpeedControls must keep one of the two sets hidden, or they would be
    // drawn over each other.
    layout->addWidget(AddControl(new QLineEdit, IDC_SPEED_FIXED), row, 1);
    addLabel(IDC_SPEED_RANGE_LABEL, "Line speed from:", 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_SPEED_LOWEST), row, 1);
    addLabel(IDC_SPEED_UNIT, "", 2);
    addLabel(IDC_SPEED_TO_LABEL, "to:", 3);
    layout->addWidget(AddControl(new QLineEdit, IDC_SPEED_HIGHEST), row, 4);
    addLabel(IDC_SPEED_HIGHEST_UNIT, "", 5);
    ++row;
    // The empty row after the last one takes the spare height, which keeps the fields together at
    // the top.
    layout->setRowStretch(row, 1);

    // The ramp ends where the soak starts, so these two edits carry one temperature. The filter
    // lets the page copy the text across when the focus leaves either of them.
    for (int id : {static_cast<int>(IDC_RAMP_END), static_cast<int>(IDC_SOAK_START)})
        GetDlgItem(id)->installEventFilter(this);
}

CProcessLimitsWizardSetupDlg::~CProcessLimitsWizardSetupDlg() = default;

CString CProcessLimitsWizardSetupDlg::GetPageTitle()
{
    return process_limits_wizard::LimitsString(process_limits_wizard::IDS_LIMITS_SETUP_TITLE);
}

int CProcessLimitsWizardSetupDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// A control that does not exist, or is no check box, counts as switched off.
bool CProcessLimitsWizardSetupDlg::IsChecked(int id) const
{
    const auto* check = GetDlgItemAs<QCheckBox>(id);
    return check != nullptr && check->isChecked();
}

BOOL CProcessLimitsWizardSetupDlg::OnInitDialog()
{
    // The bounds for the later checks come from the product limits of the formatter. Without them
    // the members keep the values they were created with.
    if (m_formatter)
        if (const CProductLimits* limits = m_formatter->GetProductLimits()) {
            m_lowestTemperature = limits->GetMinimumTemperature();
            m_highestTemperature = limits->GetMaximumTemperature();
            m_shortestTime = limits->GetMinimumTime();
            m_longestTime = limits->GetMaximumTime();
            m_highestSlope = limits->GetMaximumSlope();
            m_lowestSlope = limits->GetMinimumSlope();
        }
    // The decimals are fetched before the base class starts the page, because ExchangeSlope
    // formats the slopes with them.
    if (m_formatter)
        m_nSlopeDecimals = m_formatter->GetSlopeDecimals();
    SetUnitLabels();
    CWizardDlgBase::OnInitDialog();
    // The rules run once by hand to bring the controls in line with the loaded check boxes. They
    // come after the base class's start because the ramp and soak rules copy texts between edits.
    // With both in force, the first rule to run takes over the other's temperature and the second
    // then finds both equal.
    for (int id : process_limits_wizard::kLimitsCheckOrder)
        OnCheckClicked(id);
    // The speed row is set directly and not through OnCheckClicked, whose speed rule would replace
    // a stored range with one worked out from the fixed speed.
    UpdateLineSpeedControls();
    return TRUE;
}

void CProcessLimitsWizardSetupDlg::SetUnitLabels()
{
    using namespace process_limits_wizard;
    if (m_formatter == nullptr)
        return;
    const std::string degrees = m_formatter->GetTemperatureUnitText();
    // The slope unit is put together from two texts, the temperature unit and the slope's own
    // unit, by a pattern of the string table.
    const CString slope(
        FormatMessageText(LoadStringText(IDS_LIMITS_SLOPE_UNIT), {degrees, m_formatter->GetSlopeUnitText()}).c_str());
    SetLimitItemsText(this, kSlopeUnitIds, slope);
    SetLimitItemsText(this, kTemperatureUnitIds, CString(degrees.c_str()));
    SetLimitItemsText(this, kTimeUnitIds, CString(TimeUnitLabel(*m_formatter).c_str()));
    SetLimitItemsText(this, kSpeedUnitIds, CString(m_formatter->GetSpeedUnitText().c_str()));
}

void CProcessLimitsWizardSetupDlg::UpdateLineSpeedControls()
{
    using namespace process_limits_wizard;
    const bool range = IsChecked(IDC_CHECK_SPEED_RANGE);
    ShowLimitItems(this, kSpeedRangeIds, range);
    ShowLimitItems(this, kSpeedFixedIds, !range);
    // The unit beside the first speed edit serves the fixed speed as well as the range, so it is
    // shown in both cases.
    if (QWidget* unit = GetDlgItem(IDC_SPEED_UNIT))
        unit->show();
}

// Applies the rule of one check box. Slopes, ramp, soak and the slope above a temperature hide
// their fields when off; the second slope, the two targets and the second level only disable
// theirs, so their values stay readable.
void CProcessLimitsWizardSetupDlg::OnCheckClicked(int checkId)
{
    using namespace process_limits_wizard;
    const bool on = IsChecked(checkId);
    switch (checkId) {
    case IDC_CHECK_SLOPES: ShowLimitItems(this, kSlopeShowIds, on); break;
    case IDC_CHECK_SECOND_SLOPE: EnableLimitItems(this, kSecondSlopeIds, on); break;
    case IDC_CHECK_RAMP:
        ShowLimitItems(this, kRampShowIds, on);
        // The group being switched on adopts the shared temperature of the one already in force.
        // With a ramp end of 140 and a soak start of 150, switching on the ramp sets both to 150,
        // while switching on the soak sets both to 140.
        if (on && IsChecked(IDC_CHECK_SOAK))
            SetDlgItemText(IDC_RAMP_END, GetDlgItemText(IDC_SOAK_START));
        break;
    case IDC_CHECK_SOAK:
        ShowLimitItems(this, kSoakShowIds, on);
        if (on && IsChecked(IDC_CHECK_RAMP))
            SetDlgItemText(IDC_SOAK_START, GetDlgItemText(IDC_RAMP_END));
        break;
    case IDC_CHECK_HIGH_SLOPE: ShowLimitItems(this, kHighSlopeShowIds, on); break;
    case IDC_CHECK_TARGET_PEAK: EnableLimitItems(this, kTargetPeakIds, on); break;
    case IDC_CHECK_TARGET_TAL: EnableLimitItems(this, kTargetTalIds, on); break;
    case IDC_CHECK_SECOND_LEVEL: EnableLimitItems(this, kSecondLevelIds, on); break;
    case IDC_CHECK_SPEED_RANGE: {
        double fixed = 0.0;
        const CString text = GetDlgItemText(IDC_SPEED_FIXED);
        // Switching the range on proposes 75 % and 125 % of the fixed speed: 80 gives 60 and 100.
        // This overwrites what the two edits held before. If the fixed speed cannot be read, they
        // keep their texts, and switching the range off changes none of the three.
        if (on && m_formatter && m_formatter->ParseLineSpeed(text.GetString(), fixed)) {
            SetDlgItemText(IDC_SPEED_LOWEST, CString(m_formatter->FormatSpeed(fixed * 0.75).c_str()));
            SetDlgItemText(IDC_SPEED_HIGHEST, CString(m_formatter->FormatSpeed(fixed * 1.25).c_str()));
        }
        UpdateLineSpeedControls();
        break;
    }
    default: break;
    }
}

// The copy is made whether or not the soak is switched on, so its hidden start field already
// agrees when the group appears.
void CProcessLimitsWizardSetupDlg::OnRampEndLeft()
{
    SetDlgItemText(IDC_SOAK_START, GetDlgItemText(IDC_RAMP_END));
}

void CProcessLimitsWizardSetupDlg::OnSoakStartLeft()
{
    SetDlgItemText(IDC_RAMP_END, GetDlgItemText(IDC_SOAK_START));
}

// The event goes on to the base class after the copy, so the edit still handles the loss of focus
// itself.
bool CProcessLimitsWizardSetupDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == GetDlgItem(IDC_RAMP_END))
            OnRampEndLeft();
        else if (watched == GetDlgItem(IDC_SOAK_START))
            OnSoakStartLeft();
    }
    return CWizardDlgBase::eventFilter(watched, event);
}

void CProcessLimitsWizardSetupDlg::OnActivatePage(BOOL show, BOOL forward)
{
    // Only a checked working copy gets here: Next ran the exchange first.
    if (!show && forward && m_target)
        m_target->CopyFrom(*m_working);
}

// Moves one slope between the record and its edit. The bounds are converted to the user's units
// and compared with the number as typed, so the check works in the units the user sees. On
// loading, the function returns before the slope is written, which spares the stored value a
// rounding to the shown decimals.
void CProcessLimitsWizardSetupDlg::ExchangeSlope(CDataExchange* pDX, int id, double& slope, double minimum,
                                                 double maximum)
{
    // When saving, this is only a starting value that the exchange replaces with the edit's
    // content.
    double shown = m_formatter->ConvertSlopeForDisplay(slope, false, 0, false, 0);
    CUnitsExchange::DDX_Double(pDX, id, shown, m_nSlopeDecimals);
    if (!pDX->m_bSaveAndValidate)
        return;
    const double low = m_formatter->ConvertSlopeForDisplay(minimum, false, 0, false, 0);
    const double high = m_formatter->ConvertSlopeForDisplay(maximum, false, 0, false, 0);
    CUnitsExchange::DDV_Double(pDX, shown, low, high, true, m_nSlopeDecimals);
    slope = m_formatter->ConvertSlopeFromDisplay(shown, false, 0);
}

void CProcessLimitsWizardSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    CRecipePredictionProcessLimits& w = *m_working;
    const bool saving = pDX->m_bSaveAndValidate != 0;
    struct SLimitsCheck
    {
        int id;
        int* flag;
    };
    // Pairs each check box with its flag in the working copy, so that one loop can exchange them
    // and a second can store them. A new check box needs an entry here and a line in the flag
    // copies at the end.
    const SLimitsCheck checks[] = {{IDC_CHECK_SLOPES, &w.m_checkSlope},
                                   {IDC_CHECK_SECOND_SLOPE, &w.m_useTargetRisingSlope},
                                   {IDC_CHECK_RAMP, &w.m_checkRamp},
                                   {IDC_CHECK_SOAK, &w.m_checkSoak},
                                   {IDC_CHECK_HIGH_SLOPE, &w.m_checkSpike},
                                   {IDC_CHECK_TARGET_PEAK, &w.m_useTargetPeakTemperature},
                                   {IDC_CHECK_TARGET_TAL, &w.m_useTargetTimeAboveLiquidus},
                                   {IDC_CHECK_SECOND_LEVEL, &w.m_checkTimeAboveThreshold},
                                   {IDC_CHECK_SPEED_RANGE, &w.m_useConveyorSpeedRange}};
    // The flags are stored with the values, once every check has passed.
    int flags[std::size(checks)];
    // The boxes are exchanged through local variables, so a later check that fails leaves the
    // flags of the record as they were.
    for (std::size_t i = 0; i < std::size(checks); ++i) {
        flags[i] = *checks[i].flag;
        DDX_Check(pDX, checks[i].id, flags[i]);
    }
    // Values cannot be converted without a formatter. Loading then fills just the check boxes, and
    // saving stores nothing, not even the flags.
    if (m_formatter == nullptr)
        return;

    // Working values: the record changes only when everything is valid.
    CRecipePredictionProcessLimits v;
    // Starting from a full copy matters for the groups that are switched off: they are skipped
    // below when saving and so keep their former values.
    v.CopyFrom(w);
    const CDegreesC lowestT(m_lowestTemperature, kUnitCelsius);
    const CDegreesC highestT(m_highestTemperature, kUnitCelsius);
    const CMilliseconds shortest(m_shortestTime);
    const CMilliseconds longest(m_longestTime);
    // On loading, all groups are filled, so a group switched on later already shows its values. On
    // saving, only checked groups are read, so an unusable text in a hidden or disabled field
    // cannot hold the user back.
    const auto on = [&](int id) { return !saving || IsChecked(id); };
    // Reads or shows one temperature, held in Celsius here, and on saving checks it against the
    // product's range. The reference parameter is updated at once because later checks use it as a
    // bound.
    const auto temperature = [&](int id, CDegreesC& t) {
        double c = t.GetCelsius();
        CUnitsExchange::DDX_Temperature(pDX, id, c);
        if (saving)
            CUnitsExchange::DDV_Temperature(pDX, c, lowestT, highestT);
        t = CDegreesC(c, kUnitCelsius);
    };
    // The same for a time, held in milliseconds, against the shortest and longest time of the
    // product.
    const auto time = [&](int id, CMilliseconds& t) {
        std::int64_t ms = t.GetMilliseconds();
        CUnitsExchange::DDX_Time(pDX, id, ms);
        if (saving)
            CUnitsExchange::DDV_Time(pDX, ms, shortest, longest);
        t = CMilliseconds(ms);
    };
    // The lower of a pair may not lie above the upper one.
    const auto lowerTemperature = [&](int id, const CDegreesC& low, const CDegreesC& high) {
        if (!saving)
            return;
        // Both edits of the pair have been read by now, the upper one last. Preparing the lower
        // edit again makes a failure point to it: with 160 for the start and 150 for the end, 160
        // is refused against the bound 150 and the start field is the one reported.
        pDX->PrepareEditCtrl(id);
        CUnitsExchange::DDV_Temperature(pDX, low.GetCelsius(), lowestT, high);
    };
    const auto lowerTime = [&](int id, const CMilliseconds& low, const CMilliseconds& high) {
        if (!saving)
            return;
        // As for temperatures, the lower edit is prepared again so that a failure is reported
        // there and not at the upper one.
        pDX->PrepareEditCtrl(id);
        CUnitsExchange::DDV_Time(pDX, low.GetMilliseconds(), shortest, high);
    };

    // Rising slopes run from 0 up to the product's highest slope, falling ones from its lowest
    // slope up to 0, so a falling limit is entered as a negative number.
    if (on(IDC_CHECK_SLOPES)) {
        ExchangeSlope(pDX, IDC_RISING, v.m_maximumRisingSlope, 0.0, m_highestSlope);
        ExchangeSlope(pDX, IDC_FALLING, v.m_fallingSlopeLimit, m_lowestSlope, 0.0);
        // The second rising limit may not exceed the first, so it has to be read after it: with a
        // first limit of 3 it must lie between 0 and 3. It is skipped on saving when the slopes as
        // a whole are off, whatever its own box says.
        if (on(IDC_CHECK_SECOND_SLOPE))
            ExchangeSlope(pDX, IDC_SECOND_RISING, v.m_targetRisingSlope, 0.0, v.m_maximumRisingSlope);
    }
    if (on(IDC_CHECK_RAMP)) {
        temperature(IDC_RAMP_START, v.m_rampStartTemperature);
        temperature(IDC_RAMP_END, v.m_rampEndTemperature);
        // This comparison must follow both reads, as its upper bound is the end temperature just
        // entered.
        lowerTemperature(IDC_RAMP_START, v.m_rampStartTemperature, v.m_rampEndTemperature);
        ExchangeSlope(pDX, IDC_RAMP_SLOPE, v.m_targetRampRate, 0.0, m_highestSlope);
    }
    if (on(IDC_CHECK_SOAK)) {
        temperature(IDC_SOAK_START, v.m_soakStartTemperature);
        temperature(IDC_SOAK_END, v.m_soakEndTemperature);
        lowerTemperature(IDC_SOAK_START, v.m_soakStartTemperature, v.m_soakEndTemperature);
        time(IDC_SOAK_SHORTEST, v.m_minimumSoakTime);
        time(IDC_SOAK_LONGEST, v.m_maximumSoakTime);
        lowerTime(IDC_SOAK_SHORTEST, v.m_minimumSoakTime, v.m_maximumSoakTime);
    }
    if (on(IDC_CHECK_HIGH_SLOPE)) {
        temperature(IDC_HIGH_TEMPERATURE, v.m_spikeStartTemperature);
        ExchangeSlope(pDX, IDC_HIGH_SLOPE, v.m_targetSpikeRate, 0.0, m_highestSlope);
    }
    // The peak limits have no check box and are read on each save.
    temperature(IDC_PEAK_LOWEST, v.m_minimumPeakTemperature);
    temperature(IDC_PEAK_HIGHEST, v.m_maximumPeakTemperature);
    lowerTemperature(IDC_PEAK_LOWEST, v.m_minimumPeakTemperature, v.m_maximumPeakTemperature);
    // The target is checked against the lowest and highest peak entered above and not the
    // product's range. With peaks of 235 and 250, a target of 255 is refused.
    if (on(IDC_CHECK_TARGET_PEAK)) {
        double c = v.m_targetPeakTemperature.GetCelsius();
        CUnitsExchange::DDX_Temperature(pDX, IDC_PEAK_TARGET, c);
        if (saving)
            CUnitsExchange::DDV_Temperature(pDX, c, v.m_minimumPeakTemperature, v.m_maximumPeakTemperature);
        v.m_targetPeakTemperature = CDegreesC(c, kUnitCelsius);
    }
    temperature(IDC_LIQUIDUS, v.m_liquidusTemperature);
    time(IDC_TAL_SHORTEST, v.m_minimumTimeAboveLiquidus);
    time(IDC_TAL_LONGEST, v.m_maximumTimeAboveLiquidus);
    lowerTime(IDC_TAL_SHORTEST, v.m_minimumTimeAboveLiquidus, v.m_maximumTimeAboveLiquidus);
    // The target time likewise has to lie between the two times just read, so this block must stay
    // behind them.
    if (on(IDC_CHECK_TARGET_TAL)) {
        std::int64_t ms = v.m_targetTimeAboveLiquidus.GetMilliseconds();
        CUnitsExchange::DDX_Time(pDX, IDC_TAL_TARGET, ms);
        if (saving)
            CUnitsExchange::DDV_Time(pDX, ms, v.m_minimumTimeAboveLiquidus, v.m_maximumTimeAboveLiquidus);
        v.m_targetTimeAboveLiquidus = CMilliseconds(ms);
    }
    if (on(IDC_CHECK_SECOND_LEVEL)) {
        temperature(IDC_LEVEL_TEMPERATURE, v.m_thresholdTemperature);
        time(IDC_LEVEL_SHORTEST, v.m_minimumTimeAboveThreshold);
        time(IDC_LEVEL_LONGEST, v.m_maximumTimeAboveThreshold);
        lowerTime(IDC_LEVEL_SHORTEST, v.m_minimumTimeAboveThreshold, v.m_maximumTimeAboveThreshold);
    }

    // Line speeds.
    if (!saving) {
        // The rounding is done in the user's units and the result converted back, so a speed that
        // would show as 79.6 appears as 80. Only this local value is rounded; the record takes it
        // over when the page is saved.
        double fixed = v.m_conveyorSpeed;
        // A new set shows its fixed speed as a whole number in the user's units.
        if (!m_bEditingExisting)
            fixed = m_formatter->ConvertLineSpeedFromDisplay(
                process_limits_wizard::RoundLimitsToWhole(m_formatter->ConvertLineSpeedForDisplay(fixed, false, 0)),
                false, 0);
        CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED_FIXED, fixed);
        // The range edits are filled even while the fixed speed is in use, and the other way
        // round, because the hidden ones can be brought up by a click.
        CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED_LOWEST, v.m_minimumConveyorSpeed);
        CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED_HIGHEST, v.m_maximumConveyorSpeed);
        // Loading ends here, so the working copy is not written by it.
        return;
    }
    // Only the speeds of the chosen kind are read; those of the other kind pass through the record
    // unchanged.
    if (IsChecked(IDC_CHECK_SPEED_RANGE)) {
        CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED_LOWEST, v.m_minimumConveyorSpeed);
        CUnitsExchange::DDV_LineSpeed(pDX, v.m_minimumConveyorSpeed, kLowestLineSpeed, kHighestLineSpeed);
        CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED_HIGHEST, v.m_maximumConveyorSpeed);
        CUnitsExchange::DDV_LineSpeed(pDX, v.m_maximumConveyorSpeed, kLowestLineSpeed, kHighestLineSpeed);
        // Each speed was first checked by itself against the general range. Now the lower one is
        // checked against the upper one, with the lower edit prepared again to receive the
        // message.
        pDX->PrepareEditCtrl(IDC_SPEED_LOWEST);
        CUnitsExchange::DDV_LineSpeed(pDX, v.m_minimumConveyorSpeed, kLowestLineSpeed, v.m_maximumConveyorSpeed);
    } else {
        CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED_FIXED, v.m_conveyorSpeed);
        CUnitsExchange::DDV_LineSpeed(pDX, v.m_conveyorSpeed, kLowestLineSpeed, kHighestLineSpeed);
    }
    // This point is meant for valid input only: it relies on a failed check leaving the function
    // early, as a failing exchange does in MFC by throwing.
    for (std::size_t i = 0; i < std::size(checks); ++i)
        *checks[i].flag = flags[i];
    // The values in v were copied before the boxes were read, so its flags are still the old ones.
    // Without these lines the final CopyFrom would undo the loop above: a box just cleared has 0
    // in w but 1 in v, and the 1 would come back.
    v.m_checkSlope = w.m_checkSlope;
    v.m_useTargetRisingSlope = w.m_useTargetRisingSlope;
    v.m_checkRamp = w.m_checkRamp;
    v.m_checkSoak = w.m_checkSoak;
    v.m_checkSpike = w.m_checkSpike;
    v.m_useTargetPeakTemperature = w.m_useTargetPeakTemperature;
    v.m_useTargetTimeAboveLiquidus = w.m_useTargetTimeAboveLiquidus;
    v.m_checkTimeAboveThreshold = w.m_checkTimeAboveThreshold;
    v.m_useConveyorSpeedRange = w.m_useConveyorSpeedRange;
    w.CopyFrom(v);
}

// ---------------------------------------------------------------------------
// CProcessLimitsWizardSaveDlg

CProcessLimitsWizardSaveDlg::CProcessLimitsWizardSaveDlg(CProcessLimitsWizard* wizard, const CString& fileName,
                                                         const CString& folder, int editingExisting)
    : CSetupSavePage(IDD, wizard,
                     {.folderId = IDC_FOLDER, .listId = IDC_FILE_LIST, .titleId = IDC_TITLE, .commentsLength = 0,
                      .blankTitleMessage = static_cast<int>(process_limits_wizard::IDS_LIMITS_BLANK_NAME),
                      .invalidTitleMessage = process_limits_wizard::IDS_LIMITS_INVALID_NAME,
                      .passwordTextId = process_limits_wizard::IDC_LIMITS_NO_PASSWORD_TEXT},
                     new CFileListBox, fileName, folder, 0),
      m_pLimitsWizard(wizard), m_bEditingExisting(editingExisting)
{
}

CProcessLimitsWizardSaveDlg::~CProcessLimitsWizardSaveDlg() = default;

CString CProcessLimitsWizardSaveDlg::GetPageTitle()
{
    return process_limits_wizard::LimitsString(process_limits_wizard::IDS_LIMITS_SAVE_TITLE);
}

int CProcessLimitsWizardSaveDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// The base class sets up the page first, then the controls that process limits do not use are
// hidden. A control that is absent is passed over.
BOOL CProcessLimitsWizardSaveDlg::OnInitDialog()
{
    CSetupSavePage::OnInitDialog();
    // Process limits carry no comments and no password.
    for (int id : {static_cast<int>(IDC_COMMENTS), static_cast<int>(IDC_COMMENTS_LABEL),
                   static_cast<int>(IDC_PASSWORD), static_cast<int>(IDC_CONFIRMATION),
                   process_limits_wizard::IDC_LIMITS_NO_PASSWORD_TEXT})
        if (QWidget* control = GetDlgItem(id))
            control->hide();
    // By the MFC convention, FALSE says that the focus has already been placed and should be left
    // alone.
    return FALSE;
}

// The set is fetched from the wizard at each call, so the page sees what the setup page handed
// over on Next. It is null only without a wizard or when the wizard has no set.
CRecipePredictionProcessLimits* CProcessLimitsWizardSaveDlg::Limits() const
{
    return m_pLimitsWizard ? m_pLimitsWizard->GetLimits() : nullptr;
}

bool CProcessLimitsWizardSaveDlg::HasDocument() const
{
    return Limits() != nullptr;
}

CString CProcessLimitsWizardSaveDlg::FileExtension() const
{
    return process_limits_wizard::LimitsString(process_limits_wizard::IDS_LIMITS_EXTENSION);
}

// Describes the folder whose files the page lists: the tolerance folder of the options, whether it
// is fixed, the file pattern for limits, and whether subfolders are searched too.
CSetupSavePage::SSaveListedFolder CProcessLimitsWizardSaveDlg::ListedFolder(const CGlobalOptions& options) const
{
    return {.fixed = options.GetFixToleranceDir(), .folder = options.GetToleranceDir(),
            .pattern = process_limits_wizard::LimitsString(process_limits_wizard::IDS_LIMITS_PATTERN),
            .searchSubFolders = options.GetSearchSubToleranceDir() ? 1 : 0};
}

CSetupSavePage::SSavePrompt CProcessLimitsWizardSaveDlg::Prompt(const IAppServices* app) const
{
    using namespace process_limits_wizard;
    // Without the application or its options, the prompt gets an empty start folder.
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    return {.filterId = IDS_LIMITS_FILTER, .extensionId = IDS_LIMITS_EXTENSION, .kindNameId = IDS_LIMITS_KIND,
            .folderKind = kFolderToleranceCurves,
            .startFolder = options ? options->GetToleranceDir() : CString()};
}

// Decides whether a file that exists may be overwritten. The paths are compared as plain text, so
// the same file written differently, in upper case for example, still brings up the question. Any
// answer but Yes refuses.
bool CProcessLimitsWizardSaveDlg::MayReplace(const CString& path)
{
    // The file being edited is written over without a question.
    if (m_bEditingExisting && Limits() && path == Limits()->GetFilePath())
        return true;
    return ShowMessageBox(process_limits_wizard::IDS_LIMITS_REPLACE, MB_YESNO | MB_ICONQUESTION, FALSE, 0, 0, this) ==
           IDYES;
}

// Writes the wizard's set to the path and returns 1, or 0 when saving failed. It needs a set to be
// present, which is what HasDocument reports.
int CProcessLimitsWizardSaveDlg::WriteDocument(const CString& path, const CString& /*fileName*/)
{
    CRecipePredictionProcessLimits* limits = Limits();
    // The former path is kept because the set receives the new one before it is known whether the
    // save succeeds.
    const CString previous = limits->GetFilePath();
    limits->SetFilePath(path);
    // A failed save has shown its message; the page stays for another try.
    if (!SaveProcessLimitsFile(limits, path)) {
        // MayReplace takes the set's path for the file being edited. If a failed save under a new
        // name left that name here, a second try could overwrite an existing file of that name
        // without asking.
        limits->SetFilePath(previous);
        return 0;
    }
    return 1;
}
