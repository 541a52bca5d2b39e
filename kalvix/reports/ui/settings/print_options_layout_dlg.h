#pragma once
// The layout page of the print settings: titles and footer, the first page
// number, view-data options, probe memos, the four margins (in centimetres,
// or inches for the users of inch units) and the report font scale.

#include "platform/ui/property_sheet.h"

class CPrintOptions;
class CUnitsFormatter;

class CPrintOptionsLayoutDlg : public CPropertyPage
{
    Q_OBJECT
public:
    // The page layouts: the run report's (with the first page number), the
    // brazing survey's and the furnace survey's.
    static constexpr UINT kRunReportTemplate = 943;
    static constexpr UINT kBrazingSurveyTemplate = 469;
    static constexpr UINT kFurnaceSurveyTemplate = 3052;

    // Control ids.
    static constexpr int kTitleEdit = 2922;
    static constexpr int kViewDataEdit = 2932;
    static constexpr int kHideBlankLinesCheck = 5541;
    static constexpr int kProbeMemosCheck = 1822;
    // The printed view-data table's title row.
    static constexpr int kViewDataTitleRowCheck = 5542;
    static constexpr int kFooterEdit = 2923;
    static constexpr int kFirstPageEdit = 1740;
    static constexpr int kMarginTopEdit = 1739;
    static constexpr int kMarginLeftEdit = 1789;
    static constexpr int kMarginRightEdit = 2930;
    static constexpr int kMarginBottomEdit = 2928;
    static constexpr int kMarginTopSpin = 1686;
    static constexpr int kMarginLeftSpin = 2929;
    static constexpr int kMarginRightSpin = 2931;
    static constexpr int kMarginBottomSpin = 1730;
    // The unit captions beside the margins.
    static constexpr int kMarginTopUnit = 2936;
    static constexpr int kMarginBottomUnit = 2937;
    static constexpr int kMarginLeftUnit = 2938;
    static constexpr int kMarginRightUnit = 2939;
    static constexpr int kFontScaleSlider = 5636;
    static constexpr int kFontScaleCaption = 5635;

    // The settings are edited in place (the sheet's copy); the formatter
    // null: the program's.
    CPrintOptionsLayoutDlg(CPrintOptions* options, UINT templateId = kRunReportTemplate, bool noViewData = false,
                           bool noTitle = false, CUnitsFormatter* formatter = nullptr);

    BOOL OnInitDialog() override;
    // A click on a margin's arrows: one tenth of the display unit up or
    // down, held to 0 and to 10 cm (3.94 inches).
    void OnMarginSpin(int spinId, bool up);
    // 1 (centimetres) or 3 (inches).
    int GetMarginDisplayUnit() const { return m_displayUnit; }
    // Whether the template-password lock disabled the page's fields.
    bool IsLocked() const { return m_locked; }

protected:
    // trend: the trend reports' page (their own title and footer, the two
    // trend items; no view data, first page or template lock).
    CPrintOptionsLayoutDlg(CPrintOptions* options, UINT templateId, bool noTitle, CUnitsFormatter* formatter,
                           bool trend);
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void BuildControls();
    void ExchangeTrendItems(CDataExchange* pDX);
    void UpdateScaleCaption(int position);
    CUnitsFormatter& Formatter() const;

    CPrintOptions* m_options;
    CUnitsFormatter* m_formatter;
    UINT m_template;
    bool m_noViewData;
    bool m_noTitle;
    bool m_trend = false;
    int m_displayUnit = 1;
    bool m_locked = false;
};

// The trend (SPC) reports' layout page: their title and footer (left out in
// the brazing survey variant), the statistics and file list items, and the
// margins and font scale the run reports share.
class CPrintOptionsLayoutSPCDlg : public CPrintOptionsLayoutDlg
{
    Q_OBJECT
public:
    static constexpr UINT kTrendTemplate = 3109;
    static constexpr UINT kBrazingTrendTemplate = 468;
    static constexpr int kStatisticsCheck = 1822;
    static constexpr int kFileListCheck = 1792;
    static constexpr unsigned kStatisticsItem = 0x2000u;
    static constexpr unsigned kFileListItem = 0x1000u;

    explicit CPrintOptionsLayoutSPCDlg(CPrintOptions* options, bool brazing = false,
                                       CUnitsFormatter* formatter = nullptr);
};
