// Bake-chart definition files: a small keyed text file (sections and
// key=value lines) that carries a bake chart's iso-cure temperatures, one
// cure window and the target points between installations and tools.
// Temperatures are stored as degrees C x 100, times as minutes x 100 (the
// last two digits are hundredths of a minute).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"
#include "platform/afx/types.h"

class CBakeChartAnalysisParameters;
class CMilliseconds;
class CUnitsFormatter;

class CBKEImport : public CObject
{
public:
    // Values read are clamped to the product limits of the formatter (the
    // standard limits without one).
    explicit CBKEImport(const CUnitsFormatter* formatter = nullptr) : m_formatter(formatter) {}

    // Replaces the calculation temperatures, cure windows and target points
    // of the parameters with the file's and gives them a new file path beside
    // the file. A file without a version (missing, of another kind) is
    // reported (string 24385) and changes nothing: FALSE.
    BOOL Import(CBakeChartAnalysisParameters* parameters, const CString& path) const;
    // Writes the parameters' calculation temperatures, first cure window and
    // target points. The file is written whole or not at all: FALSE when it
    // could not be written (or without parameters).
    BOOL Export(CBakeChartAnalysisParameters* parameters, const CString& path) const;

    // "1250" is 12 min 30 s; "50" is 30 s.
    static CMilliseconds ParseTime(const CString& text);
    // 12 min 20 s is "1233".
    static CString FormatTime(const CMilliseconds& time);

private:
    const CUnitsFormatter* m_formatter;
};
