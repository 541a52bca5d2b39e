#pragma once
// The calibration offset wizard's page of one probe set: its name, type,
// identifier, date and note, and its set points as reference temperature,
// readings and offsets (typing a reading gives the offset and back). Each
// reading is checked against its reference; in the sequential flow the page
// walks through the probes one after another.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CCalibrationOffsetWizard;
class CGXGrid;
class CMeasurementCorrectionProbes;

class CCalibrationWizardSelectOffsets : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 972,
        IDC_NAME = 1722,
        IDC_TYPE_LABEL = 5127,
        IDC_TYPE = 1727,
        IDC_IDENTIFIER_LABEL = 5629,
        IDC_IDENTIFIER = 1731,
        IDC_DATE_LABEL = 5361,
        IDC_DATE = 1734,
        IDC_NOTE = 2034,
        IDC_SET_POINTS = 2035,
        IDC_ADD_ROW = 96,
        IDC_DELETE_ROW = 97,
        IDC_PRINT = 3562,
        IDC_NOTE_FRAME = 2985,
    };
    // Grid columns.
    enum { kColReference = 1, kColFirst = 2, kColSecond = 3, kColFirstOffset = 4, kColSecondOffset = 5 };
    // The first data row (rows 0 and 1 are headers).
    static constexpr int kFirstDataRow = 2;

    explicit CCalibrationWizardSelectOffsets(CCalibrationOffsetWizard* wizard);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int IsPageComplete(BOOL /*isCurrent*/) override { return 1; }
    int GetNextChoice() override;
    int CanGoBack() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    // A cell value was stored: the reading or offset beside it follows.
    void OnCellChanged(int row, int col);
    void OnAddRow();
    void OnDeleteRow();
    void OnPrint();
    // Shows the current set afresh (posted after the sequential flow moved
    // on or back).
    void ShowOffsets();

    CGXGrid* GetGrid() const { return m_grid; }
    // The set shown: the chosen set in edit mode, else the newest.
    CMeasurementCorrectionProbes* GetCurrentSet() const;
    // The value of a cell in degrees Celsius.
    double GetCellCelsius(int row, int col, bool difference) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCalibrationOffsetWizard* Wizard() const;
    bool IsSingleReading() const;
    void FillPage();
    void StorePage(CDataExchange* pDX);
    void AddRow(double reference, double first, double second);
    void SetCellCelsius(int row, int col, double celsius, bool difference);
    void FitGrid();
    void LayOutTextFields(bool sequential);
    void PostShowOffsets();

    CGXGrid* m_grid = nullptr;
    int m_decimalPlaces = 1;
    CString m_identifierLabelText;
};
