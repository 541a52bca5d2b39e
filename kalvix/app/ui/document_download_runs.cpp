/*
 * Passes the run-file requests of the download pages on to the current document, which it asks for
 * anew at each call, so without a document the two that return a run give null and the others do
 * nothing.
 */
#include "kalvix/app/ui/document_download_runs.h"

#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/foundation/view_hints.h"

CVekfile* CDocumentDownloadRuns::CreateDownloadRun(int multiRun)
{
    return Document() != nullptr ? Document()->CreateDownloadVekfile(multiRun) : nullptr;
}

CVekfile* CDocumentDownloadRuns::GetCurrentRun()
{
    return Document() != nullptr ? Document()->GetVekfile(0, -1) : nullptr;
}

void CDocumentDownloadRuns::BeginLoggerDownload(int loggerNumber)
{
    // Negative numbers become 0 before the cast; -1 would otherwise turn into 65535 in a WORD.
    if (CKalvixDoc* document = Document())
        document->SetDownloadLogger(static_cast<WORD>(loggerNumber > 0 ? loggerNumber : 0));
}

void CDocumentDownloadRuns::AddDefaultAnalyses(CVekfile* run)
{
    if (CKalvixDoc* document = Document(); document != nullptr && run != nullptr)
        document->AddDefaultAnalyses(run);
}

void CDocumentDownloadRuns::RecalculateMergedRun(CVekfile* run)
{
    CKalvixDoc* document = Document();
    if (document == nullptr || run == nullptr)
        return;
    document->RecalculateNewRun(run);
    // Sent after the recalculation, so that the views redraw from the new results.
    CHintFlag flag{kHintFlagNewResults};
    document->UpdateAllViews(kHintRedraw, &flag);
}

void CDocumentDownloadRuns::ShowRunRead(CVekfile* run)
{
    if (CKalvixDoc* document = Document())
        document->ShowRunRead(run);
}
