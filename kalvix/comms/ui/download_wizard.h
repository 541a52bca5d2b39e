// CDownloadWizard2: shown after a run was downloaded: whether to save it
// (and under which name, in the run-file folder) and whether to print it.
#pragma once

#include "kalvix/wizard/ui/wizard.h"

#include <functional>

class CVekfile;

inline constexpr UINT IDD_DOWNLOAD_WIZARD = 309;
inline constexpr UINT kDownloadWizardPrefixString = 1114;

class CDownloadWizard2 : public CWizard
{
    Q_OBJECT

public:
    CDownloadWizard2(QWidget* parent, CVekfile* run);

    int CreatePages() override;
    int DefineSequence() override;
    CVekfile* GetVekfile() const { return m_pRun; }
    // The run-file folder the save page starts in, with its separator.
    CString GetSaveFolder() const;

    // Set by the save page when the run was saved.
    int m_bSaved = 0;
    // The document's last step on the run before the save page writes it.
    std::function<void(CVekfile*)> m_prepareForSave;

private:
    CVekfile* m_pRun;
};

// The print page's action: the run report becomes the pending print kind
// and the direct print command is posted to the main window, which prints
// the current run once the wizard has closed.
void PrintCurrentVekfileDirect();
