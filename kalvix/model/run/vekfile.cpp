// The run file object: construction, ownership, assignment and the simple
// attributes. The stored form, the collections, the probe walks, the deep copy
// and the queries are in the other vekfile_*.cpp files.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/process/process_file.h"
#include "platform/afx/archive.h"

#include <cstdio>

// Builds, copies, assigns and destroys a run, and holds its simple setters, getters and
// code-to-text helpers. Copy construction and assignment both end in CopyFrom; assignment first
// empties the run through ReleaseOwned, which the destructor also uses. The flag passed to
// ReleaseOwned tells the two uses apart, since some members are cleared in only one of them.
// Process files may be shared between a run and its overlays, so the borrowed and overlay flags
// decide who deletes one. Indexed getters answer an index outside the list with null or a default
// value.
IMPLEMENT_SERIAL(CVekfile, CObject, CVekfile::kSchema | VERSIONABLE_SCHEMA)

namespace {
constexpr LONG kRunErrorCode = 1840;
}

CVekfile::CVekfile(int createArg) : m_nCreateArg(createArg)
{
    m_errorCode.SetFacility(kFacilityVekfile);
    m_errorCode.SetCode(kRunErrorCode);
    m_pVersionInfo = new CVersionInfo;
    // Six-probe pallet: three contact probes, speed from probes 5 and 4.
    m_nWaveProbeLayout = 0;
    m_nContactProbes = 3;
    m_nSpeedProbe1 = 5;
    m_nSpeedProbe2 = 4;
}

// CObject is default-constructed and members not set here start from their in-class initialisers,
// so the owned pointers are null when CopyFrom runs.
CVekfile::CVekfile(const CVekfile& other) : CObject()
{
    m_errorCode.SetFacility(kFacilityVekfile);
    m_pVersionInfo = nullptr;
    m_strNotesImageName.Empty();
    m_nOrdinaryChannels = 0;
    m_bOffsetProbeNumbers = 0;
    m_nCopyOptions = 0;
    CopyFrom(other);
}

CVekfile& CVekfile::operator=(const CVekfile& other)
{
    // Without this test, self-assignment would free the very records CopyFrom is about to read.
    if (this == &other)
        return *this;
    ReleaseOwned(true);
    CopyFrom(other);
    return *this;
}

CVekfile::~CVekfile()
{
    // ReleaseOwned does not call this itself, so the destructor does, while the probes and process
    // file still exist.
    DeleteResultsSets();
    ReleaseOwned(false);
}

void CVekfile::ReleaseProcessFile()
{
    // An overlay or a borrower only forgets the pointer; the owning run alone deletes the file.
    if (m_pProcessFile && !m_bProcessFileBorrowed && !m_bIsOverlay)
        delete m_pProcessFile;
    m_pProcessFile = nullptr;
}

void CVekfile::ReleaseOwned(bool forAssignment)
{
    if (forAssignment) {
        // Overlays share this run's process file: none may keep a pointer to
        // the object about to be deleted.
        CProcessFile* shared = m_pProcessFile;
        if (shared && !m_bProcessFileBorrowed && !m_bIsOverlay) {
            for (CVekfile* overlay : m_aOverlays)
                if (overlay && overlay->m_pProcessFile == shared)
                    overlay->m_pProcessFile = nullptr;
        }
    }
    ReleaseProcessFile();
    ReleaseLoggerRecords(forAssignment);
    ReleaseProbeLists(forAssignment);

    // Overlays, deepest first through their own destructors.
    for (int i = static_cast<int>(m_aOverlays.size()) - 1; i >= 0; --i) {
        CVekfile* overlay = m_aOverlays[static_cast<std::size_t>(i)];
        // The entry leaves the list before its run is deleted, so the list never holds a dead
        // pointer. Counting down from the end means erase shifts no other entry.
        m_aOverlays.erase(m_aOverlays.begin() + i);
        delete overlay;
    }
    m_aOverlays.clear();
    m_abOverlayVisible.clear();

    delete m_pAuditTrail;
    m_pAuditTrail = nullptr;
    delete m_pVersionInfo;
    m_pVersionInfo = nullptr;
    ClearNotesImage();
    if (forAssignment)
        m_strNotesImageName.Empty();

    ReleaseAnalysisRecords();
    delete m_pToleranceCurve;
    m_pToleranceCurve = nullptr;
    // On assignment the receiver list and report images are left as they are at this point.
    if (!forAssignment) {
        m_anTelemetryRx.clear();
        ClearReportImages();
    }
}

// ---------------------------------------------------------------------------
// Simple attributes

void CVekfile::SetNotes(const CString& s)
{
    m_strNotes = s;
    // Run type 1 is a furnace survey. For other types the survey notes keep their earlier text.
    if (m_nRunType == 1)
        m_strSurveyNotes = s;
}

void CVekfile::SetEditKind(int kind)
{
    // Kind 0 makes the source type 3 (merged) and kind 1 makes it 4 (adjusted); another kind is
    // stored but leaves the source type alone.
    m_nEditKind = kind;
    if (kind == 0)
        m_nSourceType = 3;
    else if (kind == 1)
        m_nSourceType = 4;
}

void CVekfile::SetRunFlag(int bit, bool on)
{
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such bits are
    // ignored. Bit 3 gives the mask 8.
    if (bit < 0 || bit >= 32)
        return;
    if (on)
        m_dwRunFlags |= 1u << bit;
    else
        m_dwRunFlags &= ~(1u << bit);
}

void CVekfile::SetSeparateLoggerTabs(int on, bool propagate)
{
    m_bSeparateLoggerTabs = on != 0 ? 1 : 0;
    if (!propagate)
        return;
    // Passing false stops the setting after one level: overlays of overlays are not reached.
    for (CVekfile* overlay : m_aOverlays)
        if (overlay)
            overlay->SetSeparateLoggerTabs(on, false);
}

void CVekfile::SetWaveSolderProbeLayout(int layout, int probeCount)
{
    // A layout the probes do not fit (the six-probe pallet with another
    // count, an unknown layout) leaves the roles as they were.
    if (!(layout == 0 && probeCount == 6) && layout != 1)
        return;
    m_nWaveProbeLayout = layout;
    // The outputs go in the order first speed probe, contacts, second speed probe.
    GetWaveSolderProbeLayout(layout, probeCount, m_nSpeedProbe1, m_nContactProbes, m_nSpeedProbe2);
}

CString CVekfile::StopReasonText(int code)
{
    static const char* const texts[] = {
        "Stop Button", "Battery Flat", "Over Temperature", "Comms Cable", "Hardware Error", "Logger Paused",
        "UI Stop", "Memory Full", "Abnormal s/w Termination", nullptr, "TI Unplugged",
        "Turned off in trigger search", "Turned off", "Recovered", "Fatal error", "Not set",
        "Next event triggered", nullptr, "Stop Trigger", "Comms Stop", nullptr, "Unknown (Max Error Code)",
    };
    // The code is the index into the table. Its null entries (9, 17 and 20) fall through like
    // codes out of range, so 9 gives "Unknown (9)", while 21 has a text of its own.
    if (code >= 0 && code < static_cast<int>(sizeof texts / sizeof texts[0]) && texts[code])
        return CString(texts[code]);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "Unknown (%d)", code);
    return CString(buffer);
}

CString CVekfile::NoiseRejectionText(int code)
{
    if (code == 0)
        return CString("\n50Hz Rejection");
    if (code == 1)
        return CString("\n60Hz Rejection");
    // A new run's noise rejection value of 2 ends here too.
    return CString("\nUnknown noise rejection");
}

void CVekfile::ClearNotesImage()
{
    DibFree(m_pNotesImage);
    m_pNotesImage = nullptr;
}

void CVekfile::SetNotesImage(HDIB picture)
{
    // Setting the held picture again must return early, or ClearNotesImage would free the handle
    // about to be kept.
    if (picture == m_pNotesImage)
        return;
    ClearNotesImage();
    m_pNotesImage = picture;
}

void CVekfile::ClearReportImages()
{
    for (HDIB picture : m_aReportImages)
        DibFree(picture);
    m_aReportImages.clear();
}

HDIB CVekfile::GetReportImage(int index) const
{
    if (index < 0 || index >= GetReportImageCount())
        return nullptr;
    return m_aReportImages[static_cast<std::size_t>(index)];
}

void CVekfile::AddReportImage(HDIB picture)
{
    m_aReportImages.push_back(picture);
}

const CMemo* CVekfile::GetMemo(int index) const
{
    if (index < 0 || index >= GetMemoCount())
        return nullptr;
    // This points into the vector's own storage, so adding or removing memos can invalidate it.
    return &m_aMemos[static_cast<std::size_t>(index)];
}

CVekfileCalculation* CVekfile::GetCalculation(int index) const
{
    if (index < 0 || index >= GetCalculationCount())
        return nullptr;
    return m_aCalculations[static_cast<std::size_t>(index)];
}

CCalCertInfo* CVekfile::GetCalCertInfo(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_aCalCertInfo.size()))
        return nullptr;
    return m_aCalCertInfo[static_cast<std::size_t>(index)];
}

const CZoom* CVekfile::GetSavedZoom(int index) const
{
    if (index < 0 || index >= GetSavedZoomCount())
        return nullptr;
    return &m_aSavedZooms[static_cast<std::size_t>(index)];
}

CMilliseconds CVekfile::GetStartTime(int index) const
{
    if (index < 0 || index >= GetStartTimeCount())
        return CMilliseconds();
    return m_aStartTimes[static_cast<std::size_t>(index)];
}

CMilliseconds CVekfile::GetFirstStartTime() const
{
    return GetStartTime(0);
}

bool CVekfile::GetLastStartTime(CMilliseconds& time) const
{
    // One start time is the run's own start: there is no "last" one then.
    if (m_aStartTimes.size() < 2)
        return false;
    // With start times 10 and 20 this gives 20; when the answer is false, the caller's value is
    // untouched.
    time = m_aStartTimes.back();
    return true;
}

CProcessFile* CVekfile::CreateProcessFile()
{
    m_pProcessFile = new CProcessFile;
    return m_pProcessFile;
}

CVekfile* CVekfile::CreateEmptyRun() const
{
    // The caller owns the new run. Being virtual, this lets a derived curve supply its own type.
    return new CVekfile(0);
}
