// One pass of a version-4 run file in memory: the three global records and
// the lists of probe, text, process, archive, user and user-text records of
// that pass, with the run values derived from them.
//
// A file holds up to two passes; the reader walks the records from the
// current file position to the end marker and keeps those of its own pass.
// In summary mode only the records a folder-index line needs keep their
// data (global record 0, run titles, process and product names).
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/model/legacy/v4_vek_record.h"

#include <memory>
#include <vector>

class CFile;

class CV4VekFile
{
public:
    explicit CV4VekFile(int summary);
    ~CV4VekFile();
    CV4VekFile(const CV4VekFile&) = delete;
    CV4VekFile& operator=(const CV4VekFile&) = delete;

    // A new pass number empties the object.
    void SetPass(int n);
    int GetPass() const { return m_nPass; }
    void SetPath(const char* path) { m_strPath = path ? path : ""; }
    CString GetPath() const { return m_strPath; }

    // Walks the records from the current position; the number taken. File
    // exceptions of the reads reach the caller.
    int ReadFile(CFile& file);
    // 1 taken (the record is consumed), 0 refused (the caller deletes it).
    int AddRecord(CV4VekRecord* pRecord, CFile& file);
    bool IsValid() const;
    bool IsSetFile() const;

    CV4VekGlobal* GetGlobal0() const { return m_pGlobal0.get(); }
    CV4VekGlobal1* GetGlobal1() const { return m_pGlobal1.get(); }
    CV4VekGlobal2* GetGlobal2() const { return m_pGlobal2.get(); }

    int GetProbeCount() const { return static_cast<int>(m_probes.size()); }
    CV4VekProbe* GetProbe(int i) const;
    int GetProbeNumber(int i) const;
    unsigned GetChannelCount() const;
    long long GetTotalSampleCount() const;
    CMilliseconds GetSampleInterval() const;
    CDegreesC GetSample(int probe, unsigned i) const;
    bool IsProbeChannelUsed(int probe) const;
    CString GetProbeLabel(int probe) const;

    int GetTextCount() const { return static_cast<int>(m_texts.size()); }
    CV4VekText* GetText(int i) const;
    CV4VekText* FindText(unsigned subCode, int n) const;
    int GetProcessCount() const { return static_cast<int>(m_processes.size()); }
    CV4VekProcess* GetProcess(int i) const;
    CV4VekProcess* FindProcess(unsigned subCode, int n) const;
    int GetArchiveCount() const { return static_cast<int>(m_archives.size()); }
    CV4VekArchive* GetArchive(int i) const;
    CV4VekArchive* FindArchive(unsigned subCode, int n) const;
    int GetUserCount() const { return static_cast<int>(m_users.size()); }
    CV4VekUser* GetUser(int i) const;
    CV4VekUser* FindUser(unsigned subCode, int n) const;
    int GetUserTextCount() const { return static_cast<int>(m_userTexts.size()); }
    CV4VekUserText* GetUserText(int i) const;
    CV4VekUserText* FindUserText(unsigned subCode, int n) const;

    CString GetRunTitle() const;
    CString GetProcessName() const;
    CString GetProductName() const;
    CString GetBuildingName() const;
    CString GetOperatorName() const;
    CString GetOverlayFileName() const;
    CString GetIdealCurveFileName() const;
    CString GetToleranceCurveFileName() const;
    // The picture file the notes name (user-text record 1); empty for none.
    CString GetNotesPictureFileName() const;
    // The picture that file holds (a regular file only); the caller owns it,
    // null on any failure.
    HDIB LoadNotesBitmap() const;

    // Run values derived from the records.
    void GetBoardSize(CMillimeters& length, CMillimeters& width) const;
    int GetBoardOrientation() const;
    int GetXYInfoFlag() const;
    void GetProbePosition(CMillimeters& x, CMillimeters& y, int probe) const;
    double GetProbeOffset(int probe) const;
    CMilliseconds GetProbeTimeOffset(int probe) const;
    // mm per ms; 0 when nothing tells it.
    double GetLineSpeed() const;
    CMillimeters GetOvenLength() const;
    CMilliseconds GetOvenEntryTime() const;
    CMilliseconds GetOvenExitTime() const;
    CMilliseconds GetCycleTime() const;
    int GetOvenStartMethod() const;
    // 1 for device type 1, else the start mode of the third global record.
    int GetStartMode() const;
    bool FindSteadyRise(int allowance, int window, long long& index) const;
    long long FindFirstSampleAbove(int probe, double threshold) const;
    // Start and end in ms from the oven entry, upper and lower value.
    bool GetZoom(CMilliseconds& start, CMilliseconds& end, double& lower, double& upper) const;
    bool GetCureSchedule(double temperatures[5], CMilliseconds times[3]) const;
    int GetScribeLevelCount() const;
    double GetScribeLevel(int i) const;

    int GetZoneCount() const;
    CMillimeters GetZoneLength(int zone) const;
    CMillimeters GetZoneStart(int zone) const;
    CDegreesC GetZoneSetTemperature1(int zone) const;
    CDegreesC GetZoneSetTemperature2(int zone) const;
    CString GetZoneName(int zone) const;
    // The zone table of the pass, built from the other zone records when
    // the file has none; null when nothing describes the zones.
    CV4VekProcess* BuildZoneData();

    int GetMemoCount() const;
    void GetMemoPoint(int memo, CMilliseconds& time, double& value) const;
    void GetMemoPosition(int memo, CMilliseconds& time, double& value) const;
    CString GetMemoText(int memo) const;
    long GetMemoColour(int memo) const;
    long GetMemoLongValue(int memo) const;
    unsigned GetMemoShortValue(int memo) const;

    int GetFeatureCount() const;
    CMillimeters GetFeaturePosition(int i) const;
    int GetFeatureId(int i) const;
    int GetFeatureKind(int i) const;
    CMilliseconds GetFeatureTime(int i) const;

    // CustomUnits record (1, 4, 0, false and empty without it).
    long GetUnitsLongValue() const;
    unsigned GetUnitsFirstWord() const;
    unsigned GetUnitsSecondWord() const;
    bool HasUnitsFlag() const;
    CString GetUnitsName() const;
    // RTInfo record: its value (0 without it) and its "X" mark.
    unsigned GetRTInfoValue() const;
    bool IsRTInfoMarked() const;

    CString GetNotes() const;
    CString GetLoggerName() const;
    CString GetRangeCode() const;

private:
    void RenumberProbes();
    int RereadWithData(CV4VekRecord* pRecord, CFile& file);
    CString CurveFileName(int kind) const;
    CDegreesC ZoneTemperature(int zone, int which) const;
    int ProcessValueList(unsigned subCode, int j) const;
    CMilliseconds TimeFromPosition(double mm) const;

    std::unique_ptr<CV4VekGlobal> m_pGlobal0;
    std::unique_ptr<CV4VekGlobal1> m_pGlobal1;
    std::unique_ptr<CV4VekGlobal2> m_pGlobal2;
    std::vector<std::unique_ptr<CV4VekProbe>> m_probes;
    std::vector<std::unique_ptr<CV4VekText>> m_texts;
    std::vector<std::unique_ptr<CV4VekProcess>> m_processes;
    std::vector<std::unique_ptr<CV4VekArchive>> m_archives;
    std::vector<std::unique_ptr<CV4VekUser>> m_users;
    std::vector<std::unique_ptr<CV4VekUserText>> m_userTexts;
    int m_nSummary = 0;
    int m_nPass = 0;
    CString m_strPath;
};
