// The results of a trend analysis over many runs: one series per trend item
// with a point per run at the run's date, and optionally the fitted trend
// line of each item. CGZentrioTrend, the main graph's trend plug-in, takes
// its colours and styles from the program's probe colours, sets both axes'
// ranges through the axes plug-in and paints the limit bands behind the
// data. Both have the type text "CGTrend".
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <string>
#include <vector>

class CProbeColors;
class CTrendAnalysis;

class CGTrend : public CGraphPlugin
{
public:
    CGTrend(CTrendAnalysis* analysis, int parameterIndex, int itemIndex);
    CGTrend();
    ~CGTrend() override;

    BOOL IsValid() const;
    void SetTrendAnalysis(CTrendAnalysis* analysis);
    CTrendAnalysis* GetTrendAnalysis() const { return m_analysis; }
    void SetParameterIndex(int index);
    int GetParameterIndex() const { return m_parameterIndex; }
    // 1 bar series, 0 point series (the main graph's plug-in also 2: lines
    // with pointers).
    void SetSeriesKind(int kind);
    int GetSeriesKind() const { return m_seriesKind; }
    void SetItemIndex(int index);
    int GetItemIndex() const { return m_itemIndex; }
    void SetShowTrendLines(BOOL show);
    BOOL GetShowTrendLines() const { return m_showTrendLines; }
    void SetMinimumTrendRange(double range);
    double GetMinimumTrendRange() const { return m_minimumRange; }
    void SetAllItems(BOOL all);
    BOOL GetAllItems() const { return m_allItems; }
    void SetSeriesPrefix(const std::string& prefix);
    void SetTrendLinePrefix(const std::string& prefix);
    void SetSpecialSeriesName(const std::string& name);
    // The items' own names (a survey's set points, "600.0 °C"), by item;
    // an item without one is named by the prefix and its number.
    void SetItemNames(const std::vector<std::string>& names);
    const std::string& GetSeriesPrefix() const { return m_seriesPrefix; }
    const std::string& GetTrendLinePrefix() const { return m_trendPrefix; }
    void SetSpare(int first, int second) { m_spare1 = first; m_spare2 = second; }
    void SetShowInLegend(BOOL show) { m_showInLegend = show; }

    // Code 2 with (parameter index, double* value), changed in place.
    void SetXConverter(ValueConverter converter) { m_xConverter = std::move(converter); }
    void SetYConverter(ValueConverter converter) { m_yConverter = std::move(converter); }
    void SetSpareCallback1(CMemberPtrBase* callback) { ReplaceMemberPtr(m_spareCallback1, callback); }
    void SetSpareCallback2(CMemberPtrBase* callback) { ReplaceMemberPtr(m_spareCallback2, callback); }

    void SetItemColour(COLORREF colour, int item, BOOL refresh);
    void SetItemPointerStyle(int style, int item, BOOL refresh);
    COLORREF GetItemColour(int item) const;
    int GetItemPointerStyle(int item) const;
    void ResetItemStyles(int count);

    virtual void Rebuild();

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    void OnEnableChanged() override {}
    void OnVisibleChanged() override {}
    void OnEditableChanged() override {}
    void OnIndexChanged(long) override {}

protected:
    std::string ItemSeriesName(int item) const;
    std::string TrendLineName(int item) const;
    void ItemPoints(int item, long seriesIndex);
    void AddTrendLine(int item);
    void Convert(const ValueConverter& converter, double& value) const;
    template <class T>
    void SetAndRebuild(T& held, const T& value);
    int FirstItem() const { return m_allItems ? 0 : m_itemIndex; }
    int LastItem() const;

    CTrendAnalysis* m_analysis = nullptr;
    int m_seriesKind = 0;
    int m_spare1 = 0, m_spare2 = 0;
    BOOL m_showTrendLines = TRUE;
    BOOL m_allItems = FALSE;
    int m_parameterIndex = -1;
    int m_itemIndex = -1;
    double m_minimumRange = 0;
    CMemberPtrBase* m_spareCallback1 = nullptr;
    CMemberPtrBase* m_spareCallback2 = nullptr;
    ValueConverter m_xConverter;
    ValueConverter m_yConverter;
    std::string m_seriesPrefix;
    std::string m_trendPrefix;
    std::string m_specialName;
    std::vector<std::string> m_itemNames;
    std::vector<COLORREF> m_itemColours;
    std::vector<int> m_itemStyles;
    BOOL m_showInLegend = TRUE;
};

class CGZentrioTrend : public CGTrend
{
public:
    CGZentrioTrend(CTrendAnalysis* analysis, int parameterIndex, int itemIndex);
    CGZentrioTrend();

    void Rebuild() override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;
    // The time range (ms) of the data and trend lines with a margin; false
    // when no series has points away from 0.
    bool ComputeTimeRange(double& bottom, double& top);
    void ComputeValueRange(double& bottom, double& top);

    const CProbeColors* m_colours = nullptr;
    BOOL m_limitBands = FALSE;
    BOOL m_thinLines = FALSE;
    COLORREF m_bandColours[3] = {RGB(255, 255, 255), 0xD6FFFF, 0xADAEFF};

private:
    void AddItemSeries(int item);
    double m_timeBottom = 0, m_timeTop = 0, m_valueBottom = 0, m_valueTop = 0;
};
