#pragma once
// The uniformity survey's set points page: the set points with their upper
// and lower tolerances in a grid, edited on a working copy that reaches the
// survey on Next, whether the tolerance counts towards the furnace class,
// and the survey's run correction flag.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>
#include <vector>

class CBitmap;
class CFurnaceClassSpecification;
class CFurnaceSurveyAnalysisParameters;
class CGXGrid;
class CTempUniformitySurveyWizardDlg;
struct GX_STYLECHANGE;

class CSpecifyTemperatureSetPointsDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDC_SET_POINT_GRID = 2202,
        IDC_CLASS_GRID = 2204,
        IDC_IMPORT_CLASS = 5067,
        IDC_LOAD_SET_POINTS = 5247,
        IDC_SAVE_SET_POINTS = 5060,
        IDC_ADD_SET_POINT = 2203,
        IDC_DELETE_SET_POINT = 2201,
        IDC_INCLUDE_TOLERANCE = 5573,
        IDC_RUN_CORRECTION = 1792,
        IDC_CORRECTION_PICTURE = 2126,
        IDC_CORRECTION_TEXT = 5660,
    };
    explicit CSpecifyTemperatureSetPointsDlg(CTempUniformitySurveyWizardDlg* wizard);
    ~CSpecifyTemperatureSetPointsDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    void OnAddSetPoint();
    void OnDeleteSetPoint();
    void OnCorrectionFlagClicked();
    // A stored upper tolerance (column 2) sets the row's lower one to its
    // negative.
    void OnSetPointCellChanged(int row, int column);
    // The include-tolerance box is offered while a class is checked.
    void OnFurnaceClassClicked();
    CGXGrid* GetSetPointGrid() const { return m_pGrid; }
    CGXGrid* GetClassGrid() const { return m_pClassGrid; }
    // Adds the class file to the list (checked), or checks it when it is
    // listed already; false when it does not load or has no name.
    bool ImportFurnaceClass(const CString& path);
    void OnImportFurnaceClass();
    int GetFurnaceClassCount() const { return static_cast<int>(m_classes.size()); }
    // The set points of a survey parameters file replace the page's when
    // the file holds any; false otherwise (nothing changes).
    bool LoadSetPoints(const CString& path);
    // Writes the page's set points as a survey parameters file.
    bool SaveSetPoints(const CString& path);
    // The save dialog's check: asks before an existing file is replaced.
    static bool ConfirmOverwrite(const CString& path);
    void OnLoadSetPoints();
    void OnSaveSetPoints();
    const CFurnaceSurveyAnalysisParameters* GetWorkingCopy() const { return m_pWorking.get(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillSetPointGrid();
    void FillSetPointRow(int row);
    bool ReadSetPointGrid();
    // The class files of the run-file folder, found once while the list is
    // empty; a placeholder row when there are none.
    void ExchangeFurnaceClasses(bool save);
    void FillClassGrid();
    // A class specification added as the grid's last row, ticked or not.
    void AppendClassRow(std::unique_ptr<CFurnaceClassSpecification> specification, bool checked);
    bool IsClassChecked(int row) const;
    double ReadNumber(int row, int column) const;
    double DisplayTemperature(double celsius) const;
    double DisplayDifference(double celsius) const;
    double StoredTemperature(double shown) const;
    double StoredDifference(double shown) const;

    CTempUniformitySurveyWizardDlg* m_pOwner;
    std::unique_ptr<CFurnaceSurveyAnalysisParameters> m_pWorking;
    CGXGrid* m_pGrid = nullptr;
    CGXGrid* m_pClassGrid = nullptr;
    std::vector<std::unique_ptr<CFurnaceClassSpecification>> m_classes;
    // The correction picture beside the measurement-correction box.
    std::unique_ptr<CBitmap> m_pCorrectionPicture;
    bool m_bPlaceholder = true;
    bool m_bFahrenheit = false;
    int m_nDecimals = 1;
};
