// The 3-D page of the graph options: the temperature range the colour
// palette of the 3-D surface and the thermo graph spans, with a live
// picture of that palette (the mimic), and whether the probes are drawn in
// reverse order in depth. The page writes the graph options only on OK.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <memory>
#include <vector>

class CGlobalOptions;
class CGraph;
class CUnitsFormatter;
class QLineEdit;

inline constexpr UINT IDD_GRAPH_OPTIONS_3D = 842;
inline constexpr int IDC_GO3_SOLAR_NOTE = 5495;
inline constexpr int IDC_GO3_REVERSE_ORDER = 1801;
inline constexpr int IDC_GO3_BOTTOM = 1716;
inline constexpr int IDC_GO3_TOP = 2756;
inline constexpr int IDC_GO3_MIMIC = 2758;
inline constexpr int IDC_GO3_BOTTOM_UNIT = 2135;
inline constexpr int IDC_GO3_TOP_UNIT = 2136;

// The labels of the palette mimic for a range and the rows that fit: the
// step between them, how many, and the top one.
struct SPaletteMimicLabels
{
    double step = 0;
    int count = 0;
    double first = 0;
};
SPaletteMimicLabels LayOutPaletteMimicLabels(double bottom, double top, int rows);

class CGraphOptions3D : public CPropertyPage
{
    Q_OBJECT
public:
    // caption: a string id for the tab, 0 for the page's own.
    explicit CGraphOptions3D(UINT caption = 0, CGlobalOptions* options = nullptr,
                             const CUnitsFormatter* formatter = nullptr);
    ~CGraphOptions3D() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnChangeBottomValue();
    void OnChangeTopValue();
    // Draws the frame and, for a valid range, the colour rows and their
    // labels on the mimic after each of its redraws.
    int DrawPaletteMimic(CGraph* chart);
    // Keeps digits, '-' and the decimal separator of the field's text.
    void FilterNumberText(QLineEdit* edit);

    CGraph* GetMimic() const { return m_pMimic; }
    // The values of the last drawing of the mimic's labels (display unit).
    const std::vector<double>& GetDrawnLabels() const { return m_drawnLabels; }

private:
    void OnChangeValue(int id);
    double ReadCelsius(int id) const;
    bool Fahrenheit() const;

    CGlobalOptions* m_pOptions;
    const CUnitsFormatter* m_pFormatter;
    CGraph* m_pMimic = nullptr;
    double m_lowerLimit = 0;
    double m_upperLimit = 0;
    int m_minimumSpan = 1;
    bool m_bClamping = false;
    std::vector<double> m_drawnLabels;
};
