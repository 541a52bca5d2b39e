#pragma once
// What the operator wizards ask of the document and the application around
// them: setting a downloaded run up with its process file and analyses,
// printing its report, and the user's customisation. The application
// installs its implementation at start-up; a test installs its own.

#include "platform/afx/afxstring.h"

class CProcessFile;
class CVekfile;
class QWidget;
struct SRunRecalculation;

class IOperatorRunServices
{
public:
    virtual ~IOperatorRunServices() = default;
    // Gives the run its process file (loaded from the path when one is
    // given, else a copy of the choice when there is one, else the
    // defaults), its default analyses and the recipe's oven start, and
    // recalculates it; 1 when done.
    virtual int PrepareOperatorRun(CVekfile* run, const CString& processFilePath, const CProcessFile* choice) = 0;
    // The same for the oven and food families' operator mode, whose results
    // are those of the whole run: the recipe's analyses calculate over the
    // whole run, the probes the options switch off after a download are
    // off, and the run takes the program's custom axis units.
    virtual int PrepareOperatorModeRun(CVekfile* run, const CString& processFilePath, const CProcessFile* choice)
    {
        return PrepareOperatorRun(run, processFilePath, choice);
    }
    // Prints the run's report; to the PDF file when a path is given. 1 when
    // something was printed or written.
    virtual int PrintOperatorRun(CVekfile* run, const CString& pdfPath, QWidget* parent) = 0;
    // Whether the user's customisation shows a feature (by its id) and an
    // analysis (kind, category, type).
    virtual bool IsFeatureShown(int feature) const = 0;
    virtual bool IsAnalysisShown(int kind, int category, int type) const = 0;
    // Applies the document's settings to the run again and recalculates it
    // (after its oven start moved); 1 when done.
    virtual int RecalculateOperatorRun(CVekfile* /*run*/, const SRunRecalculation& /*how*/) { return 0; }
    // A reflow survey run judged by the document's reflow survey analysis
    // alone: the run's results sets give way to a copy of the document's set
    // of that analysis, attached to the run. 0, changing nothing, when the
    // document has no such set.
    virtual int UseSurveyResultsSet(CVekfile* /*run*/) { return 0; }
    // The installation's product name as the start-up screens show it;
    // empty when the program has none to give.
    virtual CString GetProductDisplayName() const { return CString(); }
};

// Null removes them; the caller keeps ownership.
void SetOperatorRunServices(IOperatorRunServices* services);
IOperatorRunServices* GetOperatorRunServices();
