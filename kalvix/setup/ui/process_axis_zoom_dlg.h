// The temperature axis a recipe's runs are drawn with: its minimum and
// maximum and, when given, the major and minor tick intervals. OK writes the
// recipe once every value has passed its check; Cancel leaves it alone.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

class CRecipe;
class CUnitsFormatter;
class QCheckBox;

class CProcessAxisZoomDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 5250,
        IDC_MINIMUM = 1556,
        IDC_MAXIMUM = 1726,
        IDC_TICKS_GIVEN = 1793,
        IDC_MAJOR = 2761,
        IDC_MINOR = 1719,
        IDC_MINIMUM_UNIT = 5485,
        IDC_MAXIMUM_UNIT = 5484,
        IDC_HELP_BUTTON = 1465,
    };
    // The smallest minor interval, °C.
    static constexpr double kMinimumMinorInterval = 0.1;

    // The recipe is not owned.
    CProcessAxisZoomDlg(QWidget* parent, CRecipe* recipe);

    // The interval edits follow the check box.
    void ApplyTicksCheck();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CRecipe* m_pRecipe;
    const CUnitsFormatter* m_formatter = nullptr;
    QCheckBox* m_ticks = nullptr;
};
