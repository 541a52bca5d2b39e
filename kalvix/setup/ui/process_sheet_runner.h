// Opens the process sheet over a process file with the pages asked for, in
// their order, and runs it modally.
#pragma once

#include "kalvix/setup/ui/process_property_sheet.h"

#include <memory>
#include <utility>
#include <vector>

class QWidget;

// The page kinds, numbered as the document lists them.
enum EProcessSheetPageKind : int {
    kProcessPageOverview = 0,
    kProcessPageOven,
    kProcessPageMimics,
    kProcessPageRecipe,
    kProcessPageReflow,
    kProcessPageTolerances,
    kProcessPageBakeChart,
    kProcessPageCalculations,
    kProcessPageProduct
};

// The run kind of a line-speed copy (run type 11).
constexpr int kLineSpeedCopyRunKind = 3;

struct SProcessSheetRun
{
    CProcessFile* processFile = nullptr;
    // CPSheetProcess::EEditMode; run mode applies the edited copy on OK.
    int editMode = CPSheetProcess::kModeRun;
    UINT captionId = CPSheetProcess::IDS_CAPTION_PROCESS;
    // Each page's kind and its caption (0: its own).
    std::vector<std::pair<int, UINT>> pages;
    bool characterisedOven = false;
    // Run mode: 1 a run of kinds 4 and 5, 2 of kinds 6 and 7, 3 of kind 11.
    int runKind = 0;
    bool readOnly = false;
    // The document's prediction mode.
    int predictionMode = 0;
    SProcessSheetDocument document;
    QWidget* parent = nullptr;
    // Makes the bake chart page, which the analysis windows provide (none:
    // the sheet goes without it).
    std::function<std::unique_ptr<CPropertyPage>(CPSheetProcess& sheet, int editMode)> bakeChartPage;
    // Called with the sheet before it is shown (tests drive it from here);
    // empty: the sheet runs modally.
    std::function<int(CPSheetProcess&)> run;
};

// IDOK when the user accepted the sheet (run mode), IDCANCEL otherwise.
int RunProcessSheet(SProcessSheetRun& run);
