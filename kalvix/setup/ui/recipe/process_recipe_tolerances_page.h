// The tolerances page of the process sheet: up to four tolerance curves of
// the recipe with their shown flags, listed in a grid (shown, name, file),
// added from files or removed from the end, and the choice of one curve by
// number. Curves are made or edited with the tolerance-curve wizard. The
// page works on copies that the saving exchange writes back
// when something changed.
#pragma once

#include "platform/ui/property_sheet.h"

#include <array>
#include <memory>

class CGTolerancePreview;
class CGXGrid;
class CPSheetProcess;
class CRecipe;
class CToleranceCurve;
class QGridLayout;

class CPPageProcessRecipeTolerancesDlg : public CPropertyPage
{
    Q_OBJECT

public:
    enum {
        IDD = 1861,
        IDD_KILN = 3077,
        IDC_CURVE_GRID = 2077,
        IDC_ADD_CURVE = 2119,
        IDC_NEW_CURVE = 1635,
        IDC_REMOVE_CURVE = 2120,
        IDC_CURVE_CHOICE = 1809,
        IDC_CURVE_NUMBER = 1781,
        IDC_CURVE_LABEL0 = 2121,
        IDC_PREVIEW0 = 2115,
        IDC_EDIT_CURVE0 = 2073,
        IDC_EDIT_CURVE1 = 2114,
        IDC_EDIT_CURVE2 = 2113,
        IDC_EDIT_CURVE3 = 1759,
        IDC_NOT_EDITABLE = 2690,
    };
    static constexpr int kSlots = 4;
    static constexpr int kShownColumn = 1;
    static constexpr int kNameColumn = 2;
    static constexpr int kFileColumn = 3;

    CPPageProcessRecipeTolerancesDlg(CPSheetProcess* sheet, BOOL recipePassword, UINT templateId = IDD);
    ~CPPageProcessRecipeTolerancesDlg() override;

    CToleranceCurve* GetCurve(int slot) const;
    void SetCurve(int slot, CToleranceCurve* curve);
    int IsCurveSelected(int slot) const;
    void SetCurveSelected(int slot, int selected);
    void DeleteCurves();
    void LoadCurvesFromRecipe();
    void StoreCurvesIntoRecipe();

    bool IsEditable() const { return m_bEditable; }
    bool IsEmpty() const { return m_bEmpty; }
    int RowCount() const;
    CGXGrid* Grid() const { return m_pGrid.get(); }
    // The preview of a slot (null until first shown).
    CGTolerancePreview* GetPreview(int slot) const;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;

    void OnAddCurve();
    // A curve made with the tolerance-curve wizard in a new row (on a copy
    // of the current run, with this sheet's process file).
    void OnNewCurve();
    // The curve of a slot edited with the tolerance-curve wizard.
    void EditCurve(int slot);
    void OnRemoveCurve();
    void OnCurveChoiceToggle();
    // A click on a cell of the grid; 0 when nothing was done.
    int OnCurveGridClick(int row, int column);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CRecipe* Recipe() const;
    bool MarksSet() const { return m_bNoSaveAs || m_bConveyorOnly; }
    void ShowPlaceholder();
    void AddCurveRow();
    // The last row ready for a new curve (the placeholder row, a new row,
    // or a row prepared before and still empty), the sheet marked changed;
    // false when the button is off or no row is free.
    bool PrepareNewCurveRow(int buttonId);
    void ShowCurveRow(int slot, int row);
    // The slot's preview chart, its name and its edit button, or none.
    void ShowTolerancePreview(int slot, bool show);
    void UpdateCurveButtons();
    void FillCurveNumberCombo(int count);
    int BrowseCurve(int row);

    CPSheetProcess* m_pSheet;
    BOOL m_bRecipePassword;
    bool m_bReadOnly = false;
    std::array<std::unique_ptr<CToleranceCurve>, kSlots> m_apCurves;
    std::array<int, kSlots> m_anSelected{};
    bool m_bChanged = false;
    bool m_bEmpty = true;
    bool m_bEditable = true;
    bool m_bNoSaveAs = false;
    bool m_bConveyorOnly = false;
    std::unique_ptr<CGXGrid> m_pGrid;
    std::array<CGTolerancePreview*, kSlots> m_apPreviews{};
    QGridLayout* m_previewLayout = nullptr;
};
