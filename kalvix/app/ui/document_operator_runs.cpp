#include "kalvix/app/ui/document_operator_runs.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/print_runners.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/message_box.h"

int CDocumentOperatorRuns::PrepareOperatorRun(CVekfile* run, const CString& processFilePath,
                                              const CProcessFile* choice)
{
    CKalvixDoc* document = m_document ? m_document() : nullptr;
    if (document == nullptr || run == nullptr)
        return 0;
    // The document takes the copy of the choice; a path is loaded, else the
    // defaults are filled in.
    CProcessFile* copy = processFilePath.IsEmpty() && choice != nullptr ? new CProcessFile(*choice) : nullptr;
    if (!document->AssignProcessFile(copy, run, false, processFilePath, true, true, true))
        return 0;
    document->SetUpProcessFileDefaults(run);
    document->AddDefaultAnalyses(run);
    document->ApplyOvenStart(false, run, false);
    document->RecalculateVekfile(run, {.renewZooms = true, .calculateResults = true});
    return 1;
}

int CDocumentOperatorRuns::PrintOperatorRun(CVekfile* run, const CString& pdfPath, QWidget* parent)
{
    SPrintRequest request;
    request.run = run;
    request.entryPath = run != nullptr ? run->GetFilename() : CString();
    request.output = pdfPath.IsEmpty() ? SPrintRequest::Printer : SPrintRequest::Pdf;
    request.pdfPath = pdfPath;
    return RunPrintRequest(request, parent) == IDOK ? 1 : 0;
}

bool CDocumentOperatorRuns::IsFeatureShown(int feature) const
{
    CCustomizeableFeatures* features = m_features ? m_features() : nullptr;
    return features == nullptr || features->IsFeatureShown(feature) != 0;
}

bool CDocumentOperatorRuns::IsAnalysisShown(int kind, int category, int type) const
{
    CCustomizeableFeatures* features = m_features ? m_features() : nullptr;
    return features == nullptr || features->IsAnalysisShown(kind, category, static_cast<unsigned>(type)) != 0;
}

int CDocumentOperatorRuns::RecalculateOperatorRun(CVekfile* run, const SRunRecalculation& how)
{
    CKalvixDoc* document = m_document ? m_document() : nullptr;
    if (document == nullptr || run == nullptr)
        return 0;
    document->RecalculateVekfile(run, how);
    return 1;
}
