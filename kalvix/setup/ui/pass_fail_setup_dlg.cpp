/*
 * Runs the dialog that sets up three pass/fail tests (product value, time at temperature levels,
 * maximum temperature), each with a check box, a grid and a bank of probe buttons. FillFrom copies
 * the recipe's analysis sets into the dialog's own working sets, which the grids edit; StoreInto
 * takes the grids and buttons back into those sets and copies them to a recipe. OnOK stores into
 * the caller's parameters, while OnSave stores into a separate object for the file. Loading and
 * importing only refill the dialog through FillFrom. The three banks hold the same number of
 * buttons throughout, so the first bank's count speaks for all of them.
 */
#include "kalvix/setup/ui/pass_fail_setup_dlg.h"

#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/maximum_temperature_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace pass_fail_setup_dlg {

constexpr UINT kNoProbeMessage = 1634;
constexpr UINT kProbeCaptionPrefix = 433;
constexpr UINT kPassFailFilter = 24384;
constexpr UINT kPassFailPattern = 24387;
constexpr UINT kPassFailTitle = 24393;
// Texts of the dialog's own controls.
constexpr UINT kValueSectionText = 40600;
constexpr UINT kLevelSectionText = 40601;
constexpr UINT kMaximumSectionText = 40602;
constexpr UINT kFourthOptionText = 40603;
constexpr UINT kDescriptionText = 40604;
constexpr UINT kLoadText = 40605;
constexpr UINT kSaveText = 40606;
constexpr UINT kAddLevelText = 40607;
constexpr UINT kRemoveLevelText = 40608;
constexpr UINT kAddProbeText = 40609;
constexpr UINT kRemoveProbeText = 40610;
constexpr UINT kDialogTitleText = 40611;
constexpr UINT kImportText = 41304;
constexpr UINT kProcessFileFilter = 485;
constexpr UINT kProcessFilePattern = 33407;
constexpr UINT kProcessFileTitle = 368;
constexpr int kProcessFilePreview = 4;
// The import group is offered only while the customisation shows the
// process set-up.
constexpr int kProcessSetUpFeature = 368;
// Pictures: the dialog's own (compact or full), a folded section's, the
// import group's two.
constexpr UINT kCompactHeaderBitmap = 3456;
constexpr UINT kFullHeaderBitmap = 3363;
constexpr UINT kSectionBitmap = 2458;
constexpr UINT kImportBitmap = 3191;
constexpr int kHeaderPictureId = 5617;
constexpr int kImportGroupId = 5323;
constexpr int kImportPictureId = 3515;
constexpr int kImportSecondPictureId = 5154;
constexpr int kHelpButtonId = 1465;
// This table and those below are indexed by section number, in the order value, levels, maximum. A
// new section needs an entry at the same place in each.
constexpr int kSectionPictureIds[] = {3516, 3517, 3518};
constexpr int kSectionNoteIds[] = {2662, 2663, 2664};
constexpr UINT kSectionOffTexts[] = {41472, 41473, 41474};
constexpr int kGridIds[] = {10000, 10002, 10004};
constexpr int kBankIds[] = {10001, 10003, 10005};
constexpr int kSectionBoxIds[] = {CPassFailSetupDlg::IDC_VALUE_ON, CPassFailSetupDlg::IDC_LEVELS_ON,
                                  CPassFailSetupDlg::IDC_MAXIMUM_ON};

CString PassFailString(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

QString PassFailText(UINT id)
{
    return kalvix::ui::ToQString(PassFailString(id));
}

// The alarm that decides a section's probe selection: the first enabled one
// of the section's kinds.
const CAlarmParameters* SelectionAlarm(const CAnalysisParameters& set, bool belowToo)
{
    // Kind 1 counts in every section, kind 2 only with belowToo. Disabled alarms are passed over,
    // so their probe selection has no effect on the buttons.
    for (int i = 0; i < set.GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = set.GetAlarmParameters(i);
        if (alarm != nullptr && alarm->GetEnabled() &&
            (alarm->GetAlarmType() == 1 || (belowToo && alarm->GetAlarmType() == 2)))
            return alarm;
    }
    return nullptr;
}

template <typename T>
T* RecipeSet(CRecipe& recipe, int type)
{
    // A missing set, or one of another class under this type code, gives null here, and a new
    // default set is then added to the recipe. Merely filling the dialog from a recipe can
    // therefore add sets to it. The caller never deletes the result.
    auto* set = dynamic_cast<T*>(recipe.FindAnalysisParameters(type, 0));
    if (set == nullptr) {
        set = new T();
        recipe.AddAnalysisParameters(set);
    }
    return set;
}

}  // namespace pass_fail_setup_dlg

using namespace pass_fail_setup_dlg;

// The working sets exist from the start and live as long as the dialog, so the grids can keep
// plain pointers to them while loaded files come and go.
CPassFailSetupDlg::CPassFailSetupDlg(QWidget* parent, COvenPassFailParameters* parameters, int loggerType)
    : CDialog(IDD_PASS_FAIL_SETUP, parent),
      m_pParameters(parameters),
      m_nLoggerType(loggerType),
      m_pValue(std::make_unique<CVantrelValueAnalysisParameters>()),
      m_pLevels(std::make_unique<CTimeAtMeasurementAnalysisParameters>(0)),
      m_pMaximum(std::make_unique<CMaximumMinimumAnalysisParameters>(0))
{
    if (IAppServices* services = GetAppServices())
        m_pFormatter = services->GetUnitsFormatter();
}

// Deleting through unique_ptr needs the complete classes, which the includes above bring in.
CPassFailSetupDlg::~CPassFailSetupDlg() = default;

std::function<bool(int)>& CPassFailSetupDlg::FeatureQuery()
{
    // A function-local static is made on first use, so the query can be set at any time during
    // start-up. All dialogs share it.
    static std::function<bool(int)> query;
    return query;
}

void CPassFailSetupDlg::SetFeatureQuery(std::function<bool(int)> query)
{
    FeatureQuery() = std::move(query);
}

bool CPassFailSetupDlg::ShowsImportGroup() const
{
    const std::function<bool(int)>& query = FeatureQuery();
    // Without a query the full layout offers the import. BuildControls asks once, so a query set
    // while the dialog is open changes nothing in it.
    return !IsCompact() && (!query || query(kProcessSetUpFeature));
}

void CPassFailSetupDlg::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(IDD_PASS_FAIL_SETUP);
}

void CPassFailSetupDlg::BuildControls()
{
    setWindowTitle(PassFailText(kDialogTitleText));
    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    auto* descriptionLabel = new QLabel(PassFailText(kDescriptionText), this);
    m_pDescription = new QLineEdit(this);
    // Qt applies this limit to text set by code as well as to typing, so a longer recipe comment
    // or file title is cut to 63 characters.
    m_pDescription->setMaxLength(63);
    auto* load = new QPushButton(PassFailText(kLoadText), this);
    auto* save = new QPushButton(PassFailText(kSaveText), this);
    AddControl(descriptionLabel, 2661);
    AddControl(m_pDescription, IDC_DESCRIPTION);
    AddControl(load, IDC_LOAD);
    AddControl(save, IDC_SAVE);
    fileRow->addWidget(descriptionLabel);
    fileRow->addWidget(m_pDescription, 1);
    fileRow->addWidget(load);
    fileRow->addWidget(save);
    auto* header = new QLabel(this);
    // The label is registered under its id first, because SetDlgItemBitmap finds it by that id.
    AddControl(header, kHeaderPictureId);
    layout->addWidget(header);
    m_pictures.push_back(
        SetDlgItemBitmap(this, kHeaderPictureId, IsCompact() ? kCompactHeaderBitmap : kFullHeaderBitmap, FALSE));
    layout->addLayout(fileRow);
    connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    if (IsCompact()) {
        // The compact layout has no file group: the description stays for
        // the data, out of sight.
        for (QWidget* widget : std::initializer_list<QWidget*>{descriptionLabel, m_pDescription, load, save})
            widget->hide();
    }

    const UINT sectionTexts[] = {kValueSectionText, kLevelSectionText, kMaximumSectionText};
    // All three grids are made before the loop, since the compact order handles the sections in
    // another sequence than their numbers.
    m_pCureGrid = std::make_unique<CPassFailLimitsCureScheduleGrid>();
    m_pThresholdGrid = std::make_unique<CPassFailLimitsThresholdGrid>();
    m_pMaximumGrid = std::make_unique<CMaximumTemperatureGrid>();
    // Indexed by section number, like sectionTexts, whatever order the loop runs in.
    CGXGrid* grids[] = {m_pCureGrid.get(), m_pThresholdGrid.get(), m_pMaximumGrid.get()};
    // The compact layout lists the product value below the other two.
    const int fullOrder[] = {sectionValue, sectionLevels, sectionMaximum};
    const int compactOrder[] = {sectionLevels, sectionMaximum, sectionValue};
    // Both arrays must keep the same length: only then does the conditional yield an array that
    // the loop can walk.
    for (int section : IsCompact() ? compactOrder : fullOrder) {
        auto* box = new QCheckBox(PassFailText(sectionTexts[section]), this);
        AddControl(box, kSectionBoxIds[section]);
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, section] { OnSectionToggled(section); });

        auto* body = new QWidget(this);
        m_sectionBodies[section] = body;
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(16, 0, 0, 0);
        // The body becomes the grid's Qt parent while the unique_ptr stays the owner. Members are
        // destroyed before the dialog's base deletes its child widgets, and a deleted grid leaves
        // its parent, so it is not deleted twice.
        grids[section]->Create(0, CRect(0, 0, 560, section == sectionMaximum ? 48 : 110), body, kGridIds[section]);
        AddControl(grids[section], kGridIds[section]);
        bodyLayout->addWidget(grids[section]);
        grids[section]->Initialize();
        ApplyOptionsGridFont(grids[section], 0, FALSE);
        if (section == sectionValue) {
            // The schedule's upper limit is the maximum temperature's too.
            grids[section]->EnableNotification(GXNB_DATACHANGE, TRUE);
            connect(grids[section], &CGXGrid::dataChangeNotification, this,
                    [this](UINT, WPARAM, GX_DATACHANGE* change, LRESULT*) {
                        // Row 3, column 12 of the schedule grid holds the upper limit, and row 1,
                        // column 1 of the other grid the maximum temperature. The copy goes one
                        // way only: editing the maximum leaves the schedule as it is.
                        if (change != nullptr && change->nRow == 3 && change->nCol == 12 && m_pMaximumGrid)
                            m_pMaximumGrid->SetValueRange(CGXRange(1, 1), change->strFirst);
                    });
        }
        if (section == sectionLevels) {
            auto* levelRow = new QHBoxLayout;
            auto* addLevel = new QPushButton(PassFailText(kAddLevelText), body);
            auto* removeLevel = new QPushButton(PassFailText(kRemoveLevelText), body);
            AddControl(addLevel, IDC_ADD_LEVEL);
            AddControl(removeLevel, IDC_REMOVE_LEVEL);
            levelRow->addWidget(addLevel);
            levelRow->addWidget(removeLevel);
            levelRow->addStretch(1);
            bodyLayout->addLayout(levelRow);
            connect(addLevel, &QPushButton::clicked, this, [this] { OnAddLevel(); });
            connect(removeLevel, &QPushButton::clicked, this, [this] { OnRemoveLevel(); });
        }
        auto* probeRow = new QHBoxLayout;
        m_banks[section] = new CProbeButtonBank(body);
        AddControl(m_banks[section], kBankIds[section]);
        probeRow->addWidget(m_banks[section], 1);
        auto* addProbe = new QPushButton(PassFailText(kAddProbeText), body);
        auto* removeProbe = new QPushButton(PassFailText(kRemoveProbeText), body);
        // The ids run on by section number, so each of the two ranges needs one free id per
        // section. UpdateProbeButtons works them out the same way.
        AddControl(addProbe, IDC_ADD_PROBE_FIRST + section);
        AddControl(removeProbe, IDC_REMOVE_PROBE_FIRST + section);
        probeRow->addWidget(addProbe);
        probeRow->addWidget(removeProbe);
        bodyLayout->addLayout(probeRow);
        // The section is not passed on, because a press in any section adds or removes a probe in
        // all three banks.
        connect(addProbe, &QPushButton::clicked, this, [this] { OnAddProbe(); });
        connect(removeProbe, &QPushButton::clicked, this, [this] { OnRemoveProbe(); });
        if (IsCompact()) {
            addProbe->hide();
            removeProbe->hide();
        }
        layout->addWidget(body);
        // What a folded section shows instead (the compact layout only).
        auto* folded = new QHBoxLayout;
        auto* picture = new QLabel(this);
        auto* note = new QLabel(PassFailText(kSectionOffTexts[section]), this);
        AddControl(picture, kSectionPictureIds[section]);
        AddControl(note, kSectionNoteIds[section]);
        m_pictures.push_back(SetDlgItemBitmap(this, kSectionPictureIds[section], kSectionBitmap, TRUE));
        folded->addWidget(picture);
        folded->addWidget(note, 1);
        layout->addLayout(folded);
        // Both start hidden; OnSectionToggled shows them in the compact layout when the section is
        // off.
        picture->hide();
        note->hide();
    }

    auto* importGroup = new QWidget(this);
    AddControl(importGroup, kImportGroupId);
    auto* importRow = new QHBoxLayout(importGroup);
    importRow->setContentsMargins(0, 0, 0, 0);
    auto* importPicture = new QLabel(importGroup);
    auto* importSecond = new QLabel(importGroup);
    auto* import = new QPushButton(PassFailText(kImportText), importGroup);
    AddControl(importPicture, kImportPictureId);
    AddControl(importSecond, kImportSecondPictureId);
    AddControl(import, IDC_IMPORT);
    m_pictures.push_back(SetDlgItemBitmap(this, kImportPictureId, kSectionBitmap, TRUE));
    m_pictures.push_back(SetDlgItemBitmap(this, kImportSecondPictureId, kImportBitmap, TRUE));
    importRow->addWidget(importPicture);
    importRow->addWidget(importSecond);
    importRow->addWidget(import);
    importRow->addStretch(1);
    layout->addWidget(importGroup);
    connect(import, &QPushButton::clicked, this, [this] { OnImport(); });
    // The group is built even when it is not offered, and then just stays hidden.
    importGroup->setVisible(ShowsImportGroup());

    auto* fourth = new QCheckBox(PassFailText(kFourthOptionText), this);
    AddControl(fourth, IDC_FOURTH_OPTION);
    layout->addWidget(fourth);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    ok->setDefault(true);
    AddControl(ok, IDOK);
    AddControl(cancel, IDCANCEL);
    AddControl(help, kHelpButtonId);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

BOOL CPassFailSetupDlg::OnInitDialog()
{
    // The base class comes first, at a time when there are no controls yet; DoDataExchange allows
    // for that by checking for the grid. FillFrom must wait until BuildControls has made the
    // grids, banks and boxes.
    CDialog::OnInitDialog();
    BuildControls();
    if (m_pParameters != nullptr)
        FillFrom(*m_pParameters);
    if (m_pDescription != nullptr && !IsCompact())
        m_pDescription->setFocus();
    return TRUE;
}

// Used for the caller's parameters, a loaded file and an import alike. The sets are copied, so the
// parameters may be destroyed afterwards. The order matters: the schedule grid is filled first
// because the levels and the maximum may take values from it, and the banks are rebuilt before the
// probe selection is put on them.
void CPassFailSetupDlg::FillFrom(COvenPassFailParameters& parameters)
{
    CRecipe* recipe = parameters.GetRecipe();
    if (recipe == nullptr || !m_pCureGrid)
        return;
    const bool celsius = m_pFormatter == nullptr || m_pFormatter->GetTemperatureUnit() == 0;

    // The product value: exactly one cure schedule.
    m_pValue->CopyFrom(RecipeSet<CVantrelValueAnalysisParameters>(*recipe, CVantrelValueAnalysisParameters::kTypeCode));
    // Noted before a default schedule is added below, since afterwards the count is at least 1 in
    // every case.
    const bool hadSchedule = m_pValue->GetCureScheduleCount() > 0;
    m_pValue->TruncateCureSchedules(1);
    if (m_pValue->GetCureScheduleCount() == 0)
        m_pValue->AddCureSchedule(CCureSchedule(celsius ? 1 : 0));
    // The formatter and the set have to be in place before the grid is filled from them.
    m_pCureGrid->m_pUnitsFormatter = m_pFormatter;
    m_pCureGrid->m_pCureParameters = m_pValue.get();
    m_pCureGrid->FillSchedules();

    // Time at temperature: at most the level limit, at least one level.
    int error = 0;
    m_pLevels->CopyFrom(
        RecipeSet<CTimeAtMeasurementAnalysisParameters>(*recipe, CTimeAtMeasurementAnalysisParameters::kTypeCode));
    if (m_pLevels->GetLevelCount() > kLevelLimit)
        m_pLevels->TruncateLevels(kLevelLimit);
    // A recipe without levels gets one, at the temperature in row 3, column 5 of the schedule grid
    // just filled, or at 0.0 if that grid has fewer than three rows.
    if (m_pLevels->GetLevelCount() == 0)
        m_pLevels->AddLevel(m_pCureGrid->GetRowCount() >= 3 ? m_pCureGrid->GetCellDoubleValue(3, 5, error) : 0.0, 1,
                            0);
    m_pThresholdGrid->m_pUnitsFormatter = m_pFormatter;
    m_pThresholdGrid->m_pLevels = m_pLevels.get();
    m_pThresholdGrid->m_nMaxLimitedLevels = kLevelLimit;
    m_pThresholdGrid->FillLevels();

    // The maximum temperature, taken from the schedule's upper limit when
    // the recipe had no schedule of its own.
    m_pMaximum->CopyFrom(
        RecipeSet<CMaximumMinimumAnalysisParameters>(*recipe, CMaximumMinimumAnalysisParameters::kTypeCode));
    m_pMaximumGrid->m_pUnitsFormatter = m_pFormatter;
    m_pMaximumGrid->m_pAnalysisParameters = m_pMaximum.get();
    m_pMaximumGrid->FillLimit();
    // A recipe with its own schedule keeps the maximum that FillLimit has just shown. The row and
    // column checks make sure the cell at row 3, column 12 exists before it is read.
    if (!hadSchedule && m_pCureGrid->GetRowCount() >= 3 && m_pCureGrid->GetColCount() >= 12)
        m_pMaximumGrid->SetValueRange(CGXRange(1, 1), m_pCureGrid->GetValueRowCol(3, 12));

    RebuildBanks(parameters.m_nProbeCount);
    CheckDlgButton(IDC_VALUE_ON, parameters.m_bValueTest ? 1 : 0);
    CheckDlgButton(IDC_LEVELS_ON, parameters.m_bLevelTest ? 1 : 0);
    CheckDlgButton(IDC_MAXIMUM_ON, parameters.m_bPeakTest ? 1 : 0);
    CheckDlgButton(IDC_FOURTH_OPTION, parameters.m_bFourthSwitch ? 1 : 0);
    // Called outright because a check box signals only a change: a box that already had the right
    // state would leave its section's body and buttons as they were.
    for (int section = 0; section < kSectionCount; ++section)
        OnSectionToggled(section);
    if (m_pDescription != nullptr)
        m_pDescription->setText(kalvix::ui::ToQString(recipe->GetComments()));
    // Comes after RebuildBanks, whose new buttons carry no earlier selection.
    for (int section = 0; section < kSectionCount; ++section)
        ApplyProbeSelection(section);
}

void CPassFailSetupDlg::RebuildBanks(int count)
{
    // A count below 1 stands for no stored number and gives 8 buttons: -1 and 0 both give 8, 3
    // gives 3, and a count above kMostProbes is cut to it.
    const int buttons = count < 1 ? 8 : std::min(count, kMostProbes);
    for (int section = 0; section < kSectionCount; ++section) {
        m_banks[section]->RemoveAll();
        m_banks[section]->SetRowCount(1);
        m_banks[section]->SetButtonsPerRow(kMostProbes);
        for (int i = 0; i < buttons; ++i)
            AddProbeButton(section, i);
        m_banks[section]->ArrangeButtons();
    }
    UpdateProbeButtons();
}

// The index counts from 0 and the caption from 1, so index 0 is captioned with the prefix and 1.
// The same ids recur in each of the three banks, so an id alone does not tell the section.
void CPassFailSetupDlg::AddProbeButton(int section, int index)
{
    const CString caption = PassFailString(kProbeCaptionPrefix);
    CString number;
    number.Format("%d", index + 1);
    auto* button = new CProbeButton;
    // The button stays down when pressed. Down (StateLatched) means the probe is left out, up
    // (StateNormal) that it is checked.
    button->SetPushOnPushOff(1);
    button->resize(25, 25);
    // Follows resize, so that the rectangle saved is the 25 by 25 one.
    button->SaveClientRect();
    button->SetCaption(caption + number);
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    // Without application options the button keeps its default text colour.
    if (options != nullptr)
        button->SetTextColour(options->GetProbeColors()->GetProbeColour(index, -1));
    m_banks[section]->AddButton(button);
    kalvix::ui::SetControlId(button, kFirstProbeButtonId + index);
}

void CPassFailSetupDlg::ApplyProbeSelection(int section)
{
    const CAnalysisParameters* sets[] = {m_pValue.get(), m_pLevels.get(), m_pMaximum.get()};
    // The maximum section looks only at alarms of kind 1, the other two also at kind 2. One alarm
    // decides for the whole section, as there is one bank per section.
    const CAlarmParameters* alarm = SelectionAlarm(*sets[section], section != sectionMaximum);
    // With no deciding alarm, or one for all probes, the buttons are left alone; they are still as
    // RebuildBanks made them.
    if (alarm == nullptr || alarm->GetProbes() == nullptr || alarm->GetProbes()->IsAllProbes())
        return;
    CProbeButtonBank* bank = m_banks[section];
    for (int i = 0; i < bank->GetButtonCount(); ++i)
        bank->GetButton(i)->SetState(alarm->GetProbes()->IncludesProbe(i) ? CEnhancedButton::StateNormal
                                                                           : CEnhancedButton::StateLatched);
}

// Gives the bank's selection to every alarm of the set, including disabled ones, so that they all
// agree. With three buttons and the second one down, each alarm ends up with probes 0 and 2.
void CPassFailSetupDlg::StoreProbeSelection(int section, CAnalysisParameters& set) const
{
    const CProbeButtonBank* bank = m_banks[section];
    bool anyDeselected = false;
    for (int i = 0; i < bank->GetButtonCount(); ++i)
        anyDeselected = anyDeselected || bank->GetButton(i)->GetState() == CEnhancedButton::StateLatched;
    for (int a = 0; a < set.GetAlarmParametersCount(); ++a) {
        CAlarmProbes* probes = set.GetAlarmParameters(a) ? set.GetAlarmParameters(a)->GetProbes() : nullptr;
        if (probes == nullptr)
            continue;
        // With no button down the alarm is set to all probes rather than to a list of them, which
        // is the case ApplyProbeSelection tests with IsAllProbes.
        if (!anyDeselected) {
            probes->SelectAll();
            continue;
        }
        // The old list is emptied first, otherwise a probe that was just deselected would stay in
        // it.
        probes->RemoveAll();
        for (int i = 0; i < bank->GetButtonCount(); ++i)
            if (bank->GetButton(i)->GetState() == CEnhancedButton::StateNormal)
                probes->AddProbe(i);
    }
}

int CPassFailSetupDlg::IsSectionOn(int section) const
{
    // Only the checked state, 1, counts as on; any other result reads as off.
    return IsDlgButtonChecked(kSectionBoxIds[section]) == 1 ? 1 : 0;
}

// Brings a section's controls into line with its box. It runs on each click and once per section
// from FillFrom, so it must give the same result when called twice.
void CPassFailSetupDlg::OnSectionToggled(int section)
{
    const bool on = IsSectionOn(section) != 0;
    if (QWidget* body = m_sectionBodies[section]) {
        // Disabling the body disables everything inside it, the grid and the buttons included. Qt
        // keeps a child disabled under a disabled parent, whatever is set on the child itself.
        body->setEnabled(on);
        // The compact layout folds a section that is off: its picture and
        // note stand in its place.
        if (IsCompact()) {
            body->setVisible(on);
            for (int id : {kSectionPictureIds[section], kSectionNoteIds[section]})
                if (QWidget* control = GetDlgItem(id))
                    control->setVisible(!on);
        }
    }
    // A section switched on checks something: the schedule's limits when
    // neither is ticked, every level that has no limit ticked.
    if (on && section == sectionValue && m_pCureGrid && !m_pCureGrid->IsLimited())
        m_pCureGrid->SetLimitChecks(TRUE);
    if (on && section == sectionLevels && m_pThresholdGrid && m_pThresholdGrid->m_pLevels != nullptr) {
        // Rows less headings gives the levels shown, and only the first m_nMaxLimitedLevels of
        // them can have limits. With 1 heading row, 4 rows and at most 2 limited levels, min(3, 2)
        // covers levels 0 and 1.
        const int limited = std::min(static_cast<int>(m_pThresholdGrid->GetRowCount()) - m_pThresholdGrid->m_nHeaderRows,
                                       m_pThresholdGrid->m_nMaxLimitedLevels);
        for (int level = 0; level < limited; ++level)
            if (!m_pThresholdGrid->IsLevelLimited(level))
                m_pThresholdGrid->SetLevelLimitChecks(level, TRUE);
    }
    if (section == sectionLevels)
        UpdateLevelButtons();
    // Follows any toggle, since the add and remove buttons of a section depend on its box.
    UpdateProbeButtons();
}

void CPassFailSetupDlg::UpdateLevelButtons()
{
    const bool on = IsSectionOn(sectionLevels) != 0;
    const int rows = m_pThresholdGrid ? static_cast<int>(m_pThresholdGrid->GetRowCount()) : 0;
    const int header = m_pThresholdGrid ? m_pThresholdGrid->m_nHeaderRows : 0;
    const int most = m_pThresholdGrid ? m_pThresholdGrid->m_nMaxLevelRows : 0;
    // Both comparisons use the row count with the headings in it. With 1 heading row, 2 rows are a
    // single level and removing is off; from 3 rows on it is possible, so one level always
    // remains.
    EnableDlgItem(IDC_ADD_LEVEL, on && rows < most);
    EnableDlgItem(IDC_REMOVE_LEVEL, on && rows > header + 1);
}

void CPassFailSetupDlg::UpdateProbeButtons()
{
    // The banks are missing until BuildControls has made them; the count is then 0.
    const int count = m_banks[0] ? m_banks[0]->GetButtonCount() : 0;
    for (int section = 0; section < kSectionCount; ++section) {
        const bool on = IsSectionOn(section) != 0;
        EnableDlgItem(IDC_ADD_PROBE_FIRST + section, on && count < kMostProbes);
        // The last remaining button cannot be removed, as OnRemoveProbe also insists.
        EnableDlgItem(IDC_REMOVE_PROBE_FIRST + section, on && count > 1);
    }
}

void CPassFailSetupDlg::OnAddLevel()
{
    // The same bound as in UpdateLevelButtons, tested again so that the method holds to it however
    // it is called.
    if (!m_pThresholdGrid || m_pThresholdGrid->GetRowCount() >= m_pThresholdGrid->m_nMaxLevelRows)
        return;
    m_pThresholdGrid->AddLevelRow();
    UpdateLevelButtons();
}

void CPassFailSetupDlg::OnRemoveLevel()
{
    if (!m_pThresholdGrid ||
        m_pThresholdGrid->GetRowCount() <= m_pThresholdGrid->m_nHeaderRows + 1)
        return;
    // DeleteCurrentLevel works on the current cell, so it is moved to the last row first. The last
    // level goes, whichever one the user had selected.
    m_pThresholdGrid->SetCurrentCell(m_pThresholdGrid->GetRowCount(), 1);
    m_pThresholdGrid->DeleteCurrentLevel();
    UpdateLevelButtons();
}

void CPassFailSetupDlg::OnAddProbe()
{
    // The count serves as the new button's index. With 3 buttons the new one gets index 3 and the
    // number 4, so numbers and ids run on without a gap.
    const int count = m_banks[0]->GetButtonCount();
    if (count >= kMostProbes)
        return;
    for (int section = 0; section < kSectionCount; ++section) {
        AddProbeButton(section, count);
        m_banks[section]->ArrangeButtons();
    }
    UpdateProbeButtons();
}

void CPassFailSetupDlg::OnRemoveProbe()
{
    const int count = m_banks[0]->GetButtonCount();
    if (count < 2)
        return;
    // The highest probe is taken from every bank in the same step. This keeps the banks equally
    // long and leaves the other probes' numbers unchanged.
    for (CProbeButtonBank* bank : m_banks) {
        bank->RemoveButton(count - 1);
        bank->ArrangeButtons();
    }
    UpdateProbeButtons();
}

// One button that is not down is enough for 0. An empty bank gives 1, as no probe could be
// checked.
int CPassFailSetupDlg::SectionHasNoProbe(int section) const
{
    const CProbeButtonBank* bank = m_banks[section];
    for (int i = 0; i < bank->GetButtonCount(); ++i)
        if (bank->GetButton(i)->GetState() != CEnhancedButton::StateLatched)
            return 0;
    return 1;
}

void CPassFailSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Only the way from the controls to the data is handled here; FillFrom does the filling. The
    // grid is also missing while the base class initialises the dialog, before BuildControls.
    if (!pDX->m_bSaveAndValidate || !m_pCureGrid)
        return;
    // Only sections that are on are checked, so an entry in a section that is off does not keep
    // the dialog open. A failure ends the exchange and makes UpdateData return FALSE, on which
    // OnOK and OnSave stop.
    if (IsSectionOn(sectionValue)) {
        DDV_Grid(pDX, m_pCureGrid.get());
        if (!m_pCureGrid->ValidateSchedules())
            pDX->Fail();
    }
    if (IsSectionOn(sectionLevels)) {
        DDV_Grid(pDX, m_pThresholdGrid.get());
        if (!m_pThresholdGrid->ValidateLimits())
            pDX->Fail();
    }
    if (IsSectionOn(sectionMaximum)) {
        DDV_Grid(pDX, m_pMaximumGrid.get());
        m_pMaximumGrid->StoreLimit(TRUE);
    }
}

void CPassFailSetupDlg::OnOK()
{
    // All checks come before anything reaches the caller's parameters, so a refused OK leaves them
    // as they were and the dialog stays open. The first section that is on without a probe gives
    // the message, and the rest are not looked at.
    for (int section = 0; section < kSectionCount; ++section) {
        if (IsSectionOn(section) && SectionHasNoProbe(section)) {
            AfxMessageBox(PassFailString(kNoProbeMessage), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    if (!UpdateData(TRUE))
        return;
    // The description is kept whole or refused (StoreInto takes it as checked here).
    CString description;
    if (m_pDescription != nullptr && !kalvix::ui::TakeTypedText(m_pDescription, description))
        return;
    if (m_pParameters != nullptr)
        StoreInto(*m_pParameters);
    EndDialog(IDOK);
}

// Works in two stages. The grids and then the probe buttons are taken into the working sets, and
// only after that are the sets copied to the recipe, so the recipe receives limits and probe
// selection together. Sections that are off are stored as well; their test switch is what records
// that they are off.
void CPassFailSetupDlg::StoreInto(COvenPassFailParameters& parameters)
{
    CRecipe* recipe = parameters.GetRecipe();
    if (recipe == nullptr || !m_pCureGrid)
        return;
    m_pCureGrid->StoreSchedules();
    m_pThresholdGrid->StoreLevels();
    m_pMaximumGrid->StoreLimit(IsSectionOn(sectionMaximum));
    StoreProbeSelection(sectionValue, *m_pValue);
    StoreProbeSelection(sectionLevels, *m_pLevels);
    StoreProbeSelection(sectionMaximum, *m_pMaximum);
    parameters.m_nProbeCount = m_banks[0]->GetButtonCount();
    parameters.m_bValueTest = IsSectionOn(sectionValue);
    parameters.m_bLevelTest = IsSectionOn(sectionLevels);
    parameters.m_bPeakTest = IsSectionOn(sectionMaximum);
    parameters.m_bFourthSwitch = IsDlgButtonChecked(IDC_FOURTH_OPTION) == 1 ? 1 : 0;
    if (m_pDescription != nullptr)
        recipe->SetComments(kalvix::ui::ToCString(m_pDescription->text()));
    // RecipeSet adds the set when the recipe has none of this type, so the copy has somewhere to
    // go even in newly made parameters.
    RecipeSet<CVantrelValueAnalysisParameters>(*recipe, CVantrelValueAnalysisParameters::kTypeCode)
        ->CopyFrom(m_pValue.get());
    RecipeSet<CTimeAtMeasurementAnalysisParameters>(*recipe, CTimeAtMeasurementAnalysisParameters::kTypeCode)
        ->CopyFrom(m_pLevels.get());
    RecipeSet<CMaximumMinimumAnalysisParameters>(*recipe, CMaximumMinimumAnalysisParameters::kTypeCode)
        ->CopyFrom(m_pMaximum.get());
}

namespace pass_fail_setup_dlg {

// The request keeps the caller's pointer, so the string must live until the prompt is over. It
// starts as the process folder when there are options, and callers read the chosen file name from
// the same string afterwards. OnImport takes this request too and replaces the fields that name
// the kind of file.
SFilePromptRequest PassFailFilePrompt(CString* path, int open, QWidget* parent)
{
    SFilePromptRequest request;
    request.filterId = kPassFailFilter;
    request.defaultExtensionId = kPassFailPattern;
    request.path = path;
    request.open = open;
    // The question about replacing a file is asked only when saving.
    request.overwritePrompt = open ? 0 : 1;
    request.className = "COvenPassFailParameters";
    request.rootPath = "OvenPassFailParameters";
    request.kindNameId = kPassFailTitle;
    request.parent = parent;
    IAppServices* services = GetAppServices();
    if (CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr) {
        *path = options->GetProcessDir();
        request.fixedFolder = options->GetFixProcessDir();
        request.searchSubFolders = options->GetSearchSubProcessDir();
    }
    return request;
}

}  // namespace pass_fail_setup_dlg

void CPassFailSetupDlg::OnLoad()
{
    CString path;
    if (!PromptFileName(PassFailFilePrompt(&path, 1, this)))
        return;
    // A temporary object is enough, since FillFrom copies what it needs. The caller's parameters
    // stay untouched until OK, and a file that does not load leaves the dialog as it was.
    COvenPassFailParameters loaded;
    if (LoadOvenPassFailParameters(&loaded, path, 1))
        FillFrom(loaded);
}

void CPassFailSetupDlg::OnSave()
{
    // The same validation as for OK runs before the user is asked for a name.
    if (!UpdateData(TRUE))
        return;
    CString path;
    if (!PromptFileName(PassFailFilePrompt(&path, 0, this)))
        return;
    // A separate object is filled, so saving to a file does not change the caller's parameters,
    // and a later Cancel still leaves them alone.
    COvenPassFailParameters stored;
    StoreInto(stored);
    stored.SetFilePath(path);
    SaveOvenPassFailParameters(&stored, path);
}

namespace pass_fail_setup_dlg {

// An enabled alarm of kind 1 (or 2 with belowToo) on an item the test uses
// (-1 all of them, else below items).
bool HasCheckingAlarm(const CAnalysisParameters* set, bool belowToo, int items)
{
    // A null set ends the loop at once and gives false, so callers need not test for a missing
    // set.
    for (int i = 0; set != nullptr && i < set->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = set->GetAlarmParameters(i);
        if (alarm == nullptr || !alarm->IsEnabled())
            continue;
        if (alarm->GetAlarmType() != 1 && !(belowToo && alarm->GetAlarmType() == 2))
            continue;
        // With items = 1, an alarm on item 0 or on all items (-1) counts, while one on item 1 does
        // not, because 1 is not below 1.
        if (alarm->GetItemIndex() == -1 || (alarm->GetItemIndex() >= 0 && alarm->GetItemIndex() < items))
            return true;
    }
    return false;
}

}  // namespace pass_fail_setup_dlg

// Works out which tests a recipe already uses: a test is on when its set has something to check
// and an enabled alarm that applies to it. Nothing is added to the recipe, as the sets are only
// looked up, unlike in RecipeSet.
void CPassFailSetupDlg::MakeFromRecipe(const CRecipe& recipe, COvenPassFailParameters& out)
{
    const auto* value = dynamic_cast<const CVantrelValueAnalysisParameters*>(
        recipe.FindAnalysisParameters(CVantrelValueAnalysisParameters::kTypeCode, 0));
    const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
        recipe.FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, 0));
    // Needs no cast, because only the alarms are read and the base class offers those.
    const CAnalysisParameters* maximum = recipe.FindAnalysisParameters(CMaximumMinimumAnalysisParameters::kTypeCode, 0);
    // The dialog keeps just the first schedule, so only alarms on item 0 or on all items count.
    // For the levels the bound is kLevelLimit, the number FillFrom keeps.
    out.m_bValueTest = value != nullptr && value->GetCureScheduleCount() > 0 && HasCheckingAlarm(value, true, 1);
    out.m_bLevelTest = levels != nullptr && levels->GetLevelCount() > 0 && HasCheckingAlarm(levels, true, kLevelLimit);
    out.m_bPeakTest = HasCheckingAlarm(maximum, false, 1) ? 1 : 0;
    out.SetRecipe(&recipe);
}

void CPassFailSetupDlg::ImportFromRecipe(const CRecipe& recipe, const CString& description)
{
    COvenPassFailParameters made(&recipe);
    MakeFromRecipe(recipe, made);
    // An import keeps the number of probes now in the dialog. Without banks the count is -1, which
    // RebuildBanks turns into 8.
    made.m_nProbeCount = m_banks[0] != nullptr ? m_banks[0]->GetButtonCount() : -1;
    FillFrom(made);
    // Has to follow FillFrom, which puts the recipe's own comments into the field.
    if (m_pDescription != nullptr)
        m_pDescription->setText(kalvix::ui::ToQString(description));
}

void CPassFailSetupDlg::OnImport()
{
    CString path;
    SFilePromptRequest request = PassFailFilePrompt(&path, 1, this);
    request.filterId = kProcessFileFilter;
    request.defaultExtensionId = kProcessFilePattern;
    request.className = "CProcessFile";
    request.rootPath = "ProcessFile";
    request.kindNameId = kProcessFileTitle;
    request.preview = kProcessFilePreview;
    // Tries to load the chosen file into a throwaway process file, so the prompt can tell whether
    // it is one.
    request.validator = [](const CString& chosen) {
        CProcessFile probe;
        return LoadProcessFile(&probe, chosen, 0, 0) != 0;
    };
    if (!PromptFileName(request))
        return;
    // Opened as the document opens process files, so an older file's
    // analysis sets are taken over and missing ones get their defaults.
    CProcessFile processFile;
    IAppServices* services = GetAppServices();
    // A negative result, also used when there are no application services, means the file was not
    // opened this way, and it is then loaded directly. Zero is a failure and ends the import
    // without a change to the dialog.
    int opened = services != nullptr ? services->OpenProcessFileWithDefaults(&processFile, path) : -1;
    if (opened < 0)
        opened = LoadProcessFile(&processFile, path, 1, 0) ? 1 : 0;
    if (opened == 0 || processFile.GetRecipe() == nullptr)
        return;
    // The file name without folder and extension becomes the description: a file named board.abc
    // gives board.
    const std::string title = std::filesystem::path(path.GetString()).stem().string();
    // The process file lives until the end of this method, long enough for the working sets to be
    // copied from its recipe.
    ImportFromRecipe(*processFile.GetRecipe(), CString(title.c_str()));
}

// Returns the dialog's result. On IDOK the parameters hold the settings that were made.
int RunPassFailSetupDialog(COvenPassFailParameters& parameters, int loggerType, QWidget* parent)
{
    CPassFailSetupDlg dialog(parent, &parameters, loggerType);
    return static_cast<int>(dialog.DoModal());
}
