// Per-zone band widths of an oven: for each zone the lower and upper width
// of an inner and an outer band (temperature differences), edited in the
// opener's arrays while the user types. Apply tells the owner to draw its
// preview again; the opener puts its own copies back on anything but OK.
#pragma once

#include "platform/ui/dialog.h"

#include <vector>

class CGXGrid;
class COven;

class CAdvancedTolerancesDlg : public CDialog
{
    Q_OBJECT

public:
    enum { IDD = 5231, IDC_GRID = 5137, IDC_NOTE = 5448, IDC_APPLY = 3, IDC_HELP_BUTTON = 9 };
    enum { kColumnInnerMinus = 2, kColumnInnerPlus = 3, kColumnOuterMinus = 4, kColumnOuterPlus = 5,
           kFirstZoneRow = 2, kMaximumShownRows = 10 };

    explicit CAdvancedTolerancesDlg(QWidget* parent = nullptr);
    ~CAdvancedTolerancesDlg() override;

    QObject* m_pOwner = nullptr;   // the parent when none
    COven* m_pOven = nullptr;
    int m_bOneBand = 0;
    std::vector<double>* m_pInnerMinus = nullptr;
    std::vector<double>* m_pInnerPlus = nullptr;
    std::vector<double>* m_pOuterMinus = nullptr;
    std::vector<double>* m_pOuterPlus = nullptr;
    int m_bCentred = 0;
    int m_bShowApply = 1;
    UINT m_nHelpTopic = IDD;
    int m_bAlternativeTexts = 0;

    CGXGrid* GetGrid() const { return m_pGrid; }
    // A typed cell: the value (user's unit) goes into its array, and an
    // inner width above its outer raises the outer to 1 degree above it; an
    // outer below its inner lowers the inner to 1 degree below (never below
    // 0; in the two-band layout only). Rows of zones the arrays do not hold
    // are ignored; a width below 0 or above the product's maximum
    // temperature is refused (the cell shows the kept width again).
    void OnCellChanged(int row, int column);
    void OnApply();
    // Whether a zone row is one the arrays hold (and so may be edited).
    bool IsZoneEditable(int zone) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowValue(int row, int column, double celsius);
    // Centred on the parent, or with its lower right corner just inside the
    // main window's.
    void Place();
    std::vector<double>* ArrayOfColumn(int column) const;

    CGXGrid* m_pGrid = nullptr;
    int m_bFilling = 0;
};
