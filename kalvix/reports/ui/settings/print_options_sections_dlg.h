#pragma once
// The sections page of the print settings: the report type, the report
// items that type offers, the sort order, the results sets of the run that
// are printed, loading a report template and its password.

#include "platform/afx/afxstring.h"
#include "platform/ui/property_sheet.h"

#include <functional>
#include <memory>
#include <vector>

class CGXGrid;
class CGlobalOptions;
class CPrintOptions;
class CVekfile;

class CPrintOptionsSectionsDlg : public CPropertyPage
{
    Q_OBJECT
public:
    static constexpr UINT kTemplate = 945;
    // Report-type buttons.
    static constexpr int kStandardRadio = 2920;
    static constexpr int kGraphRadio = 2921;
    static constexpr int kViewDataRadio = 1700;
    static constexpr int kResultsRadio = 1907;
    static constexpr int kAuditTrailRadio = 2185;
    static constexpr int kBakeChartRadio = 2184;
    static constexpr int kF0Radio = 4720;
    static constexpr int kSortTogetherRadio = 2940;
    static constexpr int kSortByRunRadio = 2941;
    static constexpr int kItemsGrid = 5401;
    static constexpr int kResultsSetsGrid = 4718;
    static constexpr int kNoRunText = 2946;
    static constexpr int kNotesButton = 98;
    // The bake chart report's picture: choose and clear.
    static constexpr int kChoosePictureButton = 2181;
    static constexpr int kClearPictureButton = 97;
    static constexpr int kPrintButton = 3562;
    static constexpr int kLoadTemplateButton = 10004;
    static constexpr int kPasswordButton = 10005;
    static constexpr int kTemplateName = 10006;
    static constexpr int kPasswordText = 10007;
    // The item code of the graph-only row of the bake chart report.
    static constexpr unsigned kGraphOnlyCode = 10;
    // The reflow survey report's item: the thermocouples' usage totals.
    static constexpr unsigned kSurveyUsageTotalsCode = 0x400000;

    // What the page asks the user through other windows: a template file
    // (empty: cancelled), a new password (false: cancelled; empty: none)
    // and the template's password, accepted when the check passes (false:
    // cancelled).
    using PasswordCheck = std::function<bool(const CString&)>;
    struct SPrompts
    {
        std::function<CString()> chooseTemplate{};
        std::function<bool(bool hasPassword, CString& password)> newPassword{};
        std::function<bool(const PasswordCheck& check)> enterPassword{};
        // A picture file (empty: cancelled).
        std::function<CString()> choosePicture{};
        // What the installation's customisation shows: an analysis (set
        // kind, category, type) and a feature; empty: everything.
        std::function<bool(int kind, int category, unsigned type)> analysisShown{};
        std::function<bool(int feature)> featureShown{};
    };

    // The settings and the run are the sheet's; the options give the
    // product family and the reports folder.
    CPrintOptionsSectionsDlg(CPrintOptions* settings, CVekfile* run, CGlobalOptions* options);
    ~CPrintOptionsSectionsDlg() override;

    void SetPrompts(SPrompts prompts) { m_prompts = std::move(prompts); }
    // Set by the Print button: the sheet closes and the report prints.
    void SetPrintRequest(std::function<void()> print) { m_print = std::move(print); }

    BOOL OnInitDialog() override;

    // The report-type buttons and the grids' check boxes.
    void OnReportType();
    void OnItemChecked(int row);
    void OnLoadTemplate();
    void OnPassword();
    // Which set-up notes the report prints, in the set-up notes dialog.
    void OnNotes();
    void OnPrint();
    // The bake chart report's picture ("CompanyLogo").
    void OnChoosePicture();
    void OnClearPicture();
    // The printer information dialog (a double click with Shift held just
    // left of the Print button opens it).
    void OnPrinterInformation();

    // The items of the type shown, by row from 0, and the results-set rows.
    const std::vector<unsigned>& GetItemCodes() const { return m_codes; }
    CGXGrid* GetItemsGrid() const { return m_itemsGrid.get(); }
    CGXGrid* GetResultsSetsGrid() const { return m_setsGrid.get(); }
    bool IsUnlocked() const { return m_unlocked; }
    bool IsBakeChartAvailable() const { return m_bakeChart; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct SItemRow
    {
        unsigned code;
        CString caption;
    };
    std::vector<SItemRow> ItemsOfType(int button) const;
    int CheckedTypeButton() const;
    void RefreshItems(bool rebuild);
    void StoreItems(bool saving);
    void FillResultsSets();
    void FitItemsGrid();
    void GrowSheetToFit();
    void StoreResultsSets();
    void RefreshLock();
    void RefreshPictureButtons(int button);
    // Which reports and items the family and the customisation offer.
    void ReadAvailability();
    bool IsAnalysisShown(unsigned type) const;
    bool IsFeatureShown(int feature) const;
    bool ListsResultsSet(int index, int& analysisType) const;

    CPrintOptions* m_settings;
    CVekfile* m_run;
    CGlobalOptions* m_options;
    SPrompts m_prompts;
    std::function<void()> m_print;
    std::unique_ptr<CGXGrid> m_itemsGrid;
    std::unique_ptr<CGXGrid> m_setsGrid;
    std::vector<unsigned> m_codes;
    std::vector<int> m_setRows;  // results-set index of each row
    bool m_unlocked = true;
    bool m_bakeChart = false;
    // The reflow family's survey report stands on the bake chart's button.
    bool m_reflowSurvey = false;
    bool m_f0 = false;
    bool m_f0Report = true;      // the F0 report's feature is shown
    bool m_bakeChartItem = true; // the bake chart data item's feature is shown
    bool m_pu = false;   // F0 values titled as PU
    int m_family = 0;
    int m_itemsWidth = 0;  // widest items column of this page so far
};
