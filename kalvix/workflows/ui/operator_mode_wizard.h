#pragma once
// COperatorModeWizard: the whole operator mode of the oven and food
// families. It takes an operator from choosing his name through connecting
// and programming the logger, the download, the pass/fail verdict, the
// results, printing and saving to the next run. Its 24 pages are declared
// once; the operator-mode settings choose the order when it is first shown.
// A run the operator does not name is named and saved automatically, and a
// run started in the same minute as an earlier one is kept beside it.

#include "kalvix/comms/ui/comms_wizard.h"

#include <memory>

class CGlobalOptions;
class COperatorModeWizardOptions;
class CProcessFile;
class CUsersManager;
class COvenPassFailParameters;
struct SOperatorModeSequence;

inline constexpr UINT IDD_OPERATOR_MODE_WIZARD = 309;
inline constexpr int kOperatorModeWizardKind = 14;

class COperatorModeWizard : public CCommsWizard
{
    Q_OBJECT

public:
    // options and users null: the application's.
    COperatorModeWizard(QWidget* parent, CCommsManager* manager, CGlobalOptions* options = nullptr,
                        CUsersManager* users = nullptr);
    ~COperatorModeWizard() override;

    int CreatePages() override;
    int DefineSequence() override;
    // The page order of the settings and accounts in use.
    SOperatorModeSequence GetSequence() const;

    // The downloaded run made ready for the verdict: the operator's name,
    // its automatic name, its process file, analyses and recalculation.
    void FinishDownloadedRun();
    // Prints the downloaded run (to a PDF file when the settings ask).
    void PrintResults();
    // "DisablePrinting" and "AlwaysPrint" both on.
    bool IsAutoPrint() const;
    // Saves the downloaded run under its automatic name; 1 when saved.
    int SaveAutomatically(QWidget* parent);

    CGlobalOptions* GetOptions() const { return m_pOptions; }
    COperatorModeWizardOptions* GetOperatorOptions() const;
    CUsersManager* GetUsers() const { return m_pUsers; }
    // The PDF file a print of the run writes to.
    CString GetPdfFileName() const;

    int m_bSavePending = 0;
    int m_bTransducerPages = 0;
    CString m_strChosenProcessFile;
    std::unique_ptr<CProcessFile> m_pOvenProductRecipe;
    int m_bLoggerPassFail = 0;
    COvenPassFailParameters* m_pLoggerPassFailParameters = nullptr;

private:
    CString AutomaticRunPath(CVekfile* run, const CString& processFile) const;

    CGlobalOptions* m_pOptions;
    CUsersManager* m_pUsers;
    int m_bFinished = 0;
};
