// The operator-mode results page of the options sheet: which analyses
// operator mode shows, among those the user's customisation shows. At
// least one stays chosen.
#pragma once

#include "kalvix/options/ui/options_page.h"

class CGXGrid;

class CGlobalOptionsOperatorModeResults : public COptionsPage
{
    Q_OBJECT

public:
    enum { IDD = 3157, IDC_GRID = 4942 };
    static constexpr UINT IDS_NO_ANALYSES = 39182;
    static constexpr UINT IDS_RESULTS_LAYOUT = 39183;

    CGlobalOptionsOperatorModeResults();
    ~CGlobalOptionsOperatorModeResults() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // A check box of the row was clicked: the last chosen one stays chosen.
    void OnCheckBoxClicked(int row);
    CGXGrid* GetGrid() const { return m_pGrid; }

protected:
    void EnableControls(bool editable) override;

private:
    bool IsRowChecked(int row) const;

    CGXGrid* m_pGrid = nullptr;
    int m_nRows = 0;
};
