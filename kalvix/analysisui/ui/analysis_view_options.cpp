/*
 * Range-checked access to the tolerance curve styles, which the record holds by value and which
 * start from the defaults in the header. Negative indices are refused just like those past the
 * end.
 */
#include "kalvix/analysisui/ui/analysis_view_options.h"

CAnalysisViewOptions::CAnalysisViewOptions() = default;

CString CAnalysisViewOptions::GetToleranceText(int curve, int text) const
{
    if (curve < 0 || curve >= kToleranceCurves || text < 0 || text >= 3)
        return CString();
    return m_tolerance[curve].texts[text];
}

// Colour 0 is also black, so a caller cannot tell a bad index from a curve set to black.
COLORREF CAnalysisViewOptions::GetToleranceInnerColour(int curve) const
{
    return curve >= 0 && curve < kToleranceCurves ? m_tolerance[curve].inner : 0;
}

COLORREF CAnalysisViewOptions::GetToleranceOuterColour(int curve) const
{
    return curve >= 0 && curve < kToleranceCurves ? m_tolerance[curve].outer : 0;
}

// The text index runs from 0 to 2; with text 3 nothing is stored, even for a valid curve.
void CAnalysisViewOptions::SetToleranceText(int curve, int text, const CString& value)
{
    if (curve >= 0 && curve < kToleranceCurves && text >= 0 && text < 3)
        m_tolerance[curve].texts[text] = value;
}

void CAnalysisViewOptions::SetToleranceInnerColour(int curve, COLORREF colour)
{
    if (curve >= 0 && curve < kToleranceCurves)
        m_tolerance[curve].inner = colour;
}

void CAnalysisViewOptions::SetToleranceOuterColour(int curve, COLORREF colour)
{
    if (curve >= 0 && curve < kToleranceCurves)
        m_tolerance[curve].outer = colour;
}
