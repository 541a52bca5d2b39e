#pragma once
// What the operator wizards' tests put in place of the document and of the
// message boxes: run services that record what the wizards ask of them
// (and, when asked, take the process file handed over), and a message-box
// answer that keeps the texts shown.

#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "platform/ui/message_box.h"

#include <string>
#include <vector>

class CFakeOperatorRuns : public IOperatorRunServices
{
public:
    CFakeOperatorRuns() : m_previous(GetOperatorRunServices()) { SetOperatorRunServices(this); }
    ~CFakeOperatorRuns() override { SetOperatorRunServices(m_previous); }
    CFakeOperatorRuns(const CFakeOperatorRuns&) = delete;
    CFakeOperatorRuns& operator=(const CFakeOperatorRuns&) = delete;

    int PrepareOperatorRun(CVekfile* run, const CString& path, const CProcessFile* choice) override
    {
        prepared.push_back(run);
        processFiles.push_back(path);
        if (adoptChoice && choice != nullptr) {
            run->SetProcessFile(new CProcessFile(*choice));
            run->SetProcessFileOwned(true);
        }
        return 1;
    }
    int PrintOperatorRun(CVekfile* run, const CString& pdfPath, QWidget*) override
    {
        printed.push_back(run);
        pdfPaths.push_back(pdfPath);
        return 1;
    }
    bool IsFeatureShown(int) const override { return true; }
    bool IsAnalysisShown(int, int, int) const override { return true; }
    int RecalculateOperatorRun(CVekfile*, const SRunRecalculation&) override { return ++recalculations; }
    int UseSurveyResultsSet(CVekfile* run) override
    {
        surveySets.push_back(run);
        return 1;
    }

    // The run takes a copy of the process file it is handed.
    bool adoptChoice = false;
    std::vector<CVekfile*> prepared;
    std::vector<CString> processFiles;
    std::vector<CVekfile*> printed;
    std::vector<CString> pdfPaths;
    int recalculations = 0;
    std::vector<CVekfile*> surveySets;

private:
    IOperatorRunServices* m_previous;
};

// Answers every message box, remembering its text.
struct SOperatorBoxes
{
    int answer = IDOK;
    std::vector<std::string> texts;
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& box) {
        texts.push_back(box.text);
        return answer;
    }};
};
