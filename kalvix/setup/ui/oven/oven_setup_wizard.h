// The oven set-up wizard: the oven's type, its zones on a grid and a chart,
// its mimic pictures, comments and password, and the oven file it is saved
// in. The wizard owns the oven it edits (a new default oven when it is given
// none) and deletes it with itself; a caller that needs the result reads it
// through GetOven before the wizard goes. The save page writes the file.
#pragma once

#include "kalvix/wizard/ui/wizard.h"

#include <memory>

class COven;

class COvenSetupWizardDlg : public CWizard
{
    Q_OBJECT

public:
    enum { IDD = 309, kPageCapacity = 20 };
    // Page numbers in the order the wizard adds them.
    enum { kPasswordPage = 1, kInstructionsPage = 2, kZonesPage = 3, kMimicsPage = 4 };

    // oven null: a new oven. path: the oven's file (empty for a new file).
    // fixedType with fixedTypeCode: the instructions page offers that type
    // only (when its family offers it).
    COvenSetupWizardDlg(QWidget* parent, std::unique_ptr<COven> oven, const CString& path, int fixedType,
                        int fixedTypeCode);
    ~COvenSetupWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;

    COven* GetOven() const { return m_oven.get(); }
    // The oven folder, ending in a backslash.
    CString GetOvenFolder() const;
    CString GetOvenFileName() const { return m_strFileName; }
    int IsExistingOvenFile() const { return m_bExistingFile; }
    // Whether only the fixed oven type is offered, and which.
    int IsTypeFixed() const { return m_bFixedType; }
    int GetFixedTypeCode() const { return m_nFixedType; }
    // Whether the family shows the mimics page (oven, kiln, furnace, food).
    static bool FamilyHasMimics(int productFamily);

private:
    std::unique_ptr<COven> m_oven;
    int m_bExistingFile = 0;
    CString m_strFolder;
    CString m_strFileName;
    int m_bFixedType = 0;
    int m_nFixedType = 0;
    bool m_bMimics = false;
};

// Runs the wizard modally on a copy of the oven given (a new oven when none);
// on OK the oven given takes the result. IDOK or IDCANCEL. fixedType with
// fixedTypeCode offers that oven type only.
int RunOvenSetupWizard(COven* oven, const CString& path, QWidget* parent, int fixedType = 0, int fixedTypeCode = 11);
