/*
 * Builds the wizard's data and lays out its pages. Two parallel lists carry that data:
 * corrections, with one group per probe, and groupings, which gather the same probe numbers by run
 * of equal type or by board. One index, the current certificate, selects from both lists. The
 * constructor fills them from a given correction or from defaults, and certificates can later
 * replace the contents. The pages are created first and then linked by number, so the page order
 * and the links must change together, and both depend on whether a correction is being edited.
 */
#include "kalvix/comms/ui/offset/logger_measurement_offset_wizard.h"

#include "kalvix/comms/ui/offset/offset_wizard_pages.h"
#include "kalvix/comms/ui/offset/offset_wizard_probe_pages.h"
#include "kalvix/comms/ui/offset/offset_wizard_save_page.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"

#include <cctype>

namespace logger_measurement_offset_wizard {

constexpr int kOffsetWizardCapacity = 20;
constexpr UINT kOffsetWizardTitlePrefix = 1158;
constexpr int kOffsetWizardPicture = 4631;
constexpr int kConnectLeadPicture19 = 166;

// Null when the services or their options are absent; callers then fall back to a fixed value, or
// create and link no pages.
CGlobalOptions* OffsetWizardOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

// The first letter of a probe type, blanks trimmed.
CString ProbeTypeLetter(const CString& type)
{
    const char* text = type.GetString();
    // Skips just spaces and tabs, so " K" gives "K".
    while (*text == ' ' || *text == '\t')
        ++text;
    // An empty or blank type gives an empty string, which the constructor treats as "no type of
    // its own".
    if (*text == '\0')
        return CString();
    return CString(std::string(1, *text).c_str());
}

}  // namespace logger_measurement_offset_wizard

// Takes ownership of the correction at once and later moves it into the list. Without options and
// without a given correction the list stays empty, and the current correction is then null.
CLoggerMeasurementOffsetWizard::CLoggerMeasurementOffsetWizard(QWidget* parent, CMeasurementCorrection* correction,
                                                               const CString& filePath, int probeCount)
    : CWizard(IDD, parent, logger_measurement_offset_wizard::kOffsetWizardCapacity, -1), m_nProbeCount(probeCount)
{
    using namespace logger_measurement_offset_wizard;
    SetTitlePrefix(CString(LoadStringText(kOffsetWizardTitlePrefix).c_str()));
    SetDefaultPicture(kOffsetWizardPicture);
    SetShowSequenceNumber(0);
    CGlobalOptions* options = OffsetWizardOptions();
    std::unique_ptr<CMeasurementCorrection> given(correction);
    if (given) {
        // Page creation and page linking both branch on this flag, so it has to be settled here,
        // before either runs.
        m_bEditing = 1;
        // A separate copy taken before any page can change the correction; it stays null for a new
        // one.
        m_pUnedited = std::make_unique<CMeasurementCorrection>();
        m_pUnedited->CopyFrom(*given);
    } else {
        // Must come before the default correction is built, because that makes one group for each
        // probe counted here. Without options a count of 0 stays 0.
        if (m_nProbeCount == 0 && options != nullptr)
            m_nProbeCount = options->GetDefaultNumberOfProbes();
        given.reset(BuildDefaultCorrection());
    }
    m_strFilePath = filePath;
    if (!m_strFilePath.IsEmpty())
        m_strFolder = GetDirectoryFromPath(m_strFilePath);

    auto grouping = std::make_unique<CMeasurementCorrection>();
    if (m_bEditing) {
        // While editing, the passed probe count gives way to the number of groups in the
        // correction, one per channel.
        m_nProbeCount = given->GetCorrectionProbesCount();
        CMeasurementCorrectionProbes run;
        CString runLetter;
        bool open = false;
        // Splits the channels into runs of neighbouring probes with the same type letter. Types K,
        // K, T, K give the groups 1-2, 3 and 4: a letter that returns later starts a new group.
        for (int j = 0; j < given->GetCorrectionProbesCount(); ++j) {
            const CString letter = ProbeTypeLetter(given->GetCorrectionProbes(j)->m_strProbeType);
            // A channel without a letter joins the open run, so K, blank, T gives 1-2 and 3. A
            // blank first channel opens a run with an empty letter, which the next lettered
            // channel closes.
            if (open && !letter.IsEmpty() && letter != runLetter) {
                grouping->AddCorrectionProbes(&run);
                run = CMeasurementCorrectionProbes();
                open = false;
            }
            if (!open) {
                runLetter = letter;
                run.m_strProbeType = letter;
                open = true;
            }
            // Probe numbers start at 1, while the group index j starts at 0.
            run.AddProbe(static_cast<unsigned>(j + 1));
        }
        // The loop closes a run when the letter changes, so the last one is still open here. With
        // no channels there is none to add.
        if (open)
            grouping->AddCorrectionProbes(&run);
        m_nGroupCount = grouping->GetCorrectionProbesCount();
    }
    // The folder of the given file wins; the options' folder is the fallback.
    if (m_strFolder.IsEmpty() && options != nullptr)
        m_strFolder = options->GetVekfileDir();
    AppendBackslash(m_strFolder);
    if (given)
        m_corrections.push_back(std::move(given));
    // Added even when it is empty, as for a new correction, so that index 0 has a grouping for the
    // pages to fill.
    m_groupings.push_back(std::move(grouping));
}

CLoggerMeasurementOffsetWizard::~CLoggerMeasurementOffsetWizard() = default;

// Returns a pointer the wizard still owns, or null when the index is outside the list, as after
// the corrections were deleted.
CMeasurementCorrection* CLoggerMeasurementOffsetWizard::GetCurrentCorrection() const
{
    if (m_nCurrentCertificate < 0 || m_nCurrentCertificate >= GetCorrectionCount())
        return nullptr;
    return m_corrections[static_cast<size_t>(m_nCurrentCertificate)].get();
}

CMeasurementCorrection* CLoggerMeasurementOffsetWizard::GetCurrentGrouping() const
{
    // Checked against its own list, since corrections and groupings are added and deleted by
    // separate calls and can differ in length.
    if (m_nCurrentCertificate < 0 || m_nCurrentCertificate >= static_cast<int>(m_groupings.size()))
        return nullptr;
    return m_groupings[static_cast<size_t>(m_nCurrentCertificate)].get();
}

int CLoggerMeasurementOffsetWizard::GetGroupCount(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_groupings.size()) || !m_groupings[static_cast<size_t>(i)])
        return 0;
    return m_groupings[static_cast<size_t>(i)]->GetCorrectionProbesCount();
}

// The wizard takes ownership, so the caller must not delete the object. Add a grouping as well to
// keep the indexes matched.
void CLoggerMeasurementOffsetWizard::AddCorrection(CMeasurementCorrection* correction)
{
    m_corrections.emplace_back(correction);
}

void CLoggerMeasurementOffsetWizard::AddGrouping(CMeasurementCorrection* grouping)
{
    m_groupings.emplace_back(grouping);
}

// Destroys the corrections, so pointers fetched earlier become invalid. The current index is left
// as it was.
void CLoggerMeasurementOffsetWizard::DeleteCorrections()
{
    m_corrections.clear();
}

void CLoggerMeasurementOffsetWizard::DeleteGroupings()
{
    m_groupings.clear();
}

// Unit 1 is the one value that means not Celsius; without services or a formatter the answer is
// Celsius.
bool CLoggerMeasurementOffsetWizard::IsCelsiusDisplay()
{
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    return units == nullptr || units->GetTemperatureUnit() != 1;
}

int CLoggerMeasurementOffsetWizard::GetLastLoggerType()
{
    const CGlobalOptions* options = logger_measurement_offset_wizard::OffsetWizardOptions();
    return options != nullptr ? options->GetLastLoggerType() : 25;
}

// The caller owns the result. A probe count of 3 gives three groups holding probes 1, 2 and 3; a
// count of 0 gives a correction without groups, not null.
CMeasurementCorrection* CLoggerMeasurementOffsetWizard::BuildDefaultCorrection() const
{
    if (logger_measurement_offset_wizard::OffsetWizardOptions() == nullptr)
        return nullptr;
    // Read once so that the set point and the reading of every probe are in the same unit.
    const bool celsius = IsCelsiusDisplay();
    auto* correction = new CMeasurementCorrection;
    correction->m_nLoggerCorrection = 1;
    for (int i = 1; i <= m_nProbeCount; ++i) {
        CMeasurementCorrectionProbes group;
        group.AddProbe(static_cast<unsigned>(i));
        group.m_strProbeType = "K";
        group.m_nStatus = 0;
        CMeasurementCorrectionSetPoint point;
        point.m_dReference = GetDefaultSetPoint(celsius);
        point.m_dFirstReading = GetDefaultReading(celsius);
        group.AddSetPoint(point);
        correction->AddCorrectionProbes(&group);
    }
    return correction;
}

// Set the source before calling, because it decides the status of each group. A null list changes
// nothing, while an empty one clears both lists and sets the probe count to 0.
void CLoggerMeasurementOffsetWizard::BuildFromCertificates(const std::vector<CCalCertInfo*>* certificates)
{
    if (certificates == nullptr)
        return;
    DeleteCorrections();
    DeleteGroupings();
    int largestTotal = 0;
    for (const CCalCertInfo* certificate : *certificates) {
        if (certificate == nullptr)
            continue;
        auto correction = std::make_unique<CMeasurementCorrection>();
        correction->m_nLoggerCorrection = 1;
        auto grouping = std::make_unique<CMeasurementCorrection>();
        // Runs on across the boards of one certificate. Boards of 4 and 2 probes give probes 1-4
        // and 5-6: six correction groups, but two groups in the grouping.
        int probe = 0;
        int total = 0;
        for (const CCalibrationRunBoardSettings& board : certificate->m_boards) {
            const int count = board.m_nProbeCount;
            total += count;
            const int points = board.GetSetPointCount();
            if (points < 1 || count < 1)
                continue;
            // Holds what the probes of a board share (set points, names, date, status, type); the
            // loop below changes just the probe number and the readings.
            CMeasurementCorrectionProbes pattern;
            for (int k = 0; k < points; ++k) {
                CMeasurementCorrectionSetPoint point;
                point.m_dReference = board.GetSetPoint(k);
                point.m_dFirstReading = board.GetSetPoint(k);
                pattern.AddSetPoint(point);
            }
            // Pads with zeros: serial number 123 becomes "000123", and below, reference number 42
            // adds "0042" to the reference text.
            pattern.m_strLoggerName.Format("%06d", certificate->GetSerialNumber());
            pattern.m_strLoggerText.Format("%s%04d", certificate->m_strReference.GetString(),
                                           static_cast<int>(certificate->m_nReferenceNumber));
            pattern.m_secondDate = COleDateTime(static_cast<double>(certificate->m_fDate));
            pattern.m_nStatus = m_nSource == kSourceLogger ? 1 : 2;
            pattern.m_strProbeType = GetThermocoupleTypeLetter(board.m_nProbeType);
            CMeasurementCorrectionProbes boardGroup;
            boardGroup.m_strProbeType = pattern.m_strProbeType;
            for (int g = 0; g < count; ++g) {
                ++probe;
                // The pattern is reused, so without this the second probe's group would list the
                // first probe too.
                pattern.RemoveAllProbes();
                pattern.AddProbe(static_cast<unsigned>(probe));
                const size_t channel = static_cast<size_t>(probe - 1);
                for (int k = 0; k < points; ++k) {
                    CMeasurementCorrectionSetPoint* point = pattern.GetSetPoint(k);
                    // Results are indexed from 0, so probe 5 reads entry 4. A channel beyond the
                    // results takes the reference as its reading, which means no deviation. Each
                    // point is rewritten for every probe, so no reading carries over from the one
                    // before.
                    point->m_dFirstReading = channel < certificate->m_results.size()
                                                 ? certificate->m_results[channel].GetReading(k)
                                                 : point->m_dReference;
                }
                correction->AddCorrectionProbes(&pattern);
                boardGroup.AddProbe(static_cast<unsigned>(probe));
            }
            grouping->AddCorrectionProbes(&boardGroup);
        }
        if (total > largestTotal)
            largestTotal = total;
        m_corrections.push_back(std::move(correction));
        m_groupings.push_back(std::move(grouping));
    }
    // The certificates share one probe count, so the largest total is used: totals of 4 and 6 give
    // 6.
    m_nProbeCount = largestTotal;
    m_bAllProbesAssigned = 1;
    m_bGroupsListed = 0;
    const int count = GetCorrectionCount();
    // Several certificates, or one with a single group, count as single type with all probes
    // assigned. One certificate with, say, two board groups clears both flags. With no
    // certificates the type flag keeps its value.
    if (count >= 2 || (count == 1 && GetGroupCount(0) == 1)) {
        m_bSingleType = 1;
    } else if (count == 1) {
        m_bSingleType = 0;
        m_bAllProbesAssigned = 0;
    }
    m_bReturningFromOffsets = 0;
    m_nChosenGroup = 0;
    // Back to the first certificate, as the old index may lie beyond the new list.
    m_nCurrentCertificate = 0;
}

// The destination owns its certificates: the old ones are deleted and replaced by new copies, and
// null entries are dropped. Pass two different lists, since the destination is emptied before the
// source is read. If either is null, nothing changes.
void CLoggerMeasurementOffsetWizard::CopyCertificates(const std::vector<CCalCertInfo*>* source,
                                                      std::vector<CCalCertInfo*>* destination)
{
    if (source == nullptr || destination == nullptr)
        return;
    for (CCalCertInfo* certificate : *destination)
        delete certificate;
    destination->clear();
    for (const CCalCertInfo* certificate : *source)
        if (certificate != nullptr)
            destination->push_back(new CCalCertInfo(*certificate));
}

// The order of the AddPage calls gives the page numbers, from 1, that DefineSequence uses.
// Inserting or moving a page means renumbering the links there. Returns 0 without options, before
// any page is made.
int CLoggerMeasurementOffsetWizard::CreatePages()
{
    using namespace logger_measurement_offset_wizard;
    if (OffsetWizardOptions() == nullptr)
        return 0;
    const int pictureFor19 = GetLastLoggerType() == kCertificateLoggerType ? kConnectLeadPicture19 : -1;
    // Made once for both branches, each of which adds it last. It receives the folder and path as
    // they stand now.
    auto* save = new CLoggerMeasurementWizardSave(this, m_strFolder, m_strFilePath, m_bEditing);
    if (m_bEditing) {
        AddPage(new CLoggerMeasurementOffsetWizardLoggerInfo(this), CLoggerMeasurementOffsetWizardLoggerInfo::IDD);
        AddPage(new CLoggerMeasurementOffsetWizardEditOrSkip(this), CLoggerMeasurementOffsetWizardEditOrSkip::IDD);
        AddPage(new CLoggerMeasurementOffsetWizardSelectOffsets(this, CLoggerMeasurementOffsetWizardSelectOffsets::IDD_GROUP),
                CLoggerMeasurementOffsetWizardSelectOffsets::IDD_GROUP);
        AddPage(new CLoggerMeasurementOffsetWizardSelectOffsets(this, CLoggerMeasurementOffsetWizardSelectOffsets::IDD_LOGGER),
                CLoggerMeasurementOffsetWizardSelectOffsets::IDD_LOGGER);
        AddPage(save, CLoggerMeasurementWizardSave::IDD);
        return 1;
    }
    AddPage(new CLoggerMeasurementOffsetWizardCreateOrDownload(this), CLoggerMeasurementOffsetWizardCreateOrDownload::IDD);
    AddPage(new CLoggerMeasurementOffsetWizardEditOrSkip(this), CLoggerMeasurementOffsetWizardEditOrSkip::IDD);
    AddPage(new CLoggerMeasurementOffsetWizardConnectCommunicationsLead(this, pictureFor19),
            CLoggerMeasurementOffsetWizardConnectCommunicationsLead::IDD);
    AddPage(new CLoggerMeasurementOffsetWizardLoggerInfo(this), CLoggerMeasurementOffsetWizardLoggerInfo::IDD);
    AddPage(new CLoggerMeasurementOffsetWizardSingleOrMultipleTypes(this),
            CLoggerMeasurementOffsetWizardSingleOrMultipleTypes::IDD);
    AddPage(new CLoggerMeasurementOffsetWizardSelectProbeType(this), CLoggerMeasurementOffsetWizardSelectProbeType::IDD);
    AddPage(new CLoggerMeasurementOffsetWizardSelectOffsets(this, CLoggerMeasurementOffsetWizardSelectOffsets::IDD_GROUP),
            CLoggerMeasurementOffsetWizardSelectOffsets::IDD_GROUP);
    AddPage(new CLoggerMeasurementOffsetWizardSelectOffsets(this, CLoggerMeasurementOffsetWizardSelectOffsets::IDD_LOGGER),
            CLoggerMeasurementOffsetWizardSelectOffsets::IDD_LOGGER);
    AddPage(save, CLoggerMeasurementWizardSave::IDD);
    return 1;
}

// Links pages by their position in CreatePages, so the same number means different pages in the
// two branches: 5 is the save page when editing, but the single-or-multiple-types page otherwise.
int CLoggerMeasurementOffsetWizard::DefineSequence()
{
    if (logger_measurement_offset_wizard::OffsetWizardOptions() == nullptr)
        return 0;
    if (m_bEditing) {
        // With two or more groups, page 2 leads to the group's readings or to saving, and the
        // readings lead to saving or back to page 2, so groups can be edited in turn.
        if (m_nGroupCount >= 2) {
            SetNextPage(1, 2);
            SetNextPages2(2, 3, 5);
            SetNextPages2(3, 5, 2);
        } else if (GetLastLoggerType() != kCertificateLoggerType) {
            SetNextPage(1, 3);
            SetNextPage(3, 5);
        } else {
            SetNextPage(4, 5);
        }
        // Saving ends the editing sequence; -1 stands for no next page.
        SetNextPage(5, -1);
        return 1;
    }
    // The first page branches to the logger information (4), the communications lead (3) or
    // straight to the logger readings (8).
    SetNextPages3(1, 4, 3, 8);
    SetNextPages3(4, 5, 7, 2);
    SetNextPages2(3, 4, 8);
    SetNextPage(8, 9);
    SetNextPages2(5, 6, 7);
    SetNextPage(6, 7);
    // From the group readings the way goes on to saving, or back to the probe type page or the
    // edit-or-skip page for another group.
    SetNextPages3(7, 9, 6, 2);
    SetNextPages2(2, 7, 9);
    // Saving leads back to the logger readings, so that several certificates can be worked through
    // one after the other.
    SetNextPage(9, 8);
    return 1;
}
