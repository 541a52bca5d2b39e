// The SPC values as a table: a header with the trended value's unit and one
// column per probe shown, then one line per run with its date and values.
// To the clipboard or a ".txt" / ".csv" file through the text export.
#pragma once

#include "kalvix/foundation/clipboard_text_export.h"

#include <vector>

class CGlobalOptions;
class CTrendAnalysis;
class CTrendAnalysisResult;
class CUnitsFormatter;

class CSPCResultsExport : public CClipboardTextExport
{
public:
    CSPCResultsExport(void* ownerWindow, CUnitsFormatter* formatter, bool csv);
    // Gives the formatter its decimal separator back.
    ~CSPCResultsExport() override;

    // The trend and its current item's results; with the option
    // "UseUSLocaleForExport" fields are separated by ',' and decimals
    // written with '.' until the export is gone, otherwise the locale's list
    // separator separates them.
    void SetTrendAnalysis(const CTrendAnalysis* trend, const CGlobalOptions* options);
    // Writes and delivers the table; false when there was nothing to write.
    bool Export();

private:
    const CTrendAnalysis* m_pTrend = nullptr;
    std::vector<const CTrendAnalysisResult*> m_results;
    CUnitsFormatter* m_pFormatter;
    int m_bUSLocale = 0;
    char m_savedDecimal = '.';
};
