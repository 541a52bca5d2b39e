// The Customise sheet: a page of features and a page of analyses, each a
// check-box grid over copies of the user's entries; after OK the copies hold
// the marks of both pages.
#pragma once

#include "kalvix/controls/ui/resizing_property_sheet.h"
#include "platform/ui/property_sheet.h"

#include <vector>

class CCustomizeableFeature;
class CCustomizeableFeatures;
class CCustomizeableFeaturesGrid;

class CCustomizePageDlg : public CPropertyPage
{
    Q_OBJECT

public:
    CCustomizePageDlg(UINT templateId, UINT captionId, std::vector<CCustomizeableFeature>* list, bool analyses);
    ~CCustomizePageDlg() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    CCustomizeableFeaturesGrid* GetGrid() const { return m_grid; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::vector<CCustomizeableFeature>* m_list = nullptr;
    bool m_analyses = false;
    CCustomizeableFeaturesGrid* m_grid = nullptr;
};

class CCustomizeGeneralPropertyPageDlg : public CCustomizePageDlg
{
    Q_OBJECT

public:
    enum { IDD = 3376, IDC_PLACEHOLDER = 5318, IDS_CAPTION = 41340 };
    explicit CCustomizeGeneralPropertyPageDlg(std::vector<CCustomizeableFeature>* list)
        : CCustomizePageDlg(IDD, IDS_CAPTION, list, false)
    {
    }
};

class CCustomizeAnalysesPropertyPageDlg : public CCustomizePageDlg
{
    Q_OBJECT

public:
    enum { IDD = 3377, IDC_PLACEHOLDER = 5317, IDS_CAPTION = 41341 };
    explicit CCustomizeAnalysesPropertyPageDlg(std::vector<CCustomizeableFeature>* list)
        : CCustomizePageDlg(IDD, IDS_CAPTION, list, true)
    {
    }
};

class CCustomizePropertySheet : public CResizingPropertySheet
{
    Q_OBJECT

public:
    static constexpr UINT kCaption = 1635;
    explicit CCustomizePropertySheet(QWidget* parent = nullptr, UINT selectPage = 0);
    // The sheet has no Apply button.
    BOOL OnInitDialog() override;
    // The help topic of the page in front (its template's).
    void OnHelp();
};

// The Customise command's window: the sheet over copies of the entries of
// features; after OK the copies' shown flags go back into features.
int RunCustomizeSheet(CCustomizeableFeatures& features, QWidget* parent);
