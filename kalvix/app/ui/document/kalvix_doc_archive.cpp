// The document as the archive of live runs sees it: its live recordings,
// whether it can be archived now, and the fresh run taking a recording's
// place.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/app/ui/document/kalvix_doc_live_loggers.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/dialogs/run_file_names.h"
#include "kalvix/dialogs/ui/runfile/archive_manager.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"

#include <QApplication>

namespace kalvix_doc_archive {
constexpr UINT kDefaultArchivePrefixString = 2583;
} // namespace kalvix_doc_archive

namespace {

class CKalvixDocArchive : public IArchiveDocument
{
public:
    explicit CKalvixDocArchive(CKalvixDoc& document) : m_document(document) {}

    bool IsReadyForArchive() const override { return m_document.IsRealTimeModeActive(); }
    bool IsUniformitySurveyRunning() const override { return m_document.IsUniformitySurveyRunning(); }
    // A modal dialog of the program (or another window) has the focus.
    bool IsForeignWindowInFront() const override { return QApplication::activeModalWidget() != nullptr; }
    void CloseEditingStates() override { m_document.CloseEditTools(); }
    int GetLiveRecordingCount() const override { return m_document.GetLiveRecordingCount(); }
    int GetLiveRecordingRunIndex(int recording) const override
    {
        return m_document.GetLiveRecordingRunIndex(recording);
    }
    CVekfile* GetRun(int runIndex) const override { return m_document.GetVekfile(runIndex, 0); }
    // Several loggers recorded at once: each archive is named by its logger.
    bool IsMultipleLoggerMode() const override
    {
        if (m_document.GetLiveRecordingCount() > 1)
            return true;
        const CVekfile* run = m_document.GetLiveRun();
        return run != nullptr && run->IsMultiLoggerRun();
    }
    void FinishRecordedRun(CVekfile* run) override { m_document.FinishArchivedRun(run); }
    void PrepareLiveRun(CVekfile* run) override { m_document.PrepareArchiveLiveRun(run); }
    void ReplaceRun(int runIndex, CVekfile* fresh) override
    {
        CFileManager* entry = m_document.GetEntry(runIndex);
        if (entry == nullptr) {
            delete fresh;
            return;
        }
        CObject* old = entry->GetObject();
        entry->SetObject(fresh);
        entry->SetModified(true);
        m_document.OnLiveRunArchived(dynamic_cast<const CVekfile*>(old), fresh);
        delete old;
        // The run shown is a fresh one, its results made anew.
        if (runIndex == m_document.GetCurrentIndex()) {
            const CHintFlag flag(kHintFlagNewResults);
            m_document.UpdateAllViews(kHintRedraw, &flag);
        }
    }
    int SaveArchivedRun(CVekfile* run) override { return SaveVekfileVerified(run, 0, 1, 12, nullptr, 0); }
    // The manager enters the name in the options' list, which the File
    // menu reads each time it opens: nothing more to do here.
    void AddRecentFile(const CString&) override {}

private:
    CKalvixDoc& m_document;
};

} // namespace

void CKalvixDoc::OnLiveRunArchived(const CVekfile* old, CVekfile* fresh)
{
    for (auto& [run, check] : m_liveRunChecks)
        if (run == old) {
            // The closed run's alarms stay its own: the fresh run is watched
            // from its first reading, every probe armed again.
            check->RunClosed(old);
            run = fresh;
            if (fresh != nullptr)
                fresh->SetRunCheck(check.get());
        }
}

CString CKalvixDoc::GetSessionArchiveName() const
{
    if (m_options == nullptr || !m_options->GetSaveDataPeriodically() || IsUniformitySurveyRunning())
        return kalvix_doc_realtime::LiveRunTitle();
    CString prefix = m_options->GetArchiveFilenamePrefix();
    if (prefix.IsEmpty() && (!prefix.LoadString(kalvix_doc_archive::kDefaultArchivePrefixString) || prefix.IsEmpty()))
        prefix = "Run";
    return BuildTimestampedFileName(prefix);
}

CArchiveManager& CKalvixDoc::GetArchiveManager()
{
    if (!m_archiveManager) {
        m_archiveDocument = std::make_unique<CKalvixDocArchive>(*this);
        m_archiveManager = std::make_unique<CArchiveManager>(m_archiveDocument.get(), m_options);
    }
    return *m_archiveManager;
}
