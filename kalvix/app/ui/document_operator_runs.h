#pragma once
// The document's side of the operator wizards: a downloaded run given its
// process file, analyses and oven start and recalculated, its report
// printed, and the user's customisation.

#include "kalvix/workflows/ui/operator_run_services.h"

#include <functional>

class CCustomizeableFeatures;
class CKalvixDoc;

class CDocumentOperatorRuns : public IOperatorRunServices
{
public:
    // The document and the customisation are asked for each time.
    CDocumentOperatorRuns(std::function<CKalvixDoc*()> document, std::function<CCustomizeableFeatures*()> features)
        : m_document(std::move(document)), m_features(std::move(features))
    {}

    int PrepareOperatorRun(CVekfile* run, const CString& processFilePath, const CProcessFile* choice) override;
    int PrepareOperatorModeRun(CVekfile* run, const CString& processFilePath, const CProcessFile* choice) override;
    int PrintOperatorRun(CVekfile* run, const CString& pdfPath, QWidget* parent) override;
    bool IsFeatureShown(int feature) const override;
    bool IsAnalysisShown(int kind, int category, int type) const override;
    int RecalculateOperatorRun(CVekfile* run, const SRunRecalculation& how) override;
    int UseSurveyResultsSet(CVekfile* run) override;

private:
    int Prepare(CVekfile* run, const CString& processFilePath, const CProcessFile* choice, bool operatorMode);

    std::function<CKalvixDoc*()> m_document;
    std::function<CCustomizeableFeatures*()> m_features;
};
