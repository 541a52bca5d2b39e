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
    // The document, the customisation and the product name are asked for
    // each time.
    CDocumentOperatorRuns(std::function<CKalvixDoc*()> document, std::function<CCustomizeableFeatures*()> features,
                          std::function<CString()> productName = {})
        : m_document(std::move(document)), m_features(std::move(features)), m_productName(std::move(productName))
    {}

    int PrepareOperatorRun(CVekfile* run, const CString& processFilePath, const CProcessFile* choice) override;
    int PrepareOperatorModeRun(CVekfile* run, const CString& processFilePath, const CProcessFile* choice) override;
    int PrintOperatorRun(CVekfile* run, const CString& pdfPath, QWidget* parent) override;
    bool IsFeatureShown(int feature) const override;
    bool IsAnalysisShown(int kind, int category, int type) const override;
    int RecalculateOperatorRun(CVekfile* run, const SRunRecalculation& how) override;
    int UseSurveyResultsSet(CVekfile* run) override;
    CString GetProductDisplayName() const override { return m_productName ? m_productName() : CString(); }

private:
    int Prepare(CVekfile* run, const CString& processFilePath, const CProcessFile* choice, bool operatorMode);

    std::function<CKalvixDoc*()> m_document;
    std::function<CCustomizeableFeatures*()> m_features;
    std::function<CString()> m_productName;
};
