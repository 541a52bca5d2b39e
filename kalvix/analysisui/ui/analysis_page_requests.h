// What the analysis pages ask of the main view through the callbacks the
// analysis view holds (CMemberPtr): which request, the code it is invoked
// with and the record it passes (Invoke(code, record*)). A handler answers 0
// for a code that is not its own.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

class CAnalysisParameters;
class CBakeChartAnalysisParameters;
class CBKEImport;
class CMilliseconds;
class CRect;
class CVekfile;
class QPixmap;

enum EAnalysisPageRequest : int {
    kPageRequestBakeChartFile = 0,     // oven installations only
    kPageRequestBakeChartCsv,          // oven installations only
    kPageRequestProcessFilePassword,
    kPageRequestAnalysisParametersFile,
    kPageRequestProductPicture,
    kPageRequestCount
};

// The codes the pages invoke the callbacks with (the bake-chart file
// request takes any code).
constexpr int kBakeChartCsvCode = 4;
constexpr int kProcessFilePasswordCode = 5;
constexpr int kAnalysisParametersFileCode = 3;
constexpr int kProductPictureCode = 3;

// A bake-chart parameter file (or, with toleranceCurve, a bake-chart
// tolerance curve to add to the parameters) to open or save. With
// saveDirectly a save goes to the parameters' own file without asking.
struct SBakeChartFileRequest
{
    int open = 1;   // 1 open, 0 save
    CBakeChartAnalysisParameters* parameters = nullptr;
    BOOL saveDirectly = FALSE;
    BOOL toleranceCurve = FALSE;
    int closeAfterTimeOut = 0;   // the file dialog closes itself after span
    int timedOut = 0;            // out: it did
    int reserved = 0;
    const CMilliseconds* span = nullptr;
    // The reader of definition files; null: the standard one.
    const CBKEImport* import = nullptr;
};

// A CSV file whose cure window replaces the parameters' first one.
struct SBakeChartCsvRequest
{
    CBakeChartAnalysisParameters* parameters = nullptr;
    int values[2] = {0, 0};
    const CMilliseconds* span = nullptr;
    int value = 0;
};

// The process-file password: set a new one (mode other than 1, or already
// verified) or check the one entered against it.
struct SProcessFilePasswordRequest
{
    int* mode = nullptr;
    BOOL* verified = nullptr;
    CString* password = nullptr;
    int* promptKind = nullptr;   // 0 to 7
    int* result = nullptr;
};

// An analysis-parameter file (analysis types 7, 10 and 18) to open or save.
struct SAnalysisParametersFileRequest
{
    int open = 1;   // 1 open, 0 save
    CAnalysisParameters* parameters = nullptr;
    CString* fileName = nullptr;
};

// The run's product drawn for printing into the target rectangle.
struct SProductPictureRequest
{
    const CRect* target = nullptr;
    const CVekfile* run = nullptr;
    QPixmap* result = nullptr;
};
