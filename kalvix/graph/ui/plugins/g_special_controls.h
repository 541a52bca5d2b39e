// Overlays on a finished chart: a numbered badge in the top left corner and
// text bands across the chart at the top, in the middle or near the bottom,
// each with centred, word-wrapped text in its own colours.
#pragma once

#include "platform/chart/graph_plugin.h"

#include <memory>
#include <string>
#include <vector>

class CFont;

struct SChartLabel
{
    std::string text;
    int placement = 4;   // 4 the vertical centre, 8 near the bottom, else the top
    COLORREF textColour = 0;
    COLORREF backColour = 0xFFFFFF;
};

class CGSpecialControls : public CGraphPlugin
{
public:
    CGSpecialControls();
    ~CGSpecialControls() override;

    int DoOnAfterDraw(CGraph* chart) override;

    void AddLabel(const SChartLabel* label);
    void RemoveAllLabels() { m_labels.clear(); }
    const std::vector<SChartLabel>& GetLabels() const { return m_labels; }
    // Height of a font from a language string: 12 outside 8..20.
    static int FontHeightFrom(const std::string& text);
    int GetBadgeFontHeight() const { return m_badgeHeight; }
    int GetLabelFontHeight() const { return m_labelHeight; }

    // Set by the owner, followed by a refresh.
    int m_showBadge = 0;
    int m_badgeNumber = 1;

private:
    void Draw(CGraph* chart);

    std::vector<SChartLabel> m_labels;
    std::unique_ptr<CFont> m_badgeFont;
    std::unique_ptr<CFont> m_labelFont;
    int m_badgeHeight = 12;
    int m_labelHeight = 12;
};
