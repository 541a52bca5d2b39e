// Runs recorded live are saved at a set period ("SaveDataEvery") and
// started afresh, so a long recording becomes a series of run files. The
// document starts the manager with real-time mode and stops it after; the
// manager reaches the document's live recordings through IArchiveDocument.
#pragma once

#include "kalvix/dialogs/run_file_names.h"
#include "platform/afx/datetime.h"

#include <functional>

#include <memory>

class CGlobalOptions;
class CTimer;
class CVekfile;

// What the archive needs of the document that records live.
class IArchiveDocument
{
public:
    virtual ~IArchiveDocument() = default;
    // The document can be archived now: its main window and view exist,
    // real-time mode is on and no uniformity survey is measured.
    virtual bool IsReadyForArchive() const = 0;
    virtual bool IsUniformitySurveyRunning() const = 0;
    // A modal dialog or another program's window is in front.
    virtual bool IsForeignWindowInFront() const = 0;
    // Ends adjust modes and applies open editing windows.
    virtual void CloseEditingStates() = 0;
    virtual int GetLiveRecordingCount() const = 0;
    // The run index of a live recording; -1 when it has none.
    virtual int GetLiveRecordingRunIndex(int recording) const = 0;
    virtual CVekfile* GetRun(int runIndex) const = 0;
    virtual bool IsMultipleLoggerMode() const = 0;
    // Makes a live run a recorded one (user, corrections, checks,
    // recalculation) before it is saved.
    virtual void FinishRecordedRun(CVekfile* run) = 0;
    // Gives the new live run the document's analyses and zone calculation.
    virtual void PrepareLiveRun(CVekfile* run) = 0;
    // The new run takes the old one's place (the document owns it and
    // deletes the old one), marked modified, the views told.
    virtual void ReplaceRun(int runIndex, CVekfile* fresh) = 0;
    // Saves a run under its file name without asking; 1 when saved.
    virtual int SaveArchivedRun(CVekfile* run) = 0;
    virtual void AddRecentFile(const CString& path) = 0;
};

class CArchiveManager
{
public:
    CArchiveManager(IArchiveDocument* document, CGlobalOptions* options);
    ~CArchiveManager();
    CArchiveManager(const CArchiveManager&) = delete;
    CArchiveManager& operator=(const CArchiveManager&) = delete;

    void Start();
    void Stop();
    bool IsEnabled() const;
    bool IsRunning() const { return m_timer != nullptr; }
    CTimer* GetTimer() const { return m_timer.get(); }
    int GetTicksPerArchive() const { return m_schedule.ticksPerArchive; }
    int GetTickCount() const { return m_countdown ? m_countdown->GetTickCount() : 0; }
    // One tick: 1 when an archive was made.
    int OnTimer();
    // The archive of every live recording now.
    void ArchiveNow();
    // The clock the fresh runs start at (tests set it).
    void SetNow(std::function<COleDateTime()> now) { m_now = std::move(now); }

    // A copy of the live run set up to record afresh: set-up and probes
    // kept, no samples, oven start at 0, the start date the moment given.
    static std::unique_ptr<CVekfile> MakeFreshLiveRun(const CVekfile& live, const COleDateTime& start);
    // Every trace of the run emptied, keeping its last sample interval, and
    // the run started at the time given, its analyses to be calculated anew.
    static void RestartTraces(CVekfile& run, const COleDateTime& start);

private:
    IArchiveDocument* m_document;
    CGlobalOptions* m_options;
    std::unique_ptr<CTimer> m_timer;
    SArchiveSchedule m_schedule;
    std::unique_ptr<CArchiveCountdown> m_countdown;
    std::function<COleDateTime()> m_now;
};
