// Which set-up notes a printed report includes: those of the process file,
// the oven, the recipe and the product. OK writes the four choices into the
// print options given; Cancel leaves them as they were.
#pragma once

#include "platform/ui/dialog.h"

class CPrintOptions;

class CSetupNotesDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 3168,
        IDC_PROCESS_NOTES = 1792,
        IDC_OVEN_NOTES = 4971,
        IDC_RECIPE_NOTES = 1822,
        IDC_PRODUCT_NOTES = 4972,
    };
    static constexpr UINT IDS_OVEN_NOTES = 1830;

    // options: edited on OK (may be null: then nothing is written).
    CSetupNotesDlg(QWidget* parent, CPrintOptions* options);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CPrintOptions* m_options = nullptr;
};
