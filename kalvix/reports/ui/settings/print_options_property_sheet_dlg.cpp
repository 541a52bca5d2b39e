/*
 * Runs the print settings sheets on a local copy of the settings, which replaces the caller's
 * object when the sheet ends with IDOK. The pages and the sheet hold pointers to that copy, so it
 * is declared first and outlives them.
 */
#include "kalvix/reports/ui/settings/print_options_property_sheet_dlg.h"

#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/settings/print_options_layout_dlg.h"
#include "kalvix/reports/ui/settings/print_options_sections_dlg.h"

CPrintOptionsPropertySheetDlg::CPrintOptionsPropertySheetDlg(UINT captionId, QWidget* parent, UINT selectPage,
                                                             CPrintOptions* options, CVekfile* run)
    : CResizingPropertySheet(captionId, parent, selectPage), m_options(options), m_run(run)
{
}

// The brazing survey is tested first and wins when both flags are set. With neither, the defaults
// of the choice stand: the run report page with all its fields.
SPrintOptionsSheetChoice ChoosePrintOptionsLayout(bool brazingSurvey, bool surveying)
{
    SPrintOptionsSheetChoice choice;
    if (brazingSurvey)
    {
        choice.layoutTemplate = CPrintOptionsLayoutDlg::kBrazingSurveyTemplate;
        choice.noTitle = true;
    }
    else if (surveying)
    {
        choice.layoutTemplate = CPrintOptionsLayoutDlg::kFurnaceSurveyTemplate;
        choice.noViewData = true;
    }
    return choice;
}

int RunPrintOptionsSheet(CPrintOptions& settings, CVekfile* run, const SPrintOptionsSheetChoice& choice,
                         QWidget* parent, bool& printNow, CGlobalOptions* options,
                         const CPrintOptionsSectionsDlg::SPrompts& prompts)
{
    constexpr UINT kPrintSettingsCaption = 1005;
    CPrintOptions copy(settings);
    CPrintOptionsPropertySheetDlg sheet(kPrintSettingsCaption, parent, 0, &copy, run);
    CPrintOptionsSectionsDlg sections(&copy, run, options);
    sections.SetPrompts(prompts);
    // The flag is set before OK is pressed, so it is already there when the modal loop ends.
    sections.SetPrintRequest([&sheet] {
        sheet.SetPrintOnClose(1);
        sheet.PressButton(PSBTN_OK);
    });
    // The run reports of the ordinary families choose their sections.
    if (options != nullptr && choice.layoutTemplate == CPrintOptionsLayoutDlg::kRunReportTemplate)
        sheet.AddPage(&sections);
    CPrintOptionsLayoutDlg layout(&copy, choice.layoutTemplate, choice.noViewData, choice.noTitle);
    sheet.AddPage(&layout);
    const int result = static_cast<int>(sheet.DoModal());
    if (result == IDOK)
        settings = copy;
    // The result counts as well as the flag, so a cancelled sheet does not print.
    printNow = result == IDOK && sheet.GetPrintOnClose() != 0;
    return result;
}

int RunTrendPrintOptionsSheet(CPrintOptions& settings, QWidget* parent, bool brazing,
                              const std::function<int(CPrintOptionsPropertySheetDlg&)>& runModal)
{
    constexpr UINT kPrintSettingsCaption = 1005;
    CPrintOptions copy(settings);
    CPrintOptionsPropertySheetDlg sheet(kPrintSettingsCaption, parent, 0, &copy, nullptr);
    CPrintOptionsLayoutSPCDlg layout(&copy, brazing);
    sheet.AddPage(&layout);
    // A given runModal replaces the modal loop, and its answer decides about the copy in the same
    // way.
    const int result = runModal ? runModal(sheet) : static_cast<int>(sheet.DoModal());
    if (result == IDOK)
        settings = copy;
    return result;
}
