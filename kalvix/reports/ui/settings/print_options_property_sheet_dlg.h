#pragma once
// The print settings sheet of the print-settings command: the layout page
// of the report kind, on a copy of the program's settings that the caller
// takes over when the sheet ends with OK.

#include "kalvix/controls/ui/resizing_property_sheet.h"
#include "kalvix/reports/ui/settings/print_options_sections_dlg.h"

#include <functional>

class CGlobalOptions;
class CPrintOptions;
class CVekfile;

class CPrintOptionsPropertySheetDlg : public CResizingPropertySheet
{
    Q_OBJECT
public:
    CPrintOptionsPropertySheetDlg(UINT captionId, QWidget* parent, UINT selectPage, CPrintOptions* options,
                                  CVekfile* run);

    CPrintOptions* GetPrintOptions() const { return m_options; }
    CVekfile* GetRun() const { return m_run; }
    // Set by a page's Print button: the document prints once the sheet
    // closed.
    int GetPrintOnClose() const { return m_printOnClose; }
    void SetPrintOnClose(int on) { m_printOnClose = on; }

private:
    CPrintOptions* m_options;
    CVekfile* m_run;
    int m_printOnClose = 0;
};

// The layout of the print-settings command: which layout page a run report
// of the installation shows.
struct SPrintOptionsSheetChoice
{
    UINT layoutTemplate = 943;
    bool noViewData = false;
    bool noTitle = false;
};
SPrintOptionsSheetChoice ChoosePrintOptionsLayout(bool brazingSurvey, bool surveying);

// Runs the sheet on a copy of the settings; OK assigns the copy back.
// IDOK, IDCANCEL.
int RunPrintOptionsSheet(CPrintOptions& settings, CVekfile* run, const SPrintOptionsSheetChoice& choice,
                         QWidget* parent, bool& printNow, CGlobalOptions* options = nullptr,
                         const CPrintOptionsSectionsDlg::SPrompts& prompts = {});

// The trend reports' sheet (no run, a trend analysis open): their layout
// page alone, on a copy of the settings that OK assigns back. The answer
// comes from runModal (tests script it; empty: the sheet's own loop).
int RunTrendPrintOptionsSheet(CPrintOptions& settings, QWidget* parent, bool brazing,
                              const std::function<int(CPrintOptionsPropertySheetDlg&)>& runModal = {});
