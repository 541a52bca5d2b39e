// Which report a print job makes: the report type, its sections, the probe
// order and the page orientation, worked out once per job from the print
// options and what the run (or the trend analysis) and the installation hold.
#pragma once

struct SReportFacts
{
    // From the print options.
    int reportType = 0;
    unsigned runItems = 0;   // "ItemsToInclude"
    unsigned spcItems = 0;   // "SPCItemsToInclude"
    int sortBy = 1;
    unsigned viewItems = 0;  // what the view held before (type 12 keeps it)
    int optionCertificates = 0;

    // What is printed.
    bool hasRun = false;
    bool hasTrend = false;
    int runType = 0;
    int shownRunCount = 1;          // the run and its visible overlays
    int runCertificates = 0;
    bool furnaceSurveyReady = false; // a survey run with probes, set points and data
    bool bakeChartPrintable = false; // a bake-chart set, the analysis shown
    bool f0Printable = false;        // an F0 set, the analysis shown
    bool f0FeatureShown = false;
    bool ovenAndRecipeFiles = false;
    int ovenZoneCount = 0;
    bool probeMapEmpty = true;
    int probePictureCount = 0;
    bool hasPassFailLimits = false;
    int coCount = 0;
    int lmoCount = 0;

    // The installation and the user's customisation.
    bool furnaceFamily = false;
    bool surveyFamily = false;
    bool baselineSurveyReports = false;
    bool probePicturePages = false;
    bool feature368Shown = true;
    bool feature962Shown = true;
    bool feature2422Shown = true;
};

// The standard report's probe pictures on pages of their own: four cells a
// row (the first cell is the product), three rows a page, from page 2.
struct SProbePicturePages
{
    bool planned = false;
    int rows = 0;
    int pages = 0;
    int rowsOnLastPage = 0;
    int lastPage = 0;
};
SProbePicturePages PlanProbePicturePages(int pictureCount);

struct SResolvedReport
{
    int reportType = 0;
    unsigned items = 0;
    int sortBy = 1;
    int orientation = 2;
    bool runCertificates = false;  // type 17 prints the run's own list
    bool equaliseGridRows = true;
    bool correctionNote = false;   // type 6: CO or LMO entries
    int coCount = 0;
    int lmoCount = 0;
    SProbePicturePages pictures;
};

SResolvedReport ResolveReport(const SReportFacts& facts);
