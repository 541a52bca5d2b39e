// CProbeListDlg: the small modal dialog in which the user picks probes by
// toggling one button per probe, each showing the probe's number in its
// trace colour. The caller hands it a selection array (entry i is 1 when
// probe button i is selected) and reads the array back after OK. A button
// that is up is selected, one latched down is not.
#pragma once

#include "platform/afx/collections.h"
#include "platform/ui/dialog.h"

#include <vector>

class CButtonBank;
class CHelpUtility;
class CProbeColors;
class CProduct;
class CVekfile;

class CProbeListDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 24084 };
    // The rule for the first three probes of every run.
    enum EFirstProbesRule { kOnlyFirstThree = 0, kNotFirstThree = 1, kNoRule = 2 };

    CProbeListDlg(QWidget* parent, int rows, int buttonsPerRow, int probeCount, CProbeColors* colours,
                  CVekfile* run, CProduct* product, std::vector<int>* selection, int editable,
                  CHelpUtility* helpUtility, int minimumSelected, int latchMode);
    ~CProbeListDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnHelp();

    CButtonBank* GetButtonBank() const { return m_pButtonBank; }

    // Set by the caller between construction and DoModal.
    int m_nSelectableMeasurementType = 0;
    int m_bShowExtraGroup = 0;
    CString m_strCaption;
    int m_bTypeFilter = 0;
    int m_nFilterType = 0;
    int m_bUseProbeEnabledState = 1;
    int m_bResultFlagFilter = 0;
    int m_nResultFlagMask = 0;
    int m_bIncludeOverlays = 1;
    UINT m_nHelpId = IDD;
    int m_nFirstProbesRule = kNoRule;

protected:
    void LayOut();

    CButtonBank* m_pButtonBank = nullptr;   // a child of the dialog
    CProbeColors* m_pProbeColours;
    CVekfile* m_pVekfile;
    CProduct* m_pProduct;
    std::vector<int>* m_pSelection;
    int m_nProbeCount;
    int m_nRows;
    int m_nButtonsPerRow;
    int m_bEditable;
    CHelpUtility* m_pHelpUtility;
    int m_nMinimumSelected;
    int m_nLatchMode;
};

// The bank's shape for count probes: 12 buttons a row, or 24 above 96
// probes, and count / per-row + 1 rows.
void GetProbeButtonLayout(int count, int& rows, int& perRow);
// The trace colour of global probe index over the run (and its multi-logger
// overlays when asked); the palette colour of the index itself without a
// run or when the probe is not found; black without colours.
COLORREF GetProbeButtonColour(int globalIndex, const CVekfile* run, const CProbeColors* colours,
                              BOOL includeOverlays);
