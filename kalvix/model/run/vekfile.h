// The run file: one recording of a data logger (or a run the program
// computed, imported, merged or adjusted) with everything kept about it: the
// probe traces, the set-up it was recorded with, memos, alarms, zooms,
// overlaid runs, corrections, audit trail and descriptive texts.
//
// Ideal and tolerance curves derive from this class and keep their curves as
// probe traces; an overlaid run is a CVekfile owned by the run it is shown on.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/error_code.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/xstring_array.h"
#include "kalvix/model/run/multi_logger_results.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CStructuredStorage;
class CProbeResult;
class CSampleInterval;
class CResultsSet;
class CAlarm;
class CVekfileCalculation;
class CSlopeMarker;
class CAxisCustomUnits;
class CProcessFile;
class COven;
class CProduct;
class CRecipe;
class CResetParameters;
class CCalibrationDetails;
class COvenCreator;
class CProductCreator;
class CRecipeCreator;
class CVekfileOverlayParameters;
class CMeasurementCorrection;
class CAuditTrail;
class CAuditTrailExtra;
class CFurnaceSurveyVekfileDetails;
class CVirtualProbeCalculationParameters;
class CLoggerStatistics;
class COvenPassFailParameters;
class CRax21;
class CCalCertInfo;
class CPacketData;
class CProbe;
class CProbeProfile;
class CProbeSampleIntervals;
class CSampleProfile;
class CChannelChangeInformation;
class CZoneCalculation;
class CRunCheck;
class CVekfile;
class CAnalysis;
class CAnalysisParameters;
class CAnalysisResults;
class CMillimeters;
class CTriggerQuantity;
class CProfileShape;
class CLoggerSplitter;
struct SProbeKey;

// True when the first valid value lies farther from the series' maximum
// than from its minimum.
bool IsRisingSeries(const double* values, int count);
// A logger text as logger texts are compared: the wording of a logger's
// name, leading zeros and the word before a logger's number taken out.
void RemoveLoggerNameWord(std::string& text);
std::string NormaliseLoggerText(const CString& text);
// Hands the recipe's furnace-survey parameters and the value to the run
// check; nothing without run, check, recipe or parameters.
void ApplyFurnaceSurveyParametersToRunCheck(CVekfile* run, int value, CRunCheck* check);
// Custom axis units: a value onto the units' own scale and back; false
// (value unchanged) without units or while they are off.
bool ToCustomUnits(double& value, const CAxisCustomUnits* units);
bool FromCustomUnits(double& value, const CAxisCustomUnits* units);
// A process file whose recipe has a file and whose oven has a zone inside;
// one whose oven and recipe both have files.
bool HasRecipeFileAndZones(const CProcessFile* file);
bool HasRecipeAndOvenFiles(const CProcessFile* file);
// A diagnostic line to the program's trace.
void WriteDebugLine(const CString& text);
// The speed probes of a wave-solder probe layout (layout 0 with 6 probes or
// layout 1); other combinations leave the outputs alone.
void GetWaveSolderProbeLayout(int layout, int probeCount, int& first, int& contacts, int& second);

// Deletes the record held when another is given, then keeps the given one;
// passing the held record changes nothing.
template <class Record>
void ReplaceOwnedRecord(Record*& held, Record* given)
{
    if (given != held)
        delete held;
    held = given;
}

// The element at the index of a list of pointers; null outside it.
template <class T>
T* RunListElement(const std::vector<T*>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
}

// The readings of a run and its overlays kept to be put back (defined where
// the run takes and restores them).
struct SRunReadingsState;
// The measurement corrections of a run and its overlays kept to be put back.
struct SRunCorrectionsState;

class CVekfile : public CObject
{
    DECLARE_SERIAL(CVekfile)
public:
    // The schema this program writes.
    static constexpr int kSchema = 57;
    // Overlaid runs one run shows at most.
    static constexpr int kMaxOverlays = 10;

    // Load-mask bits: a clear bit makes the loader skip that owned object or
    // collection (the record itself is always read whole).
    enum LoadMask : unsigned {
        loadProbeResults = 0x1,
        loadMemos = 0x2,
        loadAlarms = 0x4,
        loadProcessFile = 0x8,
        loadResetParameters = 0x10,
        loadSavedZooms = 0x20,
        loadOverlays = 0x40,
        loadCalculations = 0x80,
        loadCalibrationDetails = 0x100,
        loadOverlayParameters = 0x200,
        loadProbeCalibrationOffsets = 0x400,
        loadLoggerMeasurementOffsets = 0x800,
        loadBackupProbeResults = 0x1000,
        loadFurnaceSurveyDetails = 0x2000,
        loadVersionInfo = 0x4000,
        loadNotesImage = 0x8000,
        loadDerivedProbeParameters = 0x10000,
        loadLoggerStatistics = 0x20000,
        loadExtraProbeResults = 0x40000,
        loadSlopeMarkers = 0x80000,
        loadLoggerPassFail = 0x100000,
        loadCalCertInfo = 0x200000,
        loadAlerts = 0x400000,
        loadAxisCustomUnits = 0x800000,
        loadTelemetryParameters = 0x1000000,
        loadDebugLogBytes = 0x2000000,
        loadConfigBytes = 0x4000000,
        loadReportImages = 0x8000000,
    };

    // Copy options of the next deep copy into this run.
    enum CopyOption : unsigned {
        copyNoValues = 0x1,   // probe results are copied without their values
        copyNoMemos = 0x2,    // the memo list is emptied instead of copied
    };

    explicit CVekfile(int createArg = 0);
    CVekfile(const CVekfile& other);
    CVekfile& operator=(const CVekfile& other);
    ~CVekfile() override;

    // ----- virtual slots (the order matters to derived curves) -----
    void Serialize(CArchive& ar) override;
    virtual int GetProbeCount(bool includeUnnumbered = false, bool allRuns = false, bool ignoreShown = false,
                              bool multiLogger = false) const;
    virtual bool GetLastStartTime(CMilliseconds& time) const;
    virtual CProcessFile* CreateProcessFile();
    virtual CVekfile* CreateEmptyRun() const;

    // ----- stored form -----
    void Load(CArchive& ar);
    void Store(CArchive& ar);
    void SetLoadMask(unsigned mask) { m_nLoadMask = mask; }
    unsigned GetLoadMask() const { return m_nLoadMask; }
    void SetLoadMask2(unsigned mask) { m_nLoadMask2 = mask; }
    unsigned GetLoadMask2() const { return m_nLoadMask2; }
    // Reads or writes the overlaid runs as child objects of a sub-storage.
    void SerializeOverlays(CStructuredStorage* storage, int count, const char* collection, const char* pattern,
                           bool storing);
    // Writes (storage mode 1) or reads a list of probe results, one stream
    // per entry; entries of derived results carry the prefix in their names.
    // dropRead (reading): each probe stream lets go of its bytes once read.
    static void SerializeProbeList(CStructuredStorage* storage, const char* collection, const char* pattern,
                                   const char* derivedPrefix, std::vector<CProbeResult*>& list, bool storing,
                                   bool dropRead = false);
    // True when the version info loaded last names a version from before
    // the version-info record was written in full.
    bool WasSavedByOldVersion() const { return m_bSavedByOldVersion != 0; }

    // ----- copy and clean-up -----
    void CopyFrom(const CVekfile& source);
    // A copy that shares nothing the source may change while the copy is
    // calculated on another thread; its probes share the source's readings
    // read-only (either side changing them takes a copy of its own first).
    static CVekfile* CreateIndependentCopy(const CVekfile& source);
    void SetCopyOptions(unsigned options, bool withOverlays = false);
    unsigned GetCopyOptions() const { return m_nCopyOptions; }
    void DeleteOverlays(int startIndex = 0);
    void DeleteBackupProbeResults();
    void DeleteExtraProbeResults();
    void CopyZoomsFrom(const CVekfile& source);
    void CopyTextsFrom(const CVekfile& source, unsigned flags);
    void ClearRunDetails();
    bool EnsureAuditTrail();

    // ----- contents -----
    int AddProbeResult(CProbeResult* probe);
    int AddMemo(const CMemo& memo);
    int AddSavedZoom(const CZoom& zoom);
    // Results sets: the run keeps copies; index outside the list gives none.
    void AddResultsSet(const CResultsSet& set);
    CResultsSet* GetResultsSet(int index) const;
    int GetResultsSetCount() const { return static_cast<int>(m_aResultsSets.size()); }
    // Deletes every results set (the copies the run owns).
    void DeleteResultsSets();
    // This run's sets become copies of the source's, in order.
    void CopyResultsSetsListFrom(const CVekfile& source);
    // Clears the sets of this run and its visible overlays, then installs
    // copies of the source's sets, attached to this run.
    void CopyResultsSetsFrom(const CVekfile& source);
    // Every overlay takes copies of this run's sets.
    void CopyResultsSetsToOverlays();
    // What a calculation leaves in a run, taken from a copy of this run that
    // was calculated in its place: the results of its sets (this run's sets
    // and analyses stay), its alarms instead of this run's, its run status.
    // False, changing nothing, when the copy's sets hold other analyses.
    bool TakeCalculatedResults(CVekfile& calculated);
    // Clears the sets (and, for every type, the list) or attaches them to
    // this run again, only those whose first analysis has the type with
    // oneType; then the same on the visible overlays. 0 (no overlay touched)
    // without results sets.
    int ResetResultsSets(bool clear, bool oneType, int analysisType);
    // Every analysis calculates over its own copy of the zoom; none drops it.
    void SetAnalysesZoom(const CZoom* zoom);
    // The first set of the kind (0 one analysis type, 1 combined) and
    // category; a kind-0 set only when its first analysis has the type.
    CResultsSet* FindResultsSet(int kind, int category, int analysisType, int* index = nullptr) const;
    CResultsSet* FindResultsSetByCategory(int category) const;
    // The run's sets become copies of the given ones.
    void ReplaceResultsSets(const std::vector<CResultsSet*>& sets);
    // The results of the first analysis of the type in the set found.
    CAnalysisResults* GetAnalysisResults(int kind, int category, int analysisType) const;
    unsigned GetAnalysisFlags(int analysisType, int category, int instance) const;
    // With withOverlays on every overlay too (one level).
    void SetAnalysisFlags(int category, int analysisType, int instance, unsigned flags, bool withOverlays);
    // The status of the set at the index (2 without one), combined with the
    // visible overlays' sets at the same index.
    int GetResultsSetStatus(int index, bool withOverlays) const;
    // 0 when a set failed or, with toleranceAlarm, the recipe's tolerance
    // alarm is on and the run has alarms; else 2.
    int GetResultsStatus(bool toleranceAlarm) const;
    // An alarm with the code (`CAlarm::GetTextCode`: 5 is a furnace survey's
    // overshoot) for the item index (a survey's set point) unless negative,
    // raised by that source (`CAlarm::Source`) when asked; with
    // searchOverlays the multi-logger members too.
    bool HasAlarm(int code, bool searchOverlays, int itemIndex, bool checkSource, int source) const;
    // False for an index beyond the last record.
    bool SetAlarm(int index, const CAlarm& alarm);
    bool SetAlert(int index, const CAlarm& alert);
    // Whether a report has more to show than the traces.
    bool HasAnalysisOutput() const;
    // The results of the first area-under-curve analysis (category 0,
    // instance 0) that holds any: this run's (with shownOnly only while the
    // base run is shown), then, with withOverlays, its overlays' (with
    // shownOnly the visible ones); null when none.
    CAnalysisResults* GetFirstAnalysisOutput(bool withOverlays, bool shownOnly) const;
    // The steepest rise over the enabled probes of the measurement type in
    // the slope analysis of the set at setIndex: this run while its base run
    // is shown and, with includeOverlays, the visible overlays. steepest
    // starts at 0; probe (index within its run) and time are written only
    // when a rise above 0 is found. The filter (one flag per probe index,
    // entries past its end include) leaves out probes whose flag is 0.
    void FindSteepestSlope(bool includeOverlays, int setIndex, int analysisType, int measurementType,
                           int& probeIndex, double& steepest, CMilliseconds& time,
                           const std::vector<int>* filter = nullptr) const;
    // The check state in the display options of the first F0 analysis that
    // leads a results set; 0 (unchecked) without one.
    int GetF0DisplayCheckState() const;
    // False without a check, else whether every check of it passed.
    bool IsRunCheckPassed(const CRunCheck* check) const;
    int AddStartTime(const CMilliseconds& time);
    int AddTelemetryReceiver(int receiver);
    void AddNotesPair(double x, double y);
    void AddSourceFile(const CString& path) { m_astrSourceFiles.Add(path); }
    // Takes ownership of the run and shows it over this one; -1 (the run stays
    // the caller's) for none or when the run already has its ten overlays.
    int AddOverlay(CVekfile* overlay, bool recalculate = false);
    // Passes the process file (borrowed), zoom mode, zooms and saved zooms
    // down to the overlays and theirs.
    void SyncOverlays();
    // How many of runCount runs show the probe number.
    int CountRunsWithProbe(int runCount, int probeNumber) const;
    // The base run and each compared overlay have the same probes.
    bool HaveSameProbes() const;
    bool AllLoggersNamed() const;
    // The alarm's index; -1 when a CAlarmCapture open on the calling thread
    // for this run keeps it until the capture is released.
    int AddAlarm(const CAlarm& alarm);
    int AddAlert(const CAlarm& alert);
    int AddCalculation(const CVekfileCalculation& calculation);
    int GetCalculationCount() const { return static_cast<int>(m_aCalculations.size()); }
    CVekfileCalculation* GetCalculation(int index) const;
    void AddSlopeMarker(const CSlopeMarker& marker);
    void AddCalCertInfo(CCalCertInfo* info);   // takes ownership
    CCalCertInfo* GetCalCertInfo(int index) const;
    // The certificate's serial number behind the number prefix; false and
    // the empty text when there is no certificate at the index.
    bool GetCalCertNumberText(int index, CString& text) const;
    // -1 when there is no probe at the index, else the probe's own result.
    int AddSampleInterval(int probeIndex, const CSampleInterval& interval);
    // A memo pointing at one sample of one probe; its index or -1.
    int AddMemoAtSample(int probeIndex, int sampleIndex, const CString& text);
    // An extra probe shaped like the run's probes, numbered after the last.
    void AddExtraProbe(int measurementType, int probeType);
    // A channel of the logger's own (its internal temperature, probe type
    // 7) shaped like the run's probes, appended after the last one and
    // shown. Null when the run has no probe.
    CProbeResult* AddSensorChannel(int measurementType, int probeType);
    int AddFirstDerivativeProbe(int active, const std::vector<int>& selection, const CMilliseconds& window);
    int AddDerivedProbe(int active, const std::vector<int>& selection, int kind);
    // The entry's index in the audit trail (made when missing), -1 without one.
    int AddAuditTrailEntry(int kind, const CString& user, const COleDateTime& time,
                           const std::vector<CAuditTrailExtra>* extras = nullptr);
    // The operator's acknowledgement of a live alarm: an alarm entry with the
    // user, the time and a copy of the alarm.
    int AddAlarmAcknowledgement(const CString& user, const COleDateTime& time, const CAlarm& alarm);
    // Null while no entry was made.
    CAuditTrail* GetAuditTrail() const { return m_pAuditTrail; }
    int AddAuditTrailEvent(int kind, const CString& text);
    bool AllProbesHaveData() const;
    bool AllProbesEnabledIs(int enabled) const;
    // The time of the first sample-interval segment of the first probe.
    CMilliseconds GetProbeSampleInterval(int probeIndex = 0, int segment = 0) const;
    void MarkProbeNumbers(std::vector<int>& flags, int measurementType) const;
    bool HasSamples() const;
    bool HasBackupProbeResults() const;
    bool HasNotesX() const;
    bool HasNotesY() const;

    // ----- lists -----
    int RemoveMemo(int index);
    int RemoveStartTime(int index);
    int RemoveSavedZoom(int index);
    int RemoveProbeResult(int index);
    // A run read from a damaged file: the places of the probes that could
    // not be read are taken out (with their recorded copies' places, which
    // go by the same index), here and in the overlays, so that the run
    // saves whole. The number of places taken out.
    int DropLostProbes();
    int RemoveOverlay(int index);
    int RemoveAlarm(int index);
    // The `count` alarms from `first` on give way to copies of `alarms`
    // (indexes out of the list are brought into it).
    void ReplaceAlarms(int first, int count, const std::vector<CAlarm>& alarms);
    int RemoveAlert(int index);
    int RemoveCalculation(int index);
    void RemoveSlopeMarker(int index);
    void RemoveCalCertInfo(int index);
    void ClearSlopeMarkers();
    void ClearAxisCustomUnits();
    void ClearCalCertInfo();
    void ClearDerivedProbeParameters(bool withOverlays);
    void ClearAlerts(bool withOverlays);
    void ResetFurnaceSurveyDetails();
    // Appends a copy of each alarm the source reports; with replace, this
    // run's alarms are removed first.
    void CopyAlarmsFrom(const CVekfile& source, bool replace);
    // An alarm's kind is its source (0 analysis, 1 run check), its state the
    // second flag, its code the analysis type and its level the
    // notification level.
    void RemoveAlarms(bool withOverlays, bool all);
    void RemoveAlarmsOfKind(int kind, bool compareCode, int code);
    void RemoveKindZeroAlarms() { RemoveAlarmsOfKind(0, false, 99); }
    // The events the run check raised with the text code for the analysis
    // type (a survey's stabilisation events before the survey is made
    // again).
    void RemoveCheckEvents(int analysisType, int textCode);
    // The alarms and events of the analysis type about its item `item` (a
    // survey's set point) go; those of the items after it move down one;
    // with the overlays, on the overlays' runs too.
    void RemoveItemAlarms(int analysisType, int item, bool withOverlays);
    int HasKindOneAlarm() const;
    int CountAlarmsOfKind(int kind, bool withOverlays) const;
    int CountKindOneAlarms(bool withOverlays) const { return CountAlarmsOfKind(1, withOverlays); }
    // 0 failed, 1 in between, 2 passed.
    int GetRunStatus() const;
    // The verdict of the results as they stand, over the results sets and
    // the visible overlays (and the tolerance alarms when the recipe raises
    // them): 0 failed, 1 warning, 2 passed.
    int GetResultsVerdict() const;
    // The verdict of the whole run: the results' own, or, when they were
    // worked out over a part of the run zoomed on the graph, the one the
    // whole run's results gave at that calculation. A zoom never shows a
    // pass the whole run does not have.
    int GetRunVerdict() const { return m_nWholeRunVerdict >= 0 ? m_nWholeRunVerdict : GetResultsVerdict(); }
    // The run status stored with the run at its last calculation: the whole
    // run's, also when the results were worked out over a zoom.
    int GetStoredRunStatus() const { return m_nRunStatus; }
    // Whether the analyses work over a part of the run zoomed on the graph
    // (a user's or a stored zoom that leaves some of the run out).
    bool AreResultsOverZoom() const;
    void RemoveAllProbes();
    void ClearMemos() { m_aMemos.clear(); }
    void RemoveAllSavedZooms() { m_aSavedZooms.clear(); }
    void ClearValueLists();
    void ClearSourceFiles() { m_astrSourceFiles.RemoveAll(); }
    void ClearRun(bool releaseProcessFile);
    // The traces alone, as when they were recorded: the run's results,
    // memos, slope markers, alarms, notes, zooms, overlays, calculations and
    // pictures go, the probes keep their readings; with dropProcessFile the
    // process file goes too (deleted when the run owns it).
    void ResetToTraces(bool dropProcessFile);

    // ----- runs and probes over overlays -----
    bool IsOverlay() const { return m_bIsOverlay != 0; }
    // The settings an overlay keeps of its own (probe alignment among them); may be null.
    CVekfileOverlayParameters* GetOverlayParameters() const { return m_pOverlayParameters; }
    CVekfile* GetBaseRun() const { return m_bIsOverlay ? m_pBaseRun : nullptr; }
    void SetBaseRun(CVekfile* base) { m_pBaseRun = base; }
    CVekfile* GetOverlay(int index) const;
    int IsOverlayVisible(int index) const;
    void SetOverlayVisible(int index, int visible);
    int GetOverlayCount(bool all = true, bool multiLogger = false) const;
    int GetRunCount(bool shownOnly) const;
    CVekfile* GetRunByIndex(int runIndex, bool shownOnly) const;
    CVekfile* GetLeadRun();
    int CountMultiLoggerRuns(bool shownOnly) const;
    // The number an overlay is shown by ("run N"): its index + 1, or, over a
    // run recorded by several loggers, its place among the overlays that are
    // not loggers of the set.
    int GetOverlayRunNumber(int index) const;
    // Removes one logger's data from a run recorded by several loggers:
    // the overlay at the index (deleted), or with -1 the run's own data, the
    // run then taking over the logger data of its first member overlay (the
    // run keeps its process file, zooms and remaining overlays). 0 when
    // there is nothing to remove.
    int RemoveLoggerRun(int index);
    int GetMultiLoggerIndex() const;
    int GetOverlayNumber() const;
    int GetMultiLoggerChannelOffset() const;
    // The probe number of the run's last probe result (0 without probes).
    int GetLastProbeNumber() const;
    CProbeResult* GetProbeResult(int index, bool overlayParameters = false, bool ignoreShown = false,
                                 bool multiLogger = false) const;
    // Fills the caches of every probe of the run, of its overlays and of
    // their overlay settings, so that calculations running side by side on
    // it only read them (CProbeResult::PrepareCaches).
    void PrepareProbeCaches() const;
    // The bytes the readings of the run's probes take (a value a reading):
    // what a calculation reading them all streams from memory.
    long long GetReadingBytes() const;
    // Readings of this many bytes or more do not stay in a processor's
    // last-level cache from one calculation's pass to the next (32 MB on
    // most, shared with the calculations' own tables and results): those
    // that read them in turn are better taken in step, probe by probe.
    static constexpr long long kReadingBytesBeyondCaches = 16LL << 20;
    int FindProbeIndex(int probeNumber) const;
    // The run that holds the probe number: this run, else the first of its
    // overlays that does (null: none).
    const CVekfile* FindRunWithProbe(int probeNumber) const;
    CProbeResult* FindProbeByNumber(int probeNumber, bool multiLogger = false) const;
    // True when the probe with the number has the measurement type in this
    // run and, with overlays, in every visible overlay that has that number.
    bool IsProbeNumberOfType(int probeNumber, int measurementType, bool withOverlays) const;
    bool FindMatchingBaseProbe(int probeIndex, int& baseIndex) const;
    bool FindProbeInsertPosition(int probeNumber, int& index) const;
    int GetFirstProbeNumberOffset() const;
    // The number before the run's first probe when its probes are numbered
    // on from the loggers before it in its set, else 0: the logger's
    // channel c is then the probe numbered base + c + 1.
    int GetProbeNumberBase() const;
    int GetLargestProbeNumber(bool withOverlays) const;
    int GetSmallestProbeNumber(bool withOverlays) const;
    bool LocateProbe(int& probeIndex, int& runIndex, int globalIndex, bool runOrder, bool includeUnnumbered = false,
                     bool ignoreShown = false, bool multiLogger = false) const;
    CProbeResult* GetProbeResultGlobal(int globalIndex, bool runOrder, bool includeUnnumbered = false,
                                       bool overlayParameters = false, bool ignoreShown = false,
                                       bool multiLogger = false) const;
    // The same by its record: callers name the switches they set, as in
    // GetProbeResultGlobal(g, {.runOrder = true, .multiLogger = true}).
    struct SProbeLookup
    {
        bool runOrder = false;
        bool includeUnnumbered = false;
        bool overlayParameters = false;
        bool ignoreShown = false;
        bool multiLogger = false;
    };
    CProbeResult* GetProbeResultGlobal(int globalIndex, const SProbeLookup& how) const
    {
        return GetProbeResultGlobal(globalIndex, how.runOrder, how.includeUnnumbered, how.overlayParameters,
                                    how.ignoreShown, how.multiLogger);
    }
    CProbeResult* GetOverlayProbeResult(int overlayIndex, int probeIndex, bool overlayParameters = false,
                                        bool ignoreShown = false, bool multiLogger = false) const;
    CProbeResult* GetShownProbeResult(int globalIndex) const;
    int GetProbeIndexOffset(bool shownOnly) const;
    int GetProbeNumber(int index, bool global = false, bool runOrder = true) const;
    bool FindMatchingBaseProbeOfOverlay(int overlayIndex, int probeIndex, int& baseIndex) const;
    bool AreAllMultiLoggerRunsLive() const;
    bool GetFirstAndLastEnabledProbes(int& firstNumber, int& lastNumber, int flagMask = 0) const;
    // Over the loggers of a multi-logger set (run index -1: this run): the
    // first enabled probe from the front, the last from the back; for other
    // runs this run's answer. Always true.
    bool GetFirstAndLastEnabledProbesAllRuns(int& firstNumber, int& firstRun, int& lastNumber, int& lastRun,
                                             int flagMask = 0) const;
    int CountMultiLoggerProbes(bool shownOnly) const;
    int GetGlobalIndexOfType(int localIndex, int overlayIndex, int measurementType) const;
    // The probe's place among this run's probes of the measurement type
    // (0: temperature probes), counting each such probe before it (each
    // enabled one with enabledOnly); -1 when the probe is of another type or
    // out of range.
    int GetProbeIndexOfType(int index, int measurementType, bool enabledOnly = false) const;
    CString GetProbeLabel(int index, bool global = false, bool runOrder = true) const;
    int GetProbeMeasurementType(int index, bool global = false, bool runOrder = true) const;
    int IsProbeEnabled(int index, bool global = false, bool runOrder = true) const;
    int SetProbeEnabled(int index, int value, bool global = false, bool runOrder = true);
    void EnableAllProbes(int value);
    int EnsureAnyProbeEnabled();
    // Marks one sample of a probe as not set; 0 without such a probe.
    int BlankProbeSample(int probeIndex, int sample);
    int BlankProbeSampleAtTime(int probeIndex, const CMilliseconds& time);
    void CopyProbeDataToAll(int probeIndex);
    void ReleaseMeasurementValues();

    // ----- counts, checks, queries -----
    int CountProbesOfType(int measurementType, bool withOverlays = false, bool enabledOnly = false,
                          bool excludeSpecial = false, bool multiLoggerOnly = false) const;
    int CountProbesOfTypeInOverlays(int measurementType, bool enabledOnly, bool excludeSpecial,
                                    bool multiLoggerOnly) const;
    int GetProbeSampleCount(int index) const;
    int GetLargestSampleCount() const;
    int CountEnabledProbes() const;
    int CountProbesWithSamples(bool enabledOnly) const;
    int CountRunsWithProbesOfType(int measurementType, bool shownOnly) const;
    bool GetTrailingProbePair(int& lastIndex, int& previousIndex, int& referenceIndex) const;
    // A selection holds one flag per probe; none means every probe.
    bool AreSelectedProbesCompatible(const std::vector<int>* selection, bool timeGiven) const;
    bool IsOnlyProbeNumberEnabled(const CProbeResult* probe) const;
    int CountEnabledProbesAllRuns(bool shownOnly) const;
    int GetProbeSegmentCount(int index) const;
    // One time window per probe, in the run's probe order: from the first
    // to the last reading above the middle of the probe's range, in times
    // from the probe's start (an empty window for a probe without two
    // different readings).
    std::vector<CZoom> DetectProbeWindows() const;
    int CountMeasurementTypes() const;
    // Up to n types (8 elsewhere); the number of places holding a type.
    int GetMeasurementTypes(std::vector<int>& types, int n) const;
    int GetIndexWithinType(int probeIndex, int measurementType, bool enabledOnly) const;
    int GetIndexOfNthProbeOfType(int n, int measurementType, bool enabledOnly) const;
    int GetLastOrdinaryProbeIndex(bool excludeSpecial) const;
    int FindNthProbeOfProbeType(int n, int probeType, bool mainList) const;
    CProbeResult* GetNthProbeOfProbeType(int n, int probeType, bool mainList) const;
    CProbeResult* GetNthRecordedProbe(int n) const;
    CProbeResult* FindExtraProbeByNumber(int probeNumber) const;
    CProbeResult* GetReferenceProbe() const;
    // What a humidity probe's reading at a time is shown with: the
    // temperature of the probe directly before it (its bulb) and the
    // reference probe's temperature (the largest double when the run has
    // no reference probe or it has no value then). False for a probe that
    // is not a humidity channel or when the bulb has no value at that time.
    bool GetHumidityReference(int index, const CMilliseconds& time, double& temperature, double& reference) const;
    bool HasProbeData(bool withOverlays, bool visibleOnly, bool strict) const;
    // Kind 0: probe calibration offsets; 1: logger measurement offsets.
    CMeasurementCorrection* GetCorrection(int kind) const;
    static bool HasCorrection(const CVekfile* run, int kind, bool withOverlays);
    int CountRunsWithCorrection(int kind, bool allRuns, bool shownOnly, bool multiLoggerOnly) const;
    int CountAuditTrailEntries(bool allRuns, bool shownOnly, bool multiLoggerOnly) const;
    int GetAlarmCount(bool withOverlays = false) const;
    // The alarm at an index of the run's own list; none out of range.
    const CAlarm* GetAlarm(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_aAlarms.size()) ? m_aAlarms[static_cast<size_t>(index)]
                                                                          : nullptr;
    }
    int GetAlertCount(bool withOverlays = false) const;
    void SetWaveSolderProbeLayout(int layout, int probeCount);
    // The probe index of one of the three wave-marker probes of a pallet
    // board (marker 0 the first contact probe, 1 and 2 the two conveyor
    // speed probes); -1 for another marker.
    int GetWaveMarkerProbe(int marker) const
    {
        return marker == 0 ? m_nContactProbes : marker == 1 ? m_nSpeedProbe2 : marker == 2 ? m_nSpeedProbe1 : -1;
    }

    // ----- wave-solder contacts -----
    // Per counted temperature probe the first- and second-contact start
    // samples and fast flags; per window slot (from probe 3 on a wave
    // machine, oven type 3) the contact windows. With no second contact
    // anywhere the second-contact lists come back empty.
    bool DetectWaveContacts(std::vector<int>& firstStarts, std::vector<int>& secondStarts,
                            std::vector<CZoom>& firstWindows, std::vector<CZoom>& secondWindows,
                            std::vector<int>& fastFlags) const;
    // The detection and the conveyor speed (kUnsetValue when unknown); false
    // without recipe, oven or wave-solder analysis parameters.
    bool GetWaveSolderContacts(std::vector<int>& firstStarts, std::vector<int>& secondStarts,
                               std::vector<CZoom>& firstWindows, std::vector<CZoom>& secondWindows,
                               std::vector<int>& fastFlags, double& speed) const;
    bool GetWaveContactStarts(std::vector<int>& starts, double& speed, std::vector<int>& fastFlags,
                              bool useSecondContact) const;
    bool IsWaveSolderRun() const;
    bool IsWaveSolderProbe(int index) const;
    bool IsRunFlagSet(int bit) const { return bit >= 0 && bit < 32 && ((m_dwRunFlags >> bit) & 1u) != 0; }
    void SetRunFlag(int bit, bool on);
    bool GetNotesPointAt(int index, double& x, double& y) const;
    int GetNotesPointCount() const { return static_cast<int>(m_adNotesX.size()); }
    // The zone-temperature pairs of the notes: both lists emptied.
    void ClearNotesPairs()
    {
        m_adNotesX.clear();
        m_adNotesY.clear();
    }

    // ----- time, interval and extent queries -----
    // The end of interval searches that found nothing.
    static constexpr long long kNoInterval = 2147483647LL;
    bool GetStartTimeAt(int index, CMilliseconds& time) const;
    bool GetCommonSampleIntervalInWindow(const CMilliseconds& start, const CMilliseconds& end,
                                         CMilliseconds& interval, bool allRuns = false) const;
    // The smallest segment interval of the enabled probes of a measurement
    // type: over all probes (index -1) or of one probe and the probes with
    // its index in the visible overlays; kNoInterval when none.
    void GetSmallestSegmentInterval(CMilliseconds& interval, int measurementType, int probeIndex = -1,
                                    const CZoom* zoom = nullptr, const CSampleInterval* extra = nullptr) const;
    // The smallest segment interval over every probe (within the zoom's
    // time window when one is given); kNoInterval when none.
    void GetSmallestProbeInterval(CMilliseconds& interval, const CZoom* zoom = nullptr) const;
    bool HasUniformSampleInterval() const;
    // The run's uniform interval test and, with overlays (only visible ones
    // when asked), every overlay's, their first probes having the same
    // segment intervals as this run's.
    bool HasUniformSampleIntervalAllRuns(bool withOverlays, bool visibleOnly) const;
    // Every probe of this run (the base run only when counted) and of the
    // included overlays has the segment intervals of the first probe.
    // Multi-logger overlays are included with multiLogger (visible ones only
    // with multiLoggerVisibleOnly), others with otherOverlays (all of them
    // with allOtherOverlays, else visible ones).
    bool HaveSameSampleIntervals(bool enabledOnly, bool otherOverlays, bool allOtherOverlays, bool multiLogger,
                                 bool multiLoggerVisibleOnly) const;
    bool GetSampleRangeInZoom(const CProbeResult* probe, const CZoom& zoom, int alignMode, int& first,
                              int& last) const;
    bool HasFullZoom() const;
    CMilliseconds GetRunDuration() const;
    void GetCombinedFullZoom(CZoom& zoom, bool shownOnly, bool allRuns, bool multiLoggerOnly) const;
    // The same over the fourth zooms that are set and valid.
    void GetCombinedFourthZoom(CZoom& zoom, bool shownOnly, bool allRuns, bool multiLoggerOnly) const;
    bool HasFourthZoom() const;
    bool FitZoomValueRange(CZoom& zoom) const;
    // A time of day on the start day becomes a run time: the time since the
    // start date/time (milliseconds kept) less the first start time.
    void TimeOfDayToRunTime(CMilliseconds& time) const;
    // Lowers lowest and raises highest to the last sample values of the
    // enabled temperature probes: of one run (0 this run, i overlay i - 1),
    // or of this run and the shown runs of its multi-logger set, where the
    // include list (by running probe index) and the zoom's value window can
    // leave probes out and the mark list gets 1 for each probe used, else 0.
    void GetFinalValueRange(double& lowest, double& highest, bool singleRun, int runIndex, bool valueWindow,
                            const CZoom* zoom, bool mark, std::vector<int>* markList, bool include,
                            const std::vector<int>* includeList) const;
    virtual bool GetLineSpeed(double& speed, int index = 0, int overlayFlag = 0) const;
    int CountOvenZones(int kind) const;
    // The conveyor position at a time from the recipe's line speed; zone
    // windows, when given, take their time off first.
    bool GetPositionAtTime(const CMilliseconds& time, const std::vector<CZoom>* zoneWindows, double& position,
                           bool zoneEnd = false, bool addInterval = false) const;
    bool GetProbeValueOnRunAxis(int index, const CMilliseconds& time, double& value) const;
    bool GetMeanValueAtTime(const CMilliseconds& time, double& mean, bool aligned) const;
    bool GetValueSpreadAtTime(const CMilliseconds& time, double& spread, int measurementType, bool aligned,
                              std::vector<int>& highest, std::vector<int>& lowest) const;

    // ----- zone windows, conveyor positions and probe values at a time -----
    // The time windows of the oven zones that lie inside the oven, in zone
    // order, as the process file gives them. Unless keepEnds is set, every
    // window but the last ends one smallest sample interval (of the enabled
    // probes of the measurement type) earlier and every window is snapped to
    // the sample grid, so neighbouring zones never share a sample. False
    // without process file or when it gives no windows.
    virtual bool BuildZoneZooms(std::vector<CZoom>& zooms, bool keepEnds, int measurementType) const;
    // The window of one zone (index over all zones), snapped to the sample
    // grid; trimEnd takes one smallest interval off the end of a zone before
    // the oven's last. With fitValues the value range is fitted to the probes
    // inside the window and the answer is whether any probe gave one.
    virtual bool BuildZoneZoom(int zoneIndex, CZoom& zoom, bool fitValues, bool trimEnd, int measurementType) const;
    // The windows the analysis calculations compute zone results over (the
    // trimmed, snapped windows above).
    bool GetZoneWindow(int zoneIndex, CZoom& window, int measurementType) const
    {
        return BuildZoneZoom(zoneIndex, window, false, true, measurementType);
    }
    bool GetZoneWindows(std::vector<CZoom>& windows, int measurementType) const
    {
        return BuildZoneZooms(windows, false, measurementType);
    }
    // Both lists are emptied; `all` takes the windows of the zones inside the
    // oven, `timed` those of the timed ones among them. True without oven.
    bool GetInsideAndTimedZoneZooms(std::vector<CZoom>& all, std::vector<CZoom>& timed, int measurementType,
                                    bool keepEnds) const;
    bool GetTimedZoneZooms(std::vector<CZoom>& timed, int measurementType, bool keepEnds) const;
    // Start and end to the nearest multiple of the smallest segment interval
    // of the enabled probes of the measurement type; nothing for no zoom or
    // when no interval is found.
    void SnapZoomToSampleInterval(CZoom* zoom, int measurementType) const;
    void RoundZoomToSampleGrid(CZoom* zoom, int measurementType) const
    {
        SnapZoomToSampleInterval(zoom, measurementType);
    }
    // A time onto the sample grid of one probe: the offset from the start
    // of the probe's interval segment that holds the time is rounded to the
    // nearest multiple of that segment's interval; with up a result below the
    // time goes one interval up, with down (and not up) a result above it one
    // interval down. Nothing for an index outside the run or a probe without
    // segments.
    void SnapTimeToProbeSample(CMilliseconds& time, bool up, bool down, int probeIndex) const;
    // The same onto multiples of the smallest segment interval of the
    // measurement type (one probe with its visible overlays' like probes, or
    // all for -1, within the zoom when given); nothing when none is found.
    void SnapTimeToSampleStep(CMilliseconds& time, bool up, bool down, int measurementType, int probeIndex = -1,
                              const CZoom* zoom = nullptr) const;
    // Mode 0 the full zoom, 1 the process zoom, 2 and 3 the user zoom. Without
    // useGivenMode the user zoom wins whenever it spans time, else the run's
    // zoom mode decides; an unknown mode then gives the user zoom, while a
    // given unknown mode gives none.
    const CZoom* GetZoomForMode(bool useGivenMode, int mode) const;
    // One of the run's stored windows by kind (the zoom modes above).
    const CZoom* GetStoredWindow(int kind) const { return GetZoomForMode(true, kind); }
    // True while live recording keeps extending the run.
    bool IsRealTimeRun() const { return IsRealTime(); }
    // True for a member of a set of runs recorded together by several loggers.
    bool IsMultiLoggerRun() const { return m_bMultiLogger != 0; }
    // The logger number of a run of a multiple-logger recording (-1: none).
    int GetMultipleLoggerNumber() const { return m_nMultiLoggerNumber; }
    // The document's "show multiple loggers on separate tabs" setting; the
    // analyses then continue from their results window by window instead of
    // recalculating the whole run. With propagate the overlays take it too.
    bool IsSeparateLoggerTabs() const { return m_bSeparateLoggerTabs != 0; }
    void SetSeparateLoggerTabs(int on, bool propagate);
    // The per-logger result lists kept while the loggers are shown on
    // separate tabs (empty otherwise).
    CMultiLoggerResults& GetMultiLoggerResults() { return m_multiLoggerResults; }
    const CMultiLoggerResults& GetMultiLoggerResults() const { return m_multiLoggerResults; }
    // The check that watches the run while it is received live (none
    // otherwise); the document owns it and takes it back when live ends.
    CRunCheck* GetRunCheck() const { return m_pRunCheck; }
    void SetRunCheck(CRunCheck* check) { m_pRunCheck = check; }

    // ----- live recording and its run checks -----
    // 1 the logger reported a low battery, 2 its internal temperature was too
    // high, 0 nothing.
    int GetLoggerWarning() const { return m_nLoggerWarning; }
    void SetLoggerWarning(int code) { m_nLoggerWarning = code; }
    // Written by the run checks: whether any of them can raise an alarm.
    int GetHasRealTimeChecks() const { return m_bHasRealTimeChecks; }
    void SetHasRealTimeChecks(int on) { m_bHasRealTimeChecks = on; }
    // Runs recorded together through radio telemetry form a live group: a
    // main run and the overlays shown on it.
    int IsLiveGroupMember() const { return m_bLiveGroupMember; }
    void SetLiveGroupMember(int on) { m_bLiveGroupMember = on; }
    // One logger of a set recorded together: a downloaded multi-logger run,
    // or a logger of a live session that several loggers are feeding (the
    // session's run and the overlays made for the other loggers, which join
    // the set when the session ends). Charts, keys and grids name and mark
    // its probes by the logger's number in the set.
    bool IsLoggerOfSet() const { return m_bMultiLogger != 0 || m_bLiveGroupMember != 0; }
    // -1 for no member or the group's main run, else the overlay index at
    // which the run sits in its base run.
    int GetLiveGroupIndex() const;
    // The probes of the group's main run and of its live overlays.
    int GetLiveGroupProbeCount() const;
    // 1 when the group's main run (or this run) has a logger name and every
    // live overlay of it has one too.
    int IsLiveGroupConsistent() const;
    // While set the real-time checks wait (the display is being rebuilt).
    void SetRealTimeChecksHeld(int on) { m_bRealTimeChecksHeld = on; }
    // 0 unless the run is live and the checks are not held; with a data
    // range and a user zoom, 1 only when the zoom's end plus the smallest
    // sample interval reaches the end of the data.
    int IsReadyForRealTimeChecks() const;
    // The probe numbers in probe order (the visible overlays' after them);
    // 1 when any.
    int GetProbeNumbers(std::vector<int>& numbers, bool clear, bool withOverlays) const;
    // The analysis of that type and instance in the results sets of the
    // category, or none.
    CAnalysis* FindAnalysis(int type, int category, int instance) const;
    // The analysis parameters of that type and measurement type in the
    // recipe of the run's process file, or none.
    CAnalysisParameters* FindAnalysisParameters(int type, int measurementType) const;
    // The time range the probes' data cover (with the live or visible
    // overlays when asked); false when no valid range is found.
    bool GetCombinedTimeRange(CMilliseconds& start, CMilliseconds& end, bool withOverlays) const;
    // Searches of a live furnace survey over the enabled probes of the
    // measurement type (with the live group's overlays when asked), looking
    // only at data after the start when startKnown is set. Times are run
    // times (sample time less the probe's start).
    // All probes inside [lower, upper] since their last entry into it; time
    // = when the last of them came in.
    bool FindProbesInTolerance(double upper, double lower, CMilliseconds& time, int measurementType,
                               int startKnown, const CMilliseconds& start, bool liveGroup) const;
    // The probes inside the band around the set point with a spread of at
    // most allowedSpread for at least the hold time; time = when that began.
    bool FindStabilisation(double setPoint, double upperTolerance, double lowerTolerance, CMilliseconds& time,
                           int measurementType, int probeCount, double allowedSpread, const CMilliseconds& hold,
                           int startKnown, const CMilliseconds& start, bool liveGroup, bool byTime) const;
    // The probes inside the band for the minimum survey time up to the end
    // of the data; kind 1 when they never left it in the span searched, 2
    // when the span began after a probe had left it.
    bool FindInToleranceForSurveyTime(double setPoint, double upperTolerance, double lowerTolerance,
                                      const CMilliseconds& surveyTime, int measurementType, int& kind,
                                      int startKnown, const CMilliseconds& start, bool liveGroup) const;
    // A probe (global index) that left the band set point +- upperTolerance
    // after having been inside it, within the survey time from when the
    // first probe came inside; finished = 1 when the survey time has passed
    // without one.
    bool FindProbeOutOfTolerance(double setPoint, double upperTolerance, const CMilliseconds& surveyTime,
                                 int measurementType, int& probe, int& finished, int flag, int startKnown,
                                 const CMilliseconds& start, bool liveGroup) const;
    // The time origin of a probe (by local or global index): with start, its
    // start time plus the alignment offset while alignment is on; without
    // start, the alignment offset alone (0 while alignment is off). The
    // alignment mode is the overlay parameters' for an overlay that has them,
    // else the product's. False when there is no such probe.
    bool GetProbeTimeOffset(int index, CMilliseconds& time, bool global, bool runOrder, bool overlayParameters,
                            bool start) const;
    // The form the calculations use: a probe of this run; its start time,
    // plus its alignment offset when aligned is set and alignment is on.
    bool GetProbeTimeOffset(int index, CMilliseconds& time, bool aligned = true) const;
    // The largest alignment offset of the probes of a measurement type; 0
    // while alignment is off. False without product, or when alignment is on
    // and no probe matched.
    bool GetLargestAlignmentOffset(int measurementType, bool enabledOnly, CMilliseconds& offset) const;
    // The kiln car's place at a time, counted in kiln units (or in units of
    // a zone with perZone) from 1; kilns with a kiln recipe only.
    bool GetKilnPositionAtTime(const CMilliseconds& time, bool perZone, double& position, bool subtractOne) const;
    // GetPositionAtTime over the run's timed-zone windows.
    bool GetPositionAtTimeInZones(const CMilliseconds& time, double& position, bool zoneEnd = false,
                                  bool addInterval = false) const;
    // A probe's value near a time (sample index and whether the time fell
    // on a sample as further outputs). Unless noCheck, the time must lie in
    // the probe's data; with aligned the probe's time origin is added to the
    // time first. lookupOption allows extrapolation past the data ends.
    bool GetProbeValueAtTime(int index, const CMilliseconds& time, double& value, int& sampleIndex, int& isSample,
                             bool noCheck = false, bool aligned = false, int lookupOption = 0) const;
    bool GetProbeValueAtTimeByNumber(int probeNumber, const CMilliseconds& time, double& value, bool noCheck = false,
                                     bool aligned = false, int lookupOption = 0) const;
    // One value per entry of the list (sized to the run's probes when
    // empty): kUnsetValue where the mask holds 0, the probe is disabled or has no
    // value. True when any value was found.
    // Entry 0: this run's value of the probe with that number; entry i: that
    // of overlay i - 1 when runMask[i] is 1 and runCounts[i] at least 1;
    // kUnsetValue where there is none. True when any value was found.
    bool GetProbeValueAtTimeAllRuns(int probeNumber, const CMilliseconds& time, std::vector<double>& values,
                                    bool aligned, int lookupOption, const std::vector<int>& runMask,
                                    const std::vector<int>& runCounts) const;
    bool GetProbeValuesAtTime(const CMilliseconds& time, std::vector<double>& values, bool aligned = false,
                              int lookupOption = 0, const std::vector<int>* mask = nullptr) const;
    // GetProbeValuesAtTime (without a mask) at the times first + j * step,
    // j from 0 to count - 1, probe by probe: take is called once for every
    // probe index of the run with that probe's values at every time (kUnsetValue
    // where GetProbeValuesAtTime gives none).
    void ForEachProbeValuesAtTimes(const CMilliseconds& first, const CMilliseconds& step, int count, bool aligned,
                                   int lookupOption,
                                   const std::function<void(int index, const double* values)>& take) const;
    // The same, where take is handed a probe's stored samples when the times
    // fall on them one by one (stored true: a value not below
    // kSampleNoReading stands for none, see
    // CProbeResult::GetStoredValuesAtSteps), else the values as above.
    void ForEachProbeStoredValuesAtTimes(
        const CMilliseconds& first, const CMilliseconds& step, int count, bool aligned, int lookupOption,
        const std::function<void(int index, const double* values, bool stored)>& take) const;

    // ----- time ranges, zooms and axis settings -----
    // Earliest start and latest end over the probes (each probe's range with
    // the two options); probeIndex = the probe with the latest end. False
    // when nothing valid was found.
    bool GetProbesTimeRange(CMilliseconds& start, CMilliseconds& end, int& probeIndex, bool relative, bool aligned,
                            bool enabledOnly) const;
    // The same over the run and its overlays (visible ones, multi-logger
    // members only, as asked); the overlay index of the latest end or -1.
    bool GetCombinedTimeRange(CMilliseconds& start, CMilliseconds& end, bool relative, bool aligned,
                              bool enabledOnly, bool withOverlays, bool visibleOnly, int* probeIndex = nullptr,
                              int* overlayIndex = nullptr, bool multiLoggerOnly = false) const;
    // The same by its record, as in
    // GetCombinedTimeRange(start, end, {.relative = true, .aligned = aligned}).
    struct STimeRangeQuery
    {
        bool relative = false;
        bool aligned = false;
        bool enabledOnly = false;
        bool withOverlays = false;
        bool visibleOnly = false;
        bool multiLoggerOnly = false;
    };
    bool GetCombinedTimeRange(CMilliseconds& start, CMilliseconds& end, const STimeRangeQuery& what,
                              int* probeIndex = nullptr, int* overlayIndex = nullptr) const
    {
        return GetCombinedTimeRange(start, end, what.relative, what.aligned, what.enabledOnly, what.withOverlays,
                                    what.visibleOnly, probeIndex, overlayIndex, what.multiLoggerOnly);
    }
    // This run's own time range, widened by every multi-logger overlay of a
    // multi-logger member; the overlay index of the latest end, -1 for this
    // run.
    int GetLatestEndingRun(CMilliseconds& start, CMilliseconds& end) const;
    // The probes' time range of this run (unless shownOnly and the base run
    // is hidden) and of the visible multi-logger overlays of a member.
    bool GetMultiLoggerTimeRange(CMilliseconds& start, CMilliseconds& end, bool shownOnly) const;
    // A live run whose view is not fixed and whose user zoom reaches the end
    // of the data (within one sample interval).
    bool IsFollowingLiveData() const;
    // Latest start and earliest end over the temperature probes.
    void GetCommonTimeWindow(CMilliseconds& start, CMilliseconds& end, bool enabledOnly) const;
    bool GetEarliestSampleTimeAt(int sample, CMilliseconds& time) const;
    const CSampleInterval* GetProbeSampleIntervalSegment(int probeIndex, int segment) const;
    static bool IsZoomSet(const CZoom* zoom)
    {
        return zoom && (zoom->GetStartTime().GetMilliseconds() != 0 || zoom->GetEndTime().GetMilliseconds() != 0);
    }
    // On this run and all its overlays.
    void SetThirdZoom(const CZoom& zoom);
    // Nothing for an index beyond the last saved zoom.
    void SetSavedZoom(int index, const CZoom& zoom);
    void SetCursorTime(const CMilliseconds& time, int value);
    void SetRealTimeViewFixed(int value, bool withOverlays);
    // While the oven-start tool is open the run (and, when asked, its
    // overlays) is in oven-start editing; the graph shows the tool over it.
    void SetOvenStartEditing(int on, bool withOverlays);
    void GetAxisPair(double& low, double& high) const
    {
        low = m_dAxisLow;
        high = m_dAxisHigh;
    }
    void SetAxisPair(double low, double high)
    {
        m_dAxisLow = low;
        m_dAxisHigh = high;
    }
    // The measurement type to show: the given one when the run (with its
    // overlays) has enabled probes of it, else the first of 3 to 7 that has,
    // else 8 (also without run).
    static int GetDisplayMeasurementType(const CVekfile* run, int measurementType);

    // ----- run calculation and derived probes -----
    // Recalculates the run: its results sets (only those whose first
    // analysis has the type with oneType), with withOverlays its visible
    // overlays, the tolerance-curve alarms, the run status and the reception
    // statistics. 1 when every calculation succeeded.
    int CalculateRun(bool withOverlays, bool oneType, int analysisType);
    // Over a zoom: the whole run calculated on a copy of it (with its
    // overlays when asked) for its verdict and run status (GetRunVerdict).
    void CalculateWholeRunVerdict(bool withOverlays);
    // Every results set's second pass (only the sets whose first analysis
    // has the type, when asked); 1 when all succeeded.
    int CalculateResultsSets(bool byType, int analysisType);
    void UpdateTelemetryStatistics();
    // Builds a probe for every active derived-probe definition; 1.
    int CalculateDerivedProbes();
    // The mean of the selected temperature probes; none as the definition
    // takes every probe and replaces an earlier mean probe.
    void AddMeanProbe(const CVirtualProbeCalculationParameters* definition);
    bool HasMeanProbeParameters() const { return m_pMeanProbeParameters != nullptr; }
    // Switches the mean probe of every calculation on (borrowed parameters,
    // kept by the caller) or off (null).
    void SetMeanProbeParameters(CVirtualProbeCalculationParameters* borrowed) { m_pMeanProbeParameters = borrowed; }
    // One rate-of-change probe per selected temperature probe; 0 without
    // definition or product.
    int AddFirstDerivativeProbes(const CVirtualProbeCalculationParameters* definition);
    // The spread of the selected temperature probes; 1 when added.
    int AddMaximumDifferenceProbe(const CVirtualProbeCalculationParameters* definition);
    // The highest or the lowest of the selected temperature probes at each
    // time (by the definition's kind); 1 when added.
    int AddExtremeProbe(const CVirtualProbeCalculationParameters* definition);
    // The first of the two selected temperature probes minus the second;
    // 1 when added (0 unless exactly two are selected).
    int AddDifferenceProbe(const CVirtualProbeCalculationParameters* definition);
    // The mean of probes i and j over the zoom (caller owns it; not added to
    // the run), resampled to targetCount points unless that is 0.
    static CProbeResult* CreateMidlineProbe(const CVekfile* run, int i, int j, bool shift, int targetCount,
                                            const CZoom* zoom);
    // A run on a wave machine with a wave-solder recipe and product becomes
    // a wave-solder run (run type 2); a contact-sensor machine with too few
    // probes for it becomes a wave-solder machine. Other set-ups stop being
    // wave-solder runs.
    void DetectWaveSolderRun();
    // The run checks its type against its set-up: a wave-solder run whose
    // oven, recipe and product no longer fit goes back to run type 0.
    void UpdateRunTypeFromSetUp() { DetectWaveSolderRun(); }
    // The run takes again what its process file gives it: the probes' enabled
    // state and labels from the product's probe map, its run type from the
    // set-up, the process zoom; the overlays receive the process file.
    // Nothing without a process file.
    void UpdateFromProcessFile();
    // Plain copies of every probe, once: nothing when backups exist.
    void CreateBackups();
    // A furnace survey whose recipe's survey parameters have a set point.
    bool IsFurnaceSurveyWithSetPoints() const;
    // Keeps the recipe's alarm probe selections pointing at the same probes
    // when a probe is inserted at the index (negative: appended).
    void ShiftAlarmProbeSelections(int insertAt);

    // ----- conveyor positions and zone times -----
    // The run time at which the conveyor has carried the product a distance
    // from the oven entry, at the recipe's line speeds, whole milliseconds;
    // each timed-zone window that starts before that time adds its duration
    // and one smallest probe interval. False without recipe, when the line
    // never gets there (a stopped stretch), for a time of 0 not found inside
    // a stretch, and for a time before the entry beyond the leading probe's
    // alignment offset. The short form builds the timed-zone windows itself.
    bool DistanceToTime(const CMillimeters& distance, CMilliseconds& time,
                        const std::vector<CZoom>& timedZones) const;
    bool DistanceToTime(const CMillimeters& distance, CMilliseconds& time) const;
    // The index step of an indexing oven at a time (1 for the first step,
    // fractional between steps), the time spent in timed zones taken off
    // first; onStep when the time falls exactly on a step.
    bool GetIndexPosition(const CMilliseconds& time, double& step, bool& onStep, bool endMode, bool addInterval,
                          const std::vector<CZoom>& timedZones) const;
    bool GetIndexPosition(const CMilliseconds& time, double& step, bool& onStep, bool endMode = false,
                          bool addInterval = false) const;
    // The index of the first window that holds the time.
    static bool FindZoneAtTime(const CMilliseconds& time, const std::vector<CZoom>& windows, int& index);
    // 1-based number of the window the time starts, or -99 at the end of
    // the last window.
    static bool FindZoneBoundary(const CMilliseconds& time, const std::vector<CZoom>& windows, int& number);
    // Whether a timed-zone window holds the time (windows reach one sample
    // further while overlays are shown); atStart when it is the window's start.
    bool IsInZone(const CMilliseconds& time, const std::vector<CZoom>& timedZones, bool& atStart) const;
    // A probe's (global index) values when the product enters and leaves an
    // oven zone; both stay at the largest double when not found.
    bool GetProbeValuesAtZone(int probeIndex, int zoneIndex, double& entryValue, double& exitValue) const;
    bool GetProbeValueAtZoneMiddle(int probeIndex, int zoneIndex, double& value) const;
    virtual void SetLineSpeed(double speed, int index);
    // Every analysis-parameters object of the recipe starts again from a
    // whole-run zone calculation.
    void ResetZoneCalculations();
    // The recipe's process-optimisation record from this run.
    void FillProcessOptimisation();

    // ----- furnace surveys and the shown runs (vekfile_survey.cpp) -----
    // Whether the base run's own probes are shown among its overlays.
    bool IsBaseRunShown() const { return m_bShowBaseRun != 0; }
    // Moves the window's start and end by the earliest first-sample time of
    // the probes of the measurement type; unchanged without such a probe.
    void ShiftZoomByProbeStart(CZoom& zoom, int measurementType) const;
    // Places the survey window of every set point of the recipe's survey
    // parameters, in order; a set point whose window already lasts is left
    // alone unless force is set. fixedDuration gives every window the
    // minimum survey time. 0 (nothing done) without recipe or survey
    // parameters, else 1.
    int CalculateSetPointTimes(bool force, bool fixedDuration);
    // The furnace checks over the probes of the survey (global index over the
    // run's loggers with multiLogger): enabled probes of the measurement type
    // (selected by the survey parameters where stated). With useStart each
    // probe is examined from its sample at start; otherwise it needs five
    // samples. All answer false without recipe or survey parameters.
    // A selected probe passing through the band setPoint +- tolerance into
    // overshoot within the time limit (backwards: the last rise; forwards:
    // after entry, optionally only entries up to entryThreshold); probe is
    // its global index, allPassed 1 when every probe passed.
    bool FindSetPointOvershoot(double setPoint, double tolerance, const CMilliseconds& timeLimit,
                               int measurementType, int& probe, int* allPassed, bool backward,
                               const CMilliseconds* entryThreshold, bool useStart, const CMilliseconds& start,
                               bool multiLogger) const;
    // Selected probes ending inside [setPoint + lowerOffset, setPoint +
    // upperOffset] with a spread of at most maxSpread for minDuration, until
    // `required` probes (countSkipped: also those not examined) are done;
    // latest is raised to the latest time a passing probe's stay began.
    bool CheckFinalStability(double setPoint, double upperOffset, double lowerOffset, CMilliseconds& latest,
                             int measurementType, int required, double maxSpread, const CMilliseconds& minDuration,
                             bool useStart, const CMilliseconds& start, bool multiLogger, bool countSkipped) const;
    // Every selected probe ends inside the band and stayed for minDuration;
    // checked = the probes examined; false when none was.
    bool CheckFinalSoak(double setPoint, double upperOffset, double lowerOffset, const CMilliseconds& minDuration,
                        int measurementType, int& checked, bool useStart, const CMilliseconds& start,
                        bool multiLogger) const;
    // Every enabled probe of the type with at least 11 samples has a value
    // above the given one; false when there is none.
    bool AllProbesExceeded(double value, int measurementType) const;
    // Whether every selected probe ends inside [low, high]; time = the
    // latest time a probe came back inside (from start with useStart).
    bool FindBandEntryTime(double high, double low, CMilliseconds& time, int measurementType, bool useStart,
                           const CMilliseconds& start, bool multiLogger) const;
    // The probes a furnace survey run's results name as lower and upper
    // extreme at every set point (global indices); -1 for one that differs
    // between set points, and both -1 for another run type or without
    // survey analysis, results or set points.
    void GetFurnaceSurveyReferenceProbes(int& first, int& second) const;
    // Audit events for the loggers of the set without probe-calibration
    // corrections (5) or whose corrections miss the survey's temperatures (6).
    void CheckCorrectionRanges();
    // The survey's lowest and highest set points become the range of the
    // correction of the kind (0 probe calibration, 1 logger measurement).
    void SetCorrectionRangesFromSurvey(int kind);
    // The range of the humidity maxima and minima of the run (while its base
    // run is shown) and, with withOverlays, of each visible overlay; low and
    // high start at the not-set values. False when no result was valid.
    bool GetHumidityRange(double& low, double& high, int humidityUnit, bool withOverlays);
    // Appends the numbers of the probes holding unset samples (of the
    // overlays too, or only the visible ones); true when the text is not empty.
    bool GetProbesWithGapsText(bool withOverlays, bool visibleOnly, CString& text) const;
    // The middle of the mean rise and mean fall time through the level of
    // the enabled temperature probes; 0 without run or probe.
    static CMilliseconds GetCentreTimeAboveLevel(const CVekfile* run, const CDegreesC& level);

    // ----- attributes -----
    COleDateTime GetStartDateTime() const { return m_dtStart; }
    void SetStartDateTime(const COleDateTime& t) { m_dtStart = t; }
    COleDateTime GetDownloadDateTime() const { return m_dtDownload; }
    // The logger's own date and time of the run (a run slot's second
    // date-time, or the event clock of a sampled run); 0 when the logger
    // gave none. Kept in memory only.
    COleDateTime GetRunDateTime() const { return m_dtRun; }
    void SetRunDateTime(const COleDateTime& t) { m_dtRun = t; }
    void SetDownloadDateTime(const COleDateTime& t) { m_dtDownload = t; }
    CString GetFilename() const { return m_strFilename; }
    void SetFilename(const CString& s) { m_strFilename = s; }
    CString GetLoggerName() const { return m_strLogger; }
    void SetLoggerName(const CString& s) { m_strLogger = s; }
    CString GetNotes() const { return m_strNotes; }
    void SetNotes(const CString& s);
    CString GetOperatorName() const { return m_strOperator; }
    void SetOperatorName(const CString& s) { m_strOperator = s; }
    int GetSourceType() const { return m_nSourceType; }
    void SetSourceType(int type) { m_nSourceType = type; }
    // The number of the temperature probe paired with the run's humidity
    // probe (0: none), chosen on the humidity settings page; kept while the
    // run is open.
    int GetHumidityCompanionProbe() const { return m_nHumidityCompanionProbe; }
    void SetHumidityCompanionProbe(int probeNumber) { m_nHumidityCompanionProbe = probeNumber; }
    int GetEditKind() const { return m_nEditKind; }
    void SetEditKind(int kind);
    int GetRunType() const { return m_nRunType; }
    void SetRunType(int type) { m_nRunType = type; }
    bool IsFurnaceSurveyRun() const { return m_nRunType == 1; }
    bool IsRealTime() const { return m_bRealTime != 0; }
    // Set when the probes were given their intervals one by one from what
    // the logger was programmed with (its readings start where those say).
    void SetPerProbeIntervals(int on) { m_bSampleIntervalsSet = on; }
    int HasPerProbeIntervals() const { return m_bSampleIntervalsSet; }
    // A live run's results are due again after new readings: with its first
    // readings, then whenever the readings of the run or of a live logger of
    // its set have reached kLiveRecalculationMs past those it was last
    // calculated with (so a run sampled every 5 s or slower at every
    // packet), or have started again.
    bool NeedsRecalculation() const;
    static constexpr long long kLiveRecalculationMs = 5000;
    // Set while the document replaces the run's set-up; never stored.
    int IsInUpdate() const { return m_bInUpdate; }
    void SetInUpdate(int on) { m_bInUpdate = on; }
    // The splitter of the live session recording into the run (not owned,
    // never stored or copied; null outside a session).
    CLoggerSplitter* GetLoggerSplitter() const { return m_pLoggerSplitter; }
    void SetLoggerSplitter(CLoggerSplitter* splitter) { m_pLoggerSplitter = splitter; }
    // A nonzero value also marks the run as telemetry; with toOverlays 0
    // clears every overlay, a nonzero value sets the multi-logger ones.
    void SetRealTime(int value, bool toOverlays);
    // On: run type 1 with fresh survey details; off: run type 0. With
    // toOverlays the multi-logger overlays take the run type.
    void SetFurnaceSurveyRun(bool on, bool toOverlays);
    // The run keeps the parameters without owning them (owned ones it held
    // are deleted); passing the held object changes nothing.
    void SetResetParameters(CResetParameters* parameters);
    CResetParameters* GetResetParameters() const { return m_pResetParameters; }
    CLoggerStatistics* GetLoggerStatistics() const { return m_pLoggerStatistics; }
    CFurnaceSurveyVekfileDetails* GetFurnaceSurveyDetails() const { return m_pFurnaceSurveyDetails; }
    CDegreesC GetLoggerInternalTemperature() const { return m_tempLoggerInternal; }
    // The second temperature a logger reports with its internal one (the
    // highest it reached); kept with the run's stored form.
    CDegreesC GetSecondLoggerTemperature() const { return m_tempLogged2; }
    CString GetCorrectionText() const { return m_strCorrection; }
    // Takes ownership; passing the held object changes nothing.
    void ReplaceTelemetryParameters(CRax21* parameters);
    void SetHasFilename(int on) { m_bHasFilename = on; }
    void SetKeepFilenameOnLoad(int on) { m_bKeepFilenameOnLoad = on; }
    // For a run read once from a file that is closed afterwards (opening a
    // run file): each of its probe streams lets go of its stored bytes once
    // the probe is read, so that the file does not stay in memory beside the
    // readings. Off for everything else (runs inside other records may be
    // read more than once from one open file).
    void SetDropProbeStreamsOnLoad(bool on) { m_bDropProbeStreamsOnLoad = on; }
    CProcessFile* GetProcessFile() const { return m_pProcessFile; }
    // The parts of the process file; null without one.
    COven* GetOven() const;
    CProduct* GetProduct() const;
    CRecipe* GetRecipe() const;
    int IsTelemetryRun() const { return m_bTelemetry; }
    int IsRealTimeViewFixed() const { return m_bRealTimeViewFixed; }
    int IsOvenStartEditing() const { return m_bOvenStartEditing; }
    int GetSourceFileCount() const { return static_cast<int>(m_astrSourceFiles.GetSize()); }
    CAlarm* GetAlert(int index) const { return RunListElement(m_aAlerts, index); }
    CVirtualProbeCalculationParameters* GetDerivedProbeParameters(int index) const
    {
        return RunListElement(m_aDerivedProbeParameters, index);
    }
    // Deletes the held file when it differs (not for an overlay or a
    // borrowed file), keeps the given one and passes it to the overlays.
    void SetProcessFile(CProcessFile* file, bool refresh = false);
    void SetProcessFileOwned(bool owned) { m_bProcessFileBorrowed = owned ? 0 : 1; }
    CMeasurementCorrection* GetProbeCalibrationOffsets() const { return m_pProbeCalibrationOffsets; }
    CMeasurementCorrection* GetLoggerMeasurementOffsets() const { return m_pLoggerMeasurementOffsets; }

    // ----- multi-logger runs -----
    // Numbers the probes 1, 2, 3 ... in list order; the last number given.
    int NumberProbesFromOne();
    // The base run's probes from 1; each multi-logger member's after the
    // previous logger's channels (when given an overlay).
    static void OffsetLoggerProbeNumbers(CVekfile* run);
    // The same for the base run (when shown, or always) and every
    // multi-logger overlay (the visible ones only when asked), each
    // correction following its run's numbers.
    static void OffsetAllProbeNumbers(CVekfile* run, bool visibleOnly);
    // After a download of several loggers into this run (the first logger)
    // and its multi-logger overlays (one per further logger): the run and
    // every member form one set, numbered 1, 2, … where a member has no
    // number yet, all shown, sharing the run's settings; with numberAcross
    // each logger's probes are numbered after those of the loggers before
    // it. The number of loggers in the set; 0 without a member.
    int MergeMultiLoggerSet(int numberAcross);
    // Appends copies of the source's probes to the target, numbered after
    // the target's (renumbered from 1), with their probe-map entries and
    // corrections; the target becomes a merged run. With pad the probes are
    // padded to the common time range (result 0 when one would need more
    // than padLimit samples). 0 when a run is missing or either has no probe.
    static int MergeRun(CVekfile* target, CVekfile* source, bool recordFiles, int correctionArgument, bool pad,
                        int padLimit, int alignmentKind, int* result, bool clearCalCertInfo);
    // A new run (the caller's) with the probes of every run of the list and
    // of their multi-logger members, aligned by the first run's start
    // (kind 2) or by the clock (kind 1); none for an empty list or when a
    // merge needed more padding than the limit (result 0).
    static CVekfile* CombineRuns(const std::vector<CVekfile*>& runs, int correctionArgument, bool pad, int padLimit,
                                 int alignmentKind, int* result, bool clearCalCertInfo);
    // ----- merged and averaged runs -----
    // MergeRunInto (this run, other, recording the file names).
    int MergeRun(CVekfile* other);
    // Appends to each of the destination's probes the source's probe of the
    // same number, stopping at the first join that fails; the destination
    // becomes a merged run (source type 3) either way. The last join's result.
    static int MergeRunInto(CVekfile* destination, CVekfile* source, bool recordFiles);
    // A copy of the first run with every further run joined in (each run
    // of the list leaves its multi-logger set and loses its overlays); none
    // when no join succeeded.
    static CVekfile* MergeRuns(const std::vector<CVekfile*>& runs);
    // A run whose probes are the means (to one decimal) of the like-numbered
    // temperature probes of the runs aligned on the first, over their common
    // window at the smallest sample interval; none without a usable interval.
    static CVekfile* CreateAverageRun(const std::vector<CVekfile*>& runs, bool recordFiles);
    // This run becomes the source cut to the source's user zoom (on the
    // sample grid): overlays that are not multi-logger members go, every
    // probe keeps only its samples inside the zoom, the start date and oven
    // start move to the zoom's start, and the run becomes an adjusted
    // profile (source type 4) without audit trail.
    void CreateAdjustedProfile(const CVekfile* source);
    // Puts the loggers of a multi-logger run (or of a live session's set)
    // in the order of the names (compared as normalised logger texts); true
    // when done or already in that order, false (nothing changed) when the
    // names do not name the loggers one to one or a logger has no readings
    // yet. With offsetNumbers the probes are numbered one after another
    // across the loggers, also when the order was right already.
    static bool ReorderLoggers(const std::vector<CString>& names, CVekfile* run, bool offsetNumbers);
    // Removes the logger at the overlay index, or the base run's own logger
    // (-1: the first member becomes the base run); false when there is none.
    static bool RemoveLogger(CVekfile* run, int index);

    // ----- building a run from logger data -----
    // One probe per channel of the profile in use for the channel set (all
    // for set 0), numbered channel + 1, with the channel's label, probe type
    // and variant; type-3 channels come in pairs whose first is stored as a
    // temperature. False without profile or while the profile holds its
    // probes.
    bool RebuildProbeResults(const CProbeProfile* profile, int channelSet);
    // The same for every channel of the profile, or with recordedOnly for
    // those sampled in its first set of intervals (bit 0 of the channel's
    // interval mask). False, and nothing changed, without a profile.
    bool SetProbesFromProfile(const CProbeProfile* profile, bool recordedOnly);
    // Adds a probe for every channel in use for the set that the run lacks
    // (extras for probe types 7 and 17, kept apart unless shown), counts the
    // ordinary channels, and gives each probe a sample-interval segment from
    // the sample profile, placed by the logger's start or after the run's
    // end. True when a segment was placed.
    bool BuildProbesFromLogger(const CProbeProfile* profile, const CSampleProfile* samples,
                               const COleDateTime& loggerStart, int channelSet);
    // Where a segment of the probe starts that the logger started at that
    // time after the probe's readings (the next event of a run of several):
    // the logger's start less the run's, but not before one interval past
    // the probe's last reading. 0 for a live run or a probe without
    // readings.
    CMilliseconds LaterPartStart(const CProbeResult& probe, const COleDateTime& loggerStart) const;
    // The numbers of the probes whose readings do not span the time the
    // logger recorded the run for (ms): from a probe's first sample to one
    // interval past its last must come within one interval of that time (a
    // probe without an interval never does). None for no time given.
    std::vector<int> FindProbesOffRecordedTime(long long recordedMs) const;
    // The logger's start less the run's, in whole milliseconds (to the
    // common sample interval when rounding); false when the run has no start
    // or the two differ by half a second or more.
    bool GetLoggerStartOffset(const COleDateTime& loggerStart, CMilliseconds& offset, bool round,
                              int measurementType, const CSampleInterval* record) const;
    // Appends a live packet's readings (corrected with the unit flag when
    // the run has corrections) to the probes it names; readings for probes
    // the run lacks or for places outside a probe's samples are dropped.
    // False when nothing was appended.
    bool AppendLivePacket(const CPacketData* packet, int unit);
    // Interval k goes to probe number k + 1: a positive one fills the
    // probe's open last segment or adds a segment from its present end.
    void ApplyProbeSampleIntervals(const CProbeSampleIntervals* intervals);
    // Each change starts a segment of its interval on probe channel + 1 at
    // the probe's last sample, at the change's start time (for a live run
    // at the end of the data, visible overlays included).
    void ApplyIntervalChanges(const CChannelChangeInformation* changes);
    // The record's interval and start as a change for every probe.
    void ApplyIntervalToAllProbes(const CSampleInterval* record);
    // Every probe ends in an open segment (interval 0) for the next interval.
    void OpenPlaceholderSegments();
    // Every probe has one segment of the same positive interval.
    bool AreAllIntervalsEqual() const;
    // Logger records: the run keeps its own copies (none for null; the held
    // object given again changes nothing).
    void SetLoggerStatistics(const CLoggerStatistics* statistics);
    void SetLoggerPassFailParameters(const COvenPassFailParameters* parameters);
    // Nothing for null; copied into the run's own parameters.
    void SetTelemetryParameters(const CRax21* parameters);
    const CRax21* GetTelemetryParameters() const { return m_pTelemetryParameters; }
    void SetLoggerInternalTemperature(const CDegreesC& temperature) { m_tempLoggerInternal = temperature; }
    void SetSecondLoggerTemperature(const CDegreesC& temperature) { m_tempLogged2 = temperature; }
    // The first probe of a measurement type, shown ones before the extra
    // ones held back; null when the run has none.
    CProbeResult* GetFirstProbeOfMeasurementType(int measurementType) const;
    // A downloaded run keeps the highest reading of its internal-temperature
    // probe (measurement type 7) as the logger's maximum internal
    // temperature; true when the stored value changed.
    bool StoreMaximumInternalTemperature();
    // A run read from a version-4 file, and that file's real-time value:
    // kept in memory only, never stored.
    void SetLegacyImport(int on) { m_bLegacyImport = on; }
    int IsLegacyImport() const { return m_bLegacyImport; }
    void SetLegacyRealTimeInfo(int value) { m_nLegacyRealTimeInfo = value; }
    int GetLegacyRealTimeInfo() const { return m_nLegacyRealTimeInfo; }
    void AddDebugLogBytes(const unsigned char* bytes, int length);
    void AddConfigBytes(const unsigned char* bytes, int length);
    const CByteDataArray& GetDebugLogBytes() const { return m_debugLogBytes; }
    const CByteDataArray& GetConfigBytes() const { return m_configBytes; }

    // ----- line-speed optimisation -----
    // The run as it would have been at the recipe's process-optimisation
    // speed change: probe timing from the unchanged copy held as the first
    // overlay, the oven's zone durations, the line speed and the oven start
    // scaled (times by the factor on a timed oven, else divided by it).
    // False without first overlay, oven or recipe, and for a change of
    // -100 % or below (the run stays as it is).
    bool ApplySpeedChange();
    // Puts the recorded timing, temperatures, zone durations, speed and
    // start back.
    bool RestoreFromOptimisation();

    // ----- measurement corrections -----
    // One correction per calibration certificate (marked as made from a
    // certificate): a set per channel of each board, probes numbered on
    // across the boards, set points at the board's temperatures with the
    // channel's offsets. The corrections are the caller's; the list given
    // is returned.
    static const std::vector<CCalCertInfo*>* BuildCorrectionsFromCalCertInfo(
        const std::vector<CCalCertInfo*>* certificates, std::vector<CMeasurementCorrection*>& corrections);
    // Replace the probe-calibration / logger-measurement correction (the run
    // owns the new one, null removes it) with their audit entries; passing
    // the held object records nothing. With makeCopies a correction put in
    // place gives every probe an edited copy. The correction then drops the
    // probe numbers above the run's highest.
    void SetMeasurementCorrection(CMeasurementCorrection* correction, bool makeCopies);
    void SetLoggerMeasurementCorrection(CMeasurementCorrection* correction, bool makeCopies);
    // The probe-calibration and logger-measurement corrections of the run
    // and of its overlays as they stand, with the logger correction's date
    // and text. RestoreCorrections puts back each that differs (with the
    // audit entries of setting it) and corrects the readings of each run it
    // changed again (unit as ApplyMeasurementCorrections); false when none
    // differed.
    std::shared_ptr<const SRunCorrectionsState> TakeCorrectionsState() const;
    bool CorrectionsDifferFrom(const SRunCorrectionsState& state) const;
    bool RestoreCorrections(const SRunCorrectionsState& state, int unit);
    // The probe calibration the state holds for the run itself (null: none).
    static const CMeasurementCorrection* KeptProbeCalibration(const SRunCorrectionsState& state);
    // Date and text of the correction's first probe set (none: date 0 and
    // no text).
    void SetCorrectionInfo(const CMeasurementCorrection* correction);
    // Null is ignored.
    void SetCorrectionText(const char* text);
    void SetCorrectionDate(const COleDateTime& date) { m_dtCorrection = date; }
    const COleDateTime& GetCorrectionDate() const { return m_dtCorrection; }
    // Either correction or rounding: the probes work on edited copies.
    bool HasCorrections() const;
    void SetRoundValues(int value, bool toMultiLoggerOverlays);
    int GetRoundValues() const { return m_bRoundValues; }
    // Fixed audit entries of document commands.
    void RecordImportEntry();
    void RecordCommandEntry();
    void RecordRealTimeAlarm(const CAlarm* alarm);
    void RecordDateEvent(const COleDateTime& time);
    void RecordEvent8();
    // Rebuilds every probe's (and backup's) edited copy from its recorded
    // values and corrects it: probe-calibration offsets, logger-measurement
    // offsets (the corrected readings rounded to tenths of a degree Celsius
    // whatever the display unit, so that no figure worked out from them
    // changes with it), then, when the run asks for it, rounding to whole
    // degrees of the display unit (unit 1 Celsius, 0 Fahrenheit). The
    // offsets leave out the logger's own sensor.
    void ApplyMeasurementCorrections(int unit);
    void ApplyProbeCalibrationOnly();
    // The same corrections on readings of one probe (live data); not-set
    // readings stay.
    void CorrectValues(int probeNumber, double* values, int count, int unit) const;
    // One logger correction for a run that numbers several loggers' probes
    // one after the other: each logger's sets move by the probes before it
    // and lose numbers beyond its own; the run takes, installs and applies
    // the result. The corrections given are deleted (entries set to null).
    void CombineLoggerCorrections(std::vector<CMeasurementCorrection*>* corrections,
                                  const std::vector<int>* probeCounts, int unit);
    const CZoom& GetUserZoom() const { return m_zoomUser; }
    // The user zoom (and zoom mode 3), on this run and all its overlays.
    void SetUserZoom(const CZoom& zoom);
    int GetZoomMode() const { return m_nZoomMode; }
    // On this run and all its overlays.
    void SetZoomMode(int mode);
    const CZoom& GetFullZoom() const { return m_zoomFull; }
    // The extents of the run (and of its visible overlays when asked) over
    // the probes of one measurement type.
    bool CalculateExtents(CZoom& zoom, int measurementType = 0, bool withRecipe = false,
                          bool withOverlays = false) const;
    // The times of CalculateExtents without overlays, without reading a
    // value (the zoom's values are those of a run without readings).
    bool CalculateTimeExtents(CZoom& zoom, int measurementType = 0) const;
    void UpdateFullZoom(int ignored = 0, int measurementType = 0, bool withOverlays = false,
                        bool passToOverlays = false);
    // ----- extents, process zoom and analysis windows -----
    // The extents raised to the recipe's highest inner set temperature;
    // true when that raised the adjusted zoom.
    bool CalculateExtentsToRecipeMaximum(CZoom& extents, CZoom& adjusted, int measurementType,
                                         bool withOverlays) const;
    // One probe's extents; false for an index beyond the probes or an empty slot.
    bool GetProbeExtents(CZoom& zoom, int probeIndex) const;
    // The recipe's selected tolerance curves widen the zoom (the high by a
    // twentieth more).
    void ExtendZoomForToleranceCurves(CZoom& zoom) const;
    // The window of the run that lies in the process (m_zoomThird).
    void UpdateProcessZoom(bool useProcessEnd);
    const CZoom& GetProcessZoom() const { return m_zoomThird; }
    // With reset, every zoom starts again from the full extent (zoom mode 0);
    // then the results sets are attached again and the run recalculated.
    void ResetZoomAndRecalculate(bool reset, bool withOverlays);
    // The window the analyses of this run calculate over; none (or a new
    // zoom the caller owns).
    CZoom* GetAnalysisZoom(bool useRecipeMaximum, bool withOverlays, bool keepFull);
    // Calculates the base run and each visible overlay over its own window.
    void CalculateWithAnalysisZooms(bool useRecipeMaximum, bool keepFull);
    // Rebuilds the analysis window of the base run and of each visible
    // overlay (kept as the run's last analysis window) and hands it to that
    // run's analyses, which calculate over it from then on; a run whose full
    // zoom spans its overlays, or that has no window, gives its analyses
    // none (their usual span).
    void BuildAnalysisZooms(bool useRecipeMaximum);
    // The window during which the probes of the run (and its multi-logger
    // members) stay within 15 degrees below their mean peak, on the sample
    // grid; nothing without product.
    void FindPlateauWindow(CMilliseconds& start, CMilliseconds& end);
    // Solar batch recipes: the solar parameters' window becomes the plateau
    // when forced or while it is not set.
    void SetDefaultPlateauWindow(bool force);
    // On this run and all its overlays.
    void SetFullZoom(const CZoom& zoom);
    // Moves the run's start time (and, when asked, its overlays' on their own
    // sample grid); time-stamped items follow for a run that is no overlay.
    bool SetOvenStartOffset(const CMilliseconds& newStart, bool toOverlays = true, bool toToleranceCurves = false,
                            bool withAnalyses = false);
    void SetStartTimes(const CMilliseconds& time);

    // ----- oven start, trigger and shifting the run in time -----
    // The trigger quantity of the reset parameters (0, 0 when the trigger
    // types are all alike); none without reset parameters or out of range.
    const CTriggerQuantity* GetTriggerQuantity(int definition, int quantity) const;
    // True without reset parameters; else exactly one trigger type (8 never
    // counts) over every quantity of every definition.
    bool HasSingleTriggerType() const;
    // Moves the start date/time back by the time of day at which the run
    // crossed the level of its first trigger (level triggers 1 and 2 only):
    // any probe for loggers that trigger on any probe, none for type 15,
    // else the first probe.
    void FindTemperatureTriggerTime();
    // For a live run whose telemetry interleaves: when the data reach past
    // the present by more than the margin (the sample interval, half of it
    // above 10 s, at least 1 s), the start and download date/times move back
    // by whole intervals and the oven start follows.
    void RefreshLiveStart();
    void RefreshLiveStart(const COleDateTime& now);
    // The number of distinct trigger types (no trigger not counted) in the
    // trigger definition set at the index; 0 without it.
    int CountTriggerTypes(int definitionSet) const;
    bool IsSamplingModeOneOrTwo() const;
    // The logger's first trigger (type 2 for direction 0, type 1 otherwise)
    // as the oven start; the run's reset parameters or else the given ones.
    bool ApplyTriggerAsOvenStart(int direction, const CResetParameters* parameters);
    // The earliest time an enabled probe reaches the level (searching from
    // the first sample forwards or from the last backwards) becomes the start.
    bool SetOvenStartAtLevel(double level, bool forward, bool toOverlays = true, bool toToleranceCurves = false,
                             bool withAnalyses = false);
    // A wave-solder file (oven type 3 or 5) switches its product's probe
    // alignment on, its parameter saying whether the oven types differ;
    // another file's wave-solder parameters forget their reference time.
    void AdoptProcessFileAlignment(CProcessFile* file) const;
    // Every probe resampled to the smallest sample interval of the run.
    void ResampleAllProbes();
    // Subtracts the shift from the run's timed items: saved zooms, the user
    // zoom in zoom mode 3, memos of the run and the recipe, slope markers and
    // (with analyses) the windows of area-under-curve parameters, and the
    // reference time of wave-solder parameters when it is set.
    bool ShiftTimedItems(const CMilliseconds& shift, bool withAnalyses);
    // ShiftTimedItems by (first start time - start); nothing for an overlay.
    bool ShiftTimedItemsToStart(const CMilliseconds& start, bool withAnalyses);
    // Conveyor time for a distance (mm) and distance for a time; 0 without
    // a line speed.
    CMilliseconds DistanceToDuration(double distance) const;
    double DurationToDistance(const CMilliseconds& time) const;
    // 0 or more moves the oven start; a negative offset is added to every
    // probe's alignment offset and switches the product's alignment on.
    void ApplyTimeOffset(const CMilliseconds& offset);
    // ----- oven start from the set-up, markers and other runs -----
    // The recipe's oven start (by temperature level, or by time or conveyor
    // distance within the first probe's data), once; false when not applied.
    bool ApplyRecipeOvenStart();
    // Whether that oven start was already found (while recording live); the
    // document clears it when a run is downloaded or given a new set-up.
    int IsOvenStartApplied() const { return m_bOvenStartApplied; }
    void SetOvenStartApplied(int on) { m_bOvenStartApplied = on; }
    // The start moves so that the probe's sample lies where the probe
    // enters the zone (length ovens with a line speed only).
    void SetOvenStartAtZoneEntry(int probeIndex, int sampleIndex, int zoneIndex);
    // The first marker sample of probe 0 (or the sample after it) becomes
    // the start; false without probe or marker.
    bool SetOvenStartAtMarker(bool includeMarker);
    // The most negative probe alignment offset moves the start instead.
    void AbsorbNegativeAlignment();
    // The earliest step found in the smoothed enabled temperature probes;
    // with apply it becomes the start. out is 0 when no step was found.
    CMilliseconds FindOvenStartByStep(CMilliseconds& out, double stepFraction, double endFraction, int runLength,
                                      const CMilliseconds& smoothingWindow, int direction, bool apply);
    // The kiln's dwell: the time from the oven start to the end line of the
    // oven-start cursor (0: not set). Kept with the run while it is open.
    const CMilliseconds& GetDwellTime() const { return m_dwellTime; }
    void SetDwellTime(const CMilliseconds& dwell) { m_dwellTime = dwell; }
    // For an overlay: its start from the difference of the two runs' start
    // date/times on its sample step (with alignEnds both runs end together);
    // the base run starts at the beginning of its data.
    void AlignStartToBaseRun(CVekfile* base, bool ignored, bool alignEnds);
    // Every overlay of the base run so (with reset, overlays that are not
    // multi-logger members start at 0 instead).
    void AlignOverlaysToBase(CVekfile* base, bool ignored, bool reset, bool alignEnds);
    // The requested time moved inside the run's data and onto a sample of
    // the first probe that covers it (run type 7: unchanged).
    CMilliseconds ClampTimeToData(CMilliseconds& out, const CMilliseconds& requested) const;
    // End less start of the run's combined time range.
    CMilliseconds GetDataSpan(CMilliseconds& out) const;
    // Pads every probe with not-set samples to the run's time range (fillGap
    // bridges a gap of less than one interval with one sample), then takes
    // the second probe's start time as the oven start. A limit above 0 stops
    // the padding where a probe would need more samples; result is then 0.
    bool PadProbes(bool fillGap, int limit, int* result);
    // Drops the segments that start at or beyond a probe's last sample.
    void RemoveTrailingSegments(bool withOverlays);

    // ----- attributes and owned records -----
    CString GetSurveyNotes() const { return m_strSurveyNotes; }
    void SetSurveyNotes(const CString& s) { m_strSurveyNotes = s; }
    int GetHasFilename() const { return m_bHasFilename; }
    int GetKeepFilenameOnLoad() const { return m_bKeepFilenameOnLoad; }
    int GetLoggerType() const { return m_nLoggerType; }
    void SetLoggerType(int code) { m_nLoggerType = code; }
    // The device type a text file names is the logger type code.
    void SetDeviceType(int code) { m_nLoggerType = code; }
    void SetIsOverlay(int value) { m_bIsOverlay = value; }
    int GetNoiseRejection() const { return m_nNoiseRejection; }
    void SetNoiseRejection(int flag) { m_nNoiseRejection = flag ? 1 : 0; }
    void SetRunFlagBit1(bool on) { SetRunFlag(1, on); }
    void SetOverlayMode(int value)
    {
        if (m_nOverlayMode != value)
            m_nOverlayMode = value;
    }
    void SetReserved2(int value) { m_nReserved2 = value; }
    void SetReserved3(int value) { m_nReserved3 = value; }
    void SetReadingCount(int count, int high)
    {
        m_nReadingCount = count;
        m_nReadingCountHigh = high;
    }
    long long GetReadingCount() const
    {
        return static_cast<long long>((static_cast<unsigned long long>(static_cast<unsigned>(m_nReadingCountHigh))
                                       << 32) |
                                      static_cast<unsigned>(m_nReadingCount));
    }
    void SetOwnsResetParameters(int owns) { m_bOwnsResetParameters = owns; }
    // The readings the logger's memory holds, as the logger reported it
    // (0 when it gave none). Kept in memory only, never stored.
    void SetLoggerMemory(int readings) { m_nLoggerMemory = readings > 0 ? readings : 0; }
    int GetLoggerMemory() const { return m_nLoggerMemory; }
    // The logger's two 16-bit status words as it reported them at download.
    unsigned short GetStatusWord() const { return m_wLastError; }
    void SetStatusWord(unsigned short word) { m_wLastError = word; }
    unsigned short GetStatusWord2() const { return m_wLastErrorExtra; }
    void SetStatusWord2(unsigned short word) { m_wLastErrorExtra = word; }
    // 2 once the logger reported that it triggered during the download; 0
    // before. Kept for the session only (not stored).
    int GetTriggerState() const { return m_nTriggerState; }
    void SetTriggerState(int state) { m_nTriggerState = state; }
    // The number of the logger's radio transmitter (0: none); a live session
    // tells runs of several loggers apart by it.
    WORD GetLoggerNumber() const { return m_wTelemetryTx; }
    void SetLoggerNumber(WORD number) { m_wTelemetryTx = number; }
    // The document's number for a live run (the number its tab shows; an
    // overlay of a live set shares its base run's), by which alarms and
    // windows find it again. Not stored; 0 for none.
    int GetRunId() const { return m_nRunId; }
    void SetRunId(int id) { m_nRunId = id; }
    bool IsSourceType0() const { return m_nSourceType == 0; }
    bool IsSourceType1() const { return m_nSourceType == 1; }
    bool IsSourceType2() const { return m_nSourceType == 2; }
    bool IsSourceType3() const { return m_nSourceType == 3; }
    bool IsSourceType4() const { return m_nSourceType == 4; }
    bool HasSourceType() const { return m_nSourceType != 0; }
    CSlopeMarker* GetSlopeMarker(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_aSlopeMarkers.size())
                   ? m_aSlopeMarkers[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    int GetSlopeMarkerCount() const { return static_cast<int>(m_aSlopeMarkers.size()); }
    CString GetSourceFileName(int index) const
    {
        return index >= 0 && index < m_astrSourceFiles.GetSize() ? m_astrSourceFiles.GetAt(index) : CString();
    }
    // Nothing for no list or an empty one; else the file names of the runs.
    void SetSourceFileNames(const std::vector<const CVekfile*>* runs);
    // Each deletes the record held when another is given, then keeps it.
    void SetAuditTrail(CAuditTrail* trail);
    void SetFurnaceSurveyDetails(CFurnaceSurveyVekfileDetails* details);
    void SetCalibrationDetails(CCalibrationDetails* details);   // takes ownership
    CCalibrationDetails* GetCalibrationDetails() const { return m_pCalibrationDetails; }
    // The hooks that choose which oven, product and recipe objects are made;
    // each replaces (and deletes) the hook held before.
    static void SetOvenCreator(COvenCreator* creator);
    static void SetProductCreator(CProductCreator* creator);
    static void SetRecipeCreator(CRecipeCreator* creator);
    void SetOwnToleranceCurve(CVekfile* curve);
    // The run's own tolerance curve: the companion run of a reflow-survey
    // run (run type 7) that is copied with it; null when it has none.
    CVekfile* GetOwnToleranceCurve() const { return m_pToleranceCurve; }
    // Puts the pointer at the index without deleting the old one.
    bool SetProbeResultAt(int index, CProbeResult* probe);
    void RestoreProductProbeMap();
    // Memo colours (the run's, then the recipe's) saved and set to black or
    // white for printing, and given back afterwards.
    void PrepareMemoColoursForPrinting();
    void RestoreMemoColours();
    // Like AddOverlay at a given slot (0 to 9): a run already there is
    // deleted; -1 without curve or for another slot.
    int AddOverlayAt(int slot, CVekfile* curve, bool recalculate);
    // Every probe's alignment offset set to (or moved by) the time, the
    // overlay parameters' copies too; alignment switched on.
    void SetProbeAlignmentOffsets(const CMilliseconds& time, bool add);
    // Removes the probes without data or intervals, of every logger of a
    // set, and open trailing segments; the alarms, alerts and the recipe's
    // analyses that name probes by index follow. The number removed.
    int RemoveEmptyProbes();
    // Adds an offset to the enabled temperature probes, within one zone's
    // window when the oven has three zones or more.
    void AddTemperatureOffset(double offset, int zone);
    // The given units, except that a measurement type the run has keeps the
    // run's own.
    void MergeAxisCustomUnits(const std::vector<CAxisCustomUnits*>& units);
    // The custom axis units of the program's options, merged into the run
    // and every overlay (a measurement type a run has keeps its own).
    void SetAxisCustomUnits(const std::vector<CAxisCustomUnits*>& units);
    const CAxisCustomUnits* FindAxisCustomUnits(int measurementType) const;

    // ----- texts -----
    // The signed-in user's name in upper case (empty when unknown).
    static CString GetUserName();
    // The part of the logger text between its first two hyphens, after the
    // number prefix text; the whole text without two hyphens.
    CString GetLoggerSerialText() const;
    // The probe numbers of a correction (kind 1: the first of every set) as
    // ranges "1-3", "5" joined by the list separator; only numbers the run
    // has, and within [lowest, highest] unless either is negative.
    static CString GetCorrectionProbeListText(const CMeasurementCorrection* correction, int kind, CVekfile* run,
                                              bool prefix, bool filterSet, int setIndex, int lowest, int highest);
    // For a multi-logger member the lists of every member's correction of
    // the kind, joined; else this run's.
    CString GetCorrectionsText(int kind, bool prefix);
    // Logger types 10 and 15 only, and not the codes 71 to 73.
    int GetLoggerErrorCode() const;
    // The first saved zoom equal to the given one; -1 when none.
    int FindSavedZoom(const CZoom* zoom) const;
    const CZoom& GetThirdZoom() const { return m_zoomThird; }
    const CZoom& GetFourthZoom() const { return m_zoomFourth; }
    const CMilliseconds& GetCursorTime() const { return m_tCursor; }
    int GetCursorValue() const { return m_nCursorValue; }
    bool HasStartDateTime() const { return static_cast<double>(m_dtStart) >= 1.0; }
    int GetTelemetryRxCount() const { return static_cast<int>(m_anTelemetryRx.size()); }
    int GetTelemetryRx(int index) const
    {
        return index >= 0 && index < GetTelemetryRxCount() ? m_anTelemetryRx[static_cast<std::size_t>(index)] : 0;
    }
    CProbeResult* GetBackupProbeResult(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_aBackupProbeResults.size())
                   ? m_aBackupProbeResults[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    // The correction's probe sets renumbered from the run's first probe
    // number (the logger measurement offsets without one); 0 when there is
    // nothing to match.
    int MatchCorrectionProbeNumbers(CMeasurementCorrection* correction);
    // Stretches the probes of a curve's overlay parameters in time by the
    // ratio of the curve's line speed to this run's.
    static bool ScaleCurveToLineSpeed(CVekfile* curve, double curveSpeed, double runSpeed);

    // ----- probe operations -----
    bool IsProbeEnabledState(int probeNumber, int state, bool withOverlays) const;
    bool HasEnabledProbeOfType(int measurementType, bool searchOverlays, bool excludeSpecial,
                               bool multiLoggerOnly) const;
    bool IsOnlyEnabledProbe(const CProbeResult* probe) const;
    bool MatchesBasicProbeInfo(const std::vector<SProbeKey>& list) const;
    // The list becomes the basic description of every probe; its size.
    int GetBasicProbeInfos(std::vector<SProbeKey>& list) const;
    // For a probe of measurement type 3, the probe before it; -1 / none else.
    int GetPairedTemperatureIndex(int index) const;
    CProbeResult* GetPairedTemperatureProbe(int index) const;
    // The graphs' names: a humidity probe's partner is its paired
    // temperature probe, the auxiliary probe the run's reference probe.
    CProbeResult* GetPartnerProbeResult(int index) const { return GetPairedTemperatureProbe(index); }
    CProbeResult* GetAuxiliaryProbeResult() const { return GetReferenceProbe(); }
    // The paired temperature probe's value at the time and, when the run
    // names a reference probe, that probe's value (else the largest double);
    // false when a value is missing.
    bool GetPairedValueAtTime(int index, const CMilliseconds& time, double& value, double& reference) const;
    // True when the packet has readings, all equal to each other and to the
    // value.
    static bool ReadingsEqual(const CPacketData& packet, double value);
    // True when this run shows its overlays at their own line speed and a
    // visible overlay was set up at a line speed other than the recipe's.
    bool HasOverlayLineSpeedChange() const;
    // The earliest time a probe (the logger's built-in sensors aside)
    // crosses the temperature, less its alignment offset when asked and
    // the product aligns probes; false (time 0) when none does.
    bool GetEarliestTimeAtTemperature(double temperature, CMilliseconds& time, bool rising, bool aligned) const;
    // The zone calculation of the recipe's analysis parameters of the type
    // and instance; null without them.
    CZoneCalculation* GetZoneCalculation(int analysisType, int instance) const;
    int GetSmoothingFactor(int index) const;
    void SetSmoothingFactor(int index, int value);
    // With a local index the product's probe-map entry takes the label too.
    void SetProbeLabel(int index, const CString& label, bool global = false, bool runOrder = true);
    // Exchanges the data of two probes; label, number, enabled flag, start
    // and alignment stay with the place. Audit entry 11.
    bool SwapProbes(int a, int b);
    // Smooths probe i over factors[i] times the smallest interval: a probe
    // smoothed before from its backup, any other from its readings as they
    // stand (edits kept); the backups stay the recorded readings. Audit
    // entry 17 (all equal) or one 9 per probe.
    void ApplySmoothing(const std::vector<int>* factors, int displayUnit);
    // Every smoothed probe takes its backup's readings back and its factor
    // becomes 0; the backups stay.
    void RestoreSmoothedProbes();
    void GetSmoothedValues(int index, double* values, int count, const CMilliseconds& window) const;
    void ConvertProbeDataKelvinToCelsius();
    void EnsureEditedCopies();
    void DropEditedCopies();
    // Probes take their backups' data; the backups are deleted.
    void RestoreFromBackups();
    // Before the readings of the run or of its overlays are edited: the run
    // and each overlay without backups get them (the readings as recorded,
    // kept with the run when it is saved). Answers the runs that got them
    // now, so that an edit given up can drop them again.
    std::vector<CVekfile*> KeepRecordedReadings();
    // The run and its overlays take their backups' readings back (the
    // backups are deleted); false when none had any.
    bool RestoreRecordedReadings();
    // The readings of the run and of its overlays as they stand: every
    // probe's readings, the recorded copies and the smoothing factors.
    // RestoreReadings puts them back, which takes an edit of the readings
    // back (the probes' lookups are made again on their next use).
    std::shared_ptr<const SRunReadingsState> TakeReadingsState() const;
    void RestoreReadings(const SRunReadingsState& state);
    // The readings of the run's and its overlays' probes changed under them:
    // the probes' lookups are made again on their next use.
    void InvalidateProbeCaches();
    // What an edit changed in one probe's readings, against a state taken
    // before it: the readings changed (or gone or added), the first and the
    // last changed reading's times and the first one's value before and
    // after (unset where there was none).
    struct SReadingsChange
    {
        int runIndex = -1;       // -1 the run, else its overlay
        int probeNumber = 0;
        int changed = 0;         // readings whose value differs
        int removed = 0;         // readings fewer than before
        int added = 0;           // readings more than before
        CMilliseconds first;
        CMilliseconds last;
        double before = 0.0;
        double after = 0.0;
        bool valueKnown = false; // before and after hold the first change
        bool temperature = true; // a temperature probe's readings (degrees C)
    };
    std::vector<SReadingsChange> DescribeReadingsChanges(const SRunReadingsState& before) const;
    // Audit entry 14: the run's readings were edited; what changed, in
    // words, goes with it when given.
    void RecordReadingsEdit(const CString& what = CString());
    // False for a negative index; appends past the end.
    bool InsertProbeResult(int index, CProbeResult* probe);
    // Probes from an index on numbered from firstNumber upwards.
    void RenumberProbes(int firstIndex, int firstNumber);
    // Shows (on) or hides the logger's built-in sensor of probe type 7 or 17
    // as a probe after the ordinary ones, numbering the probes after it on.
    void ToggleExtraProbe(bool on, int probeType);
    CVekfile* FindRunOfProbeNumber(int probeNumber);
    int ProbeMapLacksLabels() const;
    // The product's probe map made to match the run's probes by number.
    void SyncProbeMap();
    void CopyProbeLabels(bool toProbes);
    // The probes take enabled state and label from the product's probe map
    // entry of the same index.
    void ApplyProbeMap();
    // Appends the number of every probe (0 for an empty entry), of the
    // overlays too when asked; true when a nonzero number was appended.
    bool GetProbeNumberList(std::vector<int>& list, bool clear, bool withOverlays) const;
    // The corrections gain an entry for every probe number missing below
    // the run's last one.
    void FillCorrectionGaps();
    void NormaliseCorrections();
    // The probes (over the whole set of a multi-logger run) take their
    // enabled state from the probe map; probes without an entry keep theirs.
    void EnableProbesFromProbeMap();
    // The probe map made to match the probes, the probes take its labels by
    // number, then the probe positions are applied.
    void CopyLabelsFromProbeMap();
    // False without reset parameters; else whether the file's alarm probes
    // lie within the logger's channels.
    bool AreAlarmProbesWithinLogger(const CProcessFile* file) const;
    // Alarm probes of the file beyond the logger's channels are reset.
    void CheckAlarmProbesAgainstResetParameters(CProcessFile* file) const;
    // Every alarm probe selection of the recipe drops the probe index; the
    // indices after it move down one.
    void RemoveProbeFromAlarmSelections(int index);
    // Every per-probe alarm selection of the recipe (the solar analysis's
    // inner ones too) drops the given probe indices; those after them move
    // down.
    void RemoveProbesFromAlarmSelections(const std::vector<int>& removed);
    // Removes the derived probes (their map entries and alarm selections
    // too for a run that is no overlay); 1 when any was removed.
    int RemoveDerivedProbes(bool withOverlays);
    // Makes the run a wave-solder run (oven type, probe layout, process file).
    void MakeWaveSolderRun();
    int TakeWaveUpgradeFlag();

    // ----- alignment searches -----
    // The greatest common divisor of the base intervals of the probes of a
    // measurement type (8: all), the record's interval folded in; true when
    // positive.
    bool GetCommonSampleInterval(CMilliseconds& interval, int measurementType,
                                 const CSampleInterval* extra = nullptr) const;
    int GetFirstProbeWithSamples() const;
    int GetProbeWithMostValues() const;
    // The oven-start offset that lays the other run's probe on this run's
    // probe (smallest mean absolute difference); 0 when none was found.
    CMilliseconds CalculateAlignmentOffset(const CVekfile* other, bool direction, int probeIndex,
                                           int otherProbeIndex);
    // Aligns probes 1 .. n - 1 to probe 0 by their shape.
    void AutoAlignProbesByShape();
    // Moves this run's oven start so that its probe shapes line up with the
    // other run's.
    void AlignToRunByProfileShape(CVekfile* other);
    // Moves this run's oven start so that the smoothed peak of the first
    // probe number both runs record lies where the other run's does; a
    // start before 0 pads the probes in front and becomes 0.
    void AlignToRunByPeak(CVekfile* other);
    // Per probe index: the fitted time, the step time and the shape; the
    // direction used (1 rising).
    int AnalyseProbeShapes(double& earliest, std::vector<double>& fittedTimes, std::vector<double>& stepTimes,
                           std::vector<CProfileShape>& shapes) const;
    // Probe-map X positions from shape groups (general runs) and from the
    // wave contacts (wave-solder runs).
    void ComputeProbePositions();
    void ComputeWaveProbePositions();
    // Per examined probe the sample where its rise starts; the count.
    int DetectProbeStartIndices(std::vector<int>& starts, bool ordinaryOnly, bool excludeSpecial) const;
    // The probes' alignment offsets from their map positions and the line
    // speed (positions computed first when the product asks for it).
    void ApplyProbePositions();
    // Every probe's alignment offset from its place on the product's probe
    // map and the line speed (the leading probe at 0); false, nothing
    // changed, without a product, probe places or a line speed.
    bool AlignProbesByPosition();
    static bool FindStep(const double* values, int count, int& index, double stepFraction, double endFraction,
                         int runLength, int direction);
    static bool FindStepStart(const double* values, int count, bool rising, double stepThreshold,
                              double endThreshold, int runLength, int& index);
    CMilliseconds GetFirstStartTime() const;
    // How the logger's recording of the run ended (the stop code: 6 the
    // user, 2 over temperature, ...; 21 until known). Stored in the file.
    int GetStopReason() const { return m_nStopReason; }
    void SetStopReason(int code) { m_nStopReason = code; }
    static CString StopReasonText(int code);
    static CString NoiseRejectionText(int code);
    CVersionInfo* GetVersionInfo() const { return m_pVersionInfo; }
    HDIB GetNotesImage() const { return m_pNotesImage; }
    void SetNotesImage(HDIB picture);  // takes ownership
    int GetReportImageCount() const { return static_cast<int>(m_aReportImages.size()); }
    HDIB GetReportImage(int index) const;
    void AddReportImage(HDIB picture);  // takes ownership; null entries keep their place
    int GetMemoCount() const { return static_cast<int>(m_aMemos.size()); }
    const CMemo* GetMemo(int index) const;
    CMemo* GetMemo(int index) { return const_cast<CMemo*>(static_cast<const CVekfile*>(this)->GetMemo(index)); }
    int GetSavedZoomCount() const { return static_cast<int>(m_aSavedZooms.size()); }
    const CZoom* GetSavedZoom(int index) const;
    int GetStartTimeCount() const { return static_cast<int>(m_aStartTimes.size()); }
    CMilliseconds GetStartTime(int index) const;
    const CErrorCode& GetErrorCode() const { return m_errorCode; }

    // ----- members, in the order the run keeps them -----
    std::vector<CProbeResult*> m_aBackupProbeResults;
    std::vector<int> m_anSmoothingFactors;
    int m_bOwnsResetParameters = 0;
    std::vector<CProbeResult*> m_aProbeResults;
    std::vector<CResultsSet*> m_aResultsSets;
    std::vector<CMemo> m_aMemos;
    std::vector<CAlarm*> m_aAlarms;
    std::vector<CAlarm*> m_aAlerts;
    std::vector<CProbeResult*> m_aExtraProbeResults;
    int m_bShowExtraProbe7 = 0;
    int m_bShowExtraProbe17 = 0;
    CString m_strOperator;
    CString m_strNotes;
    CString m_strSurveyNotes;
    COleDateTime m_dtDownload;
    COleDateTime m_dtStart;
    COleDateTime m_dtRun;
    CString m_strFilename;
    CDegreesC m_tempLoggerInternal;
    CString m_strLogger;
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;
    int m_nReserved3 = 1;
    int m_nCreateArg = 0;
    int m_nReserved4 = 0;
    int m_nReadingCount = 0;
    int m_nReadingCountHigh = 0;
    int m_nLoggerMemory = 0;
    std::vector<CMilliseconds> m_aStartTimes;
    CProcessFile* m_pProcessFile = nullptr;
    int m_bProcessFileBorrowed = 0;
    CResetParameters* m_pResetParameters = nullptr;
    CZoom m_zoomUser;
    CZoom m_zoomFull;
    int m_bFullZoomWithOverlays = 0;
    CZoom m_zoomThird;
    CZoom m_zoomFourth;
    std::vector<CZoom> m_aSavedZooms;
    int m_nZoomMode = 0;
    int m_bIsOverlay = 0;
    int m_nOverlayMode = 0;
    std::vector<CVekfile*> m_aOverlays;
    std::vector<int> m_abOverlayVisible;
    std::vector<CVekfileCalculation*> m_aCalculations;
    CCalibrationDetails* m_pCalibrationDetails = nullptr;
    CErrorCode m_errorCode;
    int m_nEditKind = 2;
    CXStringArray m_astrSourceFiles;
    int m_bKeepFilenameOnLoad = 0;
    bool m_bDropProbeStreamsOnLoad = false;
    int m_bHasFilename = 0;
    CMilliseconds m_tCursor;
    CMilliseconds m_dwellTime;
    int m_nCursorValue = 0;
    CVekfile* m_pBaseRun = nullptr;
    CVekfileOverlayParameters* m_pOverlayParameters = nullptr;
    CRunCheck* m_pRunCheck = nullptr;
    int m_nLoggerWarning = 0;
    int m_bHasRealTimeChecks = 0;
    int m_bLiveGroupMember = 0;
    int m_bRealTimeChecksHeld = 0;
    int m_nStopReason = 21;
    int m_nSourceType = 0;
    int m_nHumidityCompanionProbe = 0;
    int m_nRunType = 0;
    int m_bRealTime = 0;
    int m_bSeparateLoggerTabs = 0;
    CMultiLoggerResults m_multiLoggerResults;
    int m_bTelemetry = 0;
    int m_nLiveState = 0;
    int m_bFirstLiveReading = 0;
    // The end of a live run's readings when it was last calculated (-1:
    // not since it went live); neither stored nor copied.
    long long m_liveCalculatedEndMs = -1;
    int m_bOvenStartApplied = 0;
    int m_bOvenStartEditing = 0;
    int m_bInUpdate = 0;
    CLoggerSplitter* m_pLoggerSplitter = nullptr;
    CMeasurementCorrection* m_pProbeCalibrationOffsets = nullptr;
    CMeasurementCorrection* m_pLoggerMeasurementOffsets = nullptr;
    CAuditTrail* m_pAuditTrail = nullptr;
    int m_nMissedSamples = 0;
    double m_dMissedPercent = 0.0;
    int m_nLongestGapStart = 0;
    int m_nLongestGap = 0;
    int m_nLoggerType = 13;
    COleDateTime m_dtCorrection;
    CString m_strCorrection;
    int m_bRealTimeViewFixed = 0;
    CString m_strCompany;
    CString m_strSite;
    int m_bHasExtraResults = 0;
    CFurnaceSurveyVekfileDetails* m_pFurnaceSurveyDetails = nullptr;
    int m_nReferenceProbe = 0;
    unsigned short m_wLastError = 0;
    unsigned short m_wLastErrorExtra = 0;
    int m_nTriggerState = 0;
    int m_nSpeedProbeDistance = 240;
    CMilliseconds m_tProcessEnd;
    CString m_strReportTitle;
    int m_bSampleIntervalsSet = 0;
    unsigned m_nLoadMask = 0xFFFFFFFFu;
    unsigned m_nLoadMask2 = 0xFFFFFFFFu;
    CVersionInfo* m_pVersionInfo = nullptr;
    CVirtualProbeCalculationParameters* m_pMeanProbeParameters = nullptr;
    HDIB m_pNotesImage = nullptr;
    CString m_strNotesImageName;
    unsigned short m_wTelemetryTx = 0;
    int m_nRunId = 0;
    int m_bShowBaseRun = 1;
    int m_bMultiLogger = 0;
    std::vector<CVirtualProbeCalculationParameters*> m_aDerivedProbeParameters;
    CDegreesC m_tempLogged1;
    int m_nLogged1a = 0;
    int m_nLogged1b = 0;
    COleDateTime m_dtLogged1;
    CDegreesC m_tempLogged2;
    int m_nLogged2a = 0;
    int m_nLogged2b = 0;
    CDegreesC m_tempLogged3;
    int m_bDetailsLocked = 0;
    unsigned m_dwRunFlags = 0;
    CLoggerStatistics* m_pLoggerStatistics = nullptr;
    CVekfile* m_pToleranceCurve = nullptr;
    int m_nRunStatus = 2;
    // The whole run's verdict when the last calculation was over a zoom
    // (GetRunVerdict), else -1; not stored.
    int m_nWholeRunVerdict = -1;
    int m_bRoundValues = 0;
    int m_nOrdinaryChannels = 0;
    int m_bOffsetProbeNumbers = 0;
    COvenPassFailParameters* m_pLoggerPassFailParameters = nullptr;
    CRax21* m_pTelemetryParameters = nullptr;
    std::vector<int> m_anTelemetryRx;
    std::vector<double> m_adNotesX;
    std::vector<double> m_adNotesY;
    int m_nMultiLoggerNumber = -1;
    std::vector<unsigned> m_adwSavedMemoColours;
    std::vector<unsigned> m_adwSavedMemoSymbols;
    std::vector<CSlopeMarker*> m_aSlopeMarkers;
    std::vector<CCalCertInfo*> m_aCalCertInfo;
    int m_nAxisMeasurementType = 8;
    double m_dAxisLow = 0.0;
    double m_dAxisHigh = 0.0;
    int m_nAxisUnit = 0;
    // Set on the thread making an independent copy: the probes copied share
    // their readings with the source.
    static thread_local bool s_bCopySharesReadings;
    unsigned m_nCopyOptions = 0;
    std::vector<CAxisCustomUnits*> m_aAxisCustomUnits;
    int m_nNoiseRejection = 2;
    CByteDataArray m_debugLogBytes;
    CByteDataArray m_configBytes;
    int m_nWaveProbeLayout = 0;
    int m_nContactProbes = 3;
    int m_nSpeedProbe1 = 5;
    int m_nSpeedProbe2 = 4;
    int m_bExtentsEnabledOnly = 0;
    std::vector<HDIB> m_aReportImages;
    // Not stored.
    int m_bLegacyImport = 0;
    int m_nLegacyRealTimeInfo = 0;

private:
    void CombineRunZooms(CZoom& zoom, bool shownOnly, bool allRuns, bool multiLoggerOnly, bool fourth) const;
    bool CalculateExtentsOf(CZoom& zoom, int measurementType, bool withRecipe, bool withOverlays,
                            bool withValues) const;
    // Owned records and collections whose rows the stored form handles alike.
    enum class Rec {
        ProbeResults, Alarms, ResetParameters, Calculations, CalibrationDetails, OverlayParameters,
        ProbeCalibrationOffsets, LoggerMeasurementOffsets, BackupProbeResults, FurnaceSurveyDetails,
        DerivedProbeParameters, LoggerStatistics, ExtraProbeResults, SlopeMarkers, LoggerPassFail, CalCertInfo,
        Alerts, AxisCustomUnits, TelemetryParameters,
    };
    // The count (or the 0/1 flag) the record holds for it.
    int RecordCount(Rec rec) const;
    void StoreRecord(CStructuredStorage* storage, Rec rec);
    // Deletes what the run holds of it.
    void ClearRecord(Rec rec);
    // The run's probes made afresh, one for each wanted channel of the
    // profile, numbered by the channel's position.
    void MakeProbesForChannels(const CProbeProfile& profile, const std::function<bool(const CProbe&)>& wanted);
    // The memos, slope markers, alarms, alerts, operator and notes.
    void ClearAnnotations();
    // count > 0: make and read that many members (1 for a single object);
    // count < 0: make -count default members without reading any.
    void LoadRecord(CStructuredStorage* storage, Rec rec, int count);
    void ReleaseProbeLists(bool forAssignment);
    void ReleaseLoggerRecords(bool forAssignment);
    void ReleaseAnalysisRecords();
    void CopyProbeListsFrom(const CVekfile& source);
    void RenumberProbeType(int from, int to);
    CProbeResult* OverlayParameterProbe(int index) const;
    // This run (unless shownOnly and its base run is hidden) and, with
    // withOverlays, its overlays (with shownOnly the visible ones).
    std::vector<const CVekfile*> ShownRunsForResults(bool withOverlays, bool shownOnly) const;
    // Entries stamped with the user and the time; events without a user.
    int AddCorrectionAuditEntry(int kind, const std::vector<CAuditTrailExtra>* extras = nullptr);
    int AddCorrectionAuditEvent(int kind, const std::vector<CAuditTrailExtra>* extras = nullptr);
    void TakeCorrection(CMeasurementCorrection*& held, CMeasurementCorrection* correction, bool makeCopies);
    void ApplyCorrectionToProbes(const CMeasurementCorrection& correction, bool lastStep);
    // Readings for one probe from the position given (0: appended).
    bool AppendLiveReadings(CProbeResult* probe, const double* readings, int count, int position, int unit);
    void CopyLoggerRecordsFrom(const CVekfile& source);
    void CopyAnalysisListsFrom(const CVekfile& source);
    // The alignment mode the run's probe times are read with.
    int GetAlignmentMode() const;
    // The earliest time a probe other than types 7 and 17 crosses the level.

    // Shared by the destructor and the assignment: frees what the run owns.
    void ReleaseOwned(bool forAssignment);
    void ReleaseProcessFile();
    void ClearNotesImage();
    void ClearReportImages();
    bool CountsAsShown(bool ignoreShown, bool multiLogger) const;
    const CVekfile* SetBase() const;

    void LoadBody(CArchive& ar, unsigned schema);
    // The steps of LoadBody, in the order of the stored rows.
    void LoadRecordsAndMemos(CArchive& ar, CStructuredStorage* storage);
    void LoadDetailsAndProcessFile(CArchive& ar, CStructuredStorage* storage, unsigned schema);
    void LoadZoomsOverlaysAndCalculations(CArchive& ar, CStructuredStorage* storage);
    // Returns the old furnace flag (schema 7 and later), which decides the
    // run type of files before schema 19.
    int LoadOverlayModeAndSource(CArchive& ar, CStructuredStorage* storage, unsigned schema);
    void LoadBackupsAuditTrailAndRunType(CArchive& ar, CStructuredStorage* storage, unsigned schema,
                                         int oldFurnaceFlag);
    void LoadReferenceVersionAndTelemetryFlags(CArchive& ar, CStructuredStorage* storage, unsigned schema);
    void LoadRunFlagsAndLoggerRecords(CArchive& ar, CStructuredStorage* storage, unsigned schema);
    void LoadAxisAndTelemetry(CArchive& ar, CStructuredStorage* storage, unsigned schema);
    void LoadNotesPointsAndWaveLayout(CArchive& ar, CStructuredStorage* storage, unsigned schema);
    void LoadReportImages(CArchive& ar, CStructuredStorage* storage, unsigned schema);
    int m_bSavedByOldVersion = 0;

    // Extents.
    void WidenToRecipeSetTemperatures(double& low, double& high) const;
    // Run calculation.
    int CalculateOwnResultsSets(bool oneType, int analysisType, bool secondPass);
    void AdoptOverlay(CVekfile* overlay, bool recalculate);
    void AddToleranceCurveAlarms();
};
