#pragma once
// What setting up a furnace survey report may change on its run, kept so
// that a cancelled set-up puts the run back as it was: the survey details,
// the product with its probe map, the probes' labels and the alignment it
// gave them, the notes and their
// pictures, the report title and the operator, logger and correction texts.

#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CDibBlock;
class CFurnaceSurveyVekfileDetails;
class CProduct;
class CVekfile;

class CFurnaceSurveyRunBackup
{
public:
    explicit CFurnaceSurveyRunBackup(const CVekfile& run);
    ~CFurnaceSurveyRunBackup();
    CFurnaceSurveyRunBackup(const CFurnaceSurveyRunBackup&) = delete;
    CFurnaceSurveyRunBackup& operator=(const CFurnaceSurveyRunBackup&) = delete;

    // Puts the kept values back on the run they were taken from.
    void Restore(CVekfile& run) const;

private:
    std::unique_ptr<CFurnaceSurveyVekfileDetails> m_details;
    std::unique_ptr<CProduct> m_product;
    std::vector<CString> m_probeLabels;
    std::vector<long long> m_alignmentOffsets;  // ms, in the order the alignment walks
    CString m_surveyNotes;
    CString m_notes;
    std::vector<CDibBlock*> m_pictures;  // owned copies
    CString m_reportTitle;
    CString m_operator;
    CString m_logger;
    CString m_correction;
};
