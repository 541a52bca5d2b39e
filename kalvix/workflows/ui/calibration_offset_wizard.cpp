/*
 * Guides the user through making a new set of thermocouple correction factors or editing an
 * existing file of them. The constructor settles which: a file path turns on edit mode, and that
 * flag together with the initial set count decides both the pages added and the links between
 * them. The pages work on one correction object owned by the wizard, and the mode queries read
 * their answers from it. In a new correction, the thermocouple and offset pages can repeat for
 * further probe sets before the save page.
 */
#include "kalvix/workflows/ui/calibration_offset_wizard.h"

#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/workflows/calibration_offsets.h"
#include "kalvix/workflows/ui/calibration_offsets_page.h"
#include "kalvix/workflows/ui/calibration_save_page.h"
#include "kalvix/workflows/ui/calibration_wizard_pages.h"

namespace calibration_offset_wizard {

constexpr int kCalibrationWizardCapacity = 20;
constexpr UINT kCalibrationWizardTitlePrefix = 1188;
constexpr int kCalibrationWizardPicture = 3398;

// The help topics of the pages, by page id.
constexpr UINT kCalibrationHelpSubstitutes[][2] = {
    {CCalibrationWizardSelectNoOfProbes::IDD, 5403},
    {CCalibrationWizardSameSpoolOrDifferentDlg::IDD, 5404},
    {CCalibrationWizardSave::IDD, 5405},
    {CCalibrationWizardSelectThermocouplesDlg::IDD, 5406},
    {CCalibrationWizardSelectOffsets::IDD, 5407},
};

}  // namespace calibration_offset_wizard

CCalibrationOffsetWizard::CCalibrationOffsetWizard(QWidget* parent, CMeasurementCorrection* correction,
                                                   const CString& filePath)
    : CWizard(IDD, parent, calibration_offset_wizard::kCalibrationWizardCapacity, -1)
{
    using namespace calibration_offset_wizard;
    SetTitlePrefix(CString(LoadStringText(kCalibrationWizardTitlePrefix).c_str()));
    if (correction != nullptr) {
        // The wizard takes ownership of the caller's object, so the caller must not delete it. A
        // separate copy keeps the values as they were on opening, since the pages change the
        // original.
        m_correction.reset(correction);
        m_correctionAsOpened = std::make_unique<CMeasurementCorrection>();
        m_correctionAsOpened->CopyFrom(*correction);
    } else {
        m_correction = std::make_unique<CMeasurementCorrection>();
    }
    m_filePath = filePath;
    // Edit mode depends on the path, not on whether a correction was passed. The set count is read
    // once here, so sets added later do not alter the page layout.
    if (!m_filePath.IsEmpty()) {
        m_saveFolder = GetDirectoryFromPath(m_filePath);
        m_editMode = 1;
        m_initialSetCount = m_correction->GetCorrectionProbesCount();
    }
    IAppServices* services = GetAppServices();
    if (CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr) {
        m_probeCount = options->GetNumberOfMultipleLoggerProbesTUS();
        // The file's own folder takes precedence; the options' run folder is used only when no
        // path gave one.
        if (m_saveFolder.IsEmpty())
            m_saveFolder = options->GetVekfileDir();
    }
    AppendBackslash(m_saveFolder);
    m_bShowSubHeader = 1;
}

CCalibrationOffsetWizard::~CCalibrationOffsetWizard() = default;

bool CCalibrationOffsetWizard::IsSequentialMode() const
{
    // Read from the correction each time, so a change made there takes effect at once; without a
    // correction the answer is false.
    return m_correction && m_correction->m_nUsagePerGroup == 1;
}

bool CCalibrationOffsetWizard::IsThermocoupleMode() const
{
    return m_correction && m_correction->m_nVariant != 0;
}

bool CCalibrationOffsetWizard::IsCelsiusUser()
{
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    // Celsius is the default: only unit 1 gives false, and a missing formatter gives true.
    return units == nullptr || units->GetTemperatureUnit() != 1;
}

int CCalibrationOffsetWizard::ShowCalibrationHelp(UINT topic)
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(topic) : 0;
}

void CCalibrationOffsetWizard::FitPageGrid(CGXGrid* grid, unsigned long rows, unsigned long cols)
{
    // Lifts the limits left by an earlier fit; otherwise the fixed width set below would stop the
    // grid from growing when columns are added.
    grid->setMinimumSize(0, 0);
    grid->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    grid->ResizeToFit(static_cast<DWORD>(rows), static_cast<DWORD>(cols));
    grid->setFixedWidth(grid->width());
    grid->setMaximumHeight(grid->height());
}

void CCalibrationOffsetWizard::AddNextProbeSet()
{
    IAppServices* services = GetAppServices();
    // Checked here because IsCelsiusUser would answer true without a formatter; in that case no
    // set is added and m_loopStarted stays as it was.
    if (services == nullptr || services->GetUnitsFormatter() == nullptr || !m_correction)
        return;
    AddNextCalibrationProbeSet(*m_correction, IsSequentialMode(), IsCelsiusUser());
    m_loopStarted = 1;
}

int CCalibrationOffsetWizard::CreatePages()
{
    using namespace calibration_offset_wizard;
    for (const auto& substitute : kCalibrationHelpSubstitutes)
        AddIdSubstitution(substitute[0], substitute[1]);
    // Created up front because both layouts need it, but added last in each, so its page number is
    // 2, 3 or 5.
    auto* save = new CCalibrationWizardSave(this, m_filePath, m_saveFolder, m_editMode);
    if (m_editMode) {
        // The edit-or-skip page is added only when there are several sets to step through. It
        // shifts the later pages by one, so DefineSequence has to test the same condition.
        if (m_initialSetCount > 1)
            AddPage(new CCalibrationWizardEditOrSkipDlg(this), CCalibrationWizardEditOrSkipDlg::IDD);
        AddPage(new CCalibrationWizardSelectOffsets(this), CCalibrationWizardSelectOffsets::IDD);
        AddPage(save, CCalibrationWizardSave::IDD);
        return 1;
    }
    AddPage(new CCalibrationWizardSelectNoOfProbes(this), CCalibrationWizardSelectNoOfProbes::IDD);
    AddPage(new CCalibrationWizardSameSpoolOrDifferentDlg(this), CCalibrationWizardSameSpoolOrDifferentDlg::IDD);
    AddPage(new CCalibrationWizardSelectThermocouplesDlg(this), CCalibrationWizardSelectThermocouplesDlg::IDD);
    AddPage(new CCalibrationWizardSelectOffsets(this), CCalibrationWizardSelectOffsets::IDD);
    AddPage(save, CCalibrationWizardSave::IDD);
    return 1;
}

int CCalibrationOffsetWizard::DefineSequence()
{
    SetShowSequenceNumber(0);
    SetDefaultPicture(calibration_offset_wizard::kCalibrationWizardPicture);
    if (m_editMode) {
        if (m_initialSetCount > 1) {
            // Page 1 leads to the offsets of a set or to saving, and the offsets page returns to
            // page 1, so several sets can be edited in one pass.
            SetNextPages2(1, 2, 3);
            SetNextPage(2, 1);
            SetNextPage(3, -1);
        } else {
            SetNextPage(1, 2);
            SetNextPage(2, -1);
        }
        return 1;
    }
    SetNextPages2(1, 2, 4);
    SetNextPages2(2, 3, 4);
    SetNextPage(3, 4);
    // The offsets page goes back to page 3 for another set or on to saving: two sets can run 1, 2,
    // 3, 4, 3, 4, 5.
    SetNextPages2(4, 3, 5);
    SetNextPage(5, -1);
    return 1;
}
