#pragma once
// The document's run files for the download pages that make their own: a
// new current run file, the logger of it the logger's events fill, its
// default analyses, and the recalculation after a set of loggers was merged.

#include "kalvix/comms/ui/download_run_services.h"

#include <functional>

class CKalvixDoc;

class CDocumentDownloadRuns : public IDownloadRunFiles
{
public:
    // The document is asked for each time (it comes after the manager).
    explicit CDocumentDownloadRuns(std::function<CKalvixDoc*()> document) : m_document(std::move(document)) {}

    CVekfile* CreateDownloadRun(int multiRun) override;
    CVekfile* GetCurrentRun() override;
    void BeginLoggerDownload(int loggerNumber) override;
    void AddDefaultAnalyses(CVekfile* run) override;
    void RecalculateMergedRun(CVekfile* run) override;
    void ShowRunRead(CVekfile* run) override;

private:
    CKalvixDoc* Document() const { return m_document ? m_document() : nullptr; }
    std::function<CKalvixDoc*()> m_document;
};
