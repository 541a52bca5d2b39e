// What the analysis pages ask of the main view through the handlers the
// analysis view holds: which request, the code it is asked with and the
// record it passes (one record type per request). A handler answers 0 for a
// code that is not its own.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <functional>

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
    kPageRequestLiveAlarmChecks,
    kPageRequestCount
};

// The codes the pages invoke the callbacks with (the bake-chart file
// request takes any code).
constexpr int kBakeChartCsvCode = 4;
constexpr int kProcessFilePasswordCode = 5;
constexpr int kAnalysisParametersFileCode = 3;
constexpr int kProductPictureCode = 3;
constexpr int kLiveAlarmChecksCode = 5;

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
    int closeAfterTimeOut = 0;   // the file dialog closes itself after span
    int timedOut = 0;            // out: it did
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

// A settings page of a live run changed an analysis's alarms: the run's
// check brings its alarm states of one alarm kind in line (a handler
// answers 1 when the run has a check).
struct SLiveAlarmChecksRequest
{
    const CVekfile* run = nullptr;
    const CAnalysisParameters* oldParameters = nullptr;
    const CAnalysisParameters* newParameters = nullptr;
    int alarmId = 0;
    int checkType = 0;
    // Set instead when the page changed what the checks of checkType watch:
    // the check builds those checks afresh from this run's recipe.
    CVekfile* rebuildRun = nullptr;
};

template <class Request>
using PageRequestHandler = std::function<int(int code, Request* request)>;

// The handler of each request; an empty one: nobody answers it.
struct SAnalysisPageHandlers
{
    PageRequestHandler<SBakeChartFileRequest> bakeChartFile;
    PageRequestHandler<SBakeChartCsvRequest> bakeChartCsv;
    PageRequestHandler<SProcessFilePasswordRequest> processFilePassword;
    PageRequestHandler<SAnalysisParametersFileRequest> analysisParametersFile;
    PageRequestHandler<SProductPictureRequest> productPicture;
    PageRequestHandler<SLiveAlarmChecksRequest> liveAlarmChecks;

    bool Has(EAnalysisPageRequest request) const;
    // Asks the request's handler; 0 when there is none.
    int Ask(int code, SBakeChartFileRequest* request) const { return Call(bakeChartFile, code, request); }
    int Ask(int code, SBakeChartCsvRequest* request) const { return Call(bakeChartCsv, code, request); }
    int Ask(int code, SProcessFilePasswordRequest* request) const { return Call(processFilePassword, code, request); }
    int Ask(int code, SAnalysisParametersFileRequest* request) const
    {
        return Call(analysisParametersFile, code, request);
    }
    int Ask(int code, SProductPictureRequest* request) const { return Call(productPicture, code, request); }
    int Ask(int code, SLiveAlarmChecksRequest* request) const { return Call(liveAlarmChecks, code, request); }

private:
    template <class Request>
    static int Call(const PageRequestHandler<Request>& handler, int code, Request* request)
    {
        return handler ? handler(code, request) : 0;
    }
};

inline bool SAnalysisPageHandlers::Has(EAnalysisPageRequest request) const
{
    switch (request) {
    case kPageRequestBakeChartFile:
        return static_cast<bool>(bakeChartFile);
    case kPageRequestBakeChartCsv:
        return static_cast<bool>(bakeChartCsv);
    case kPageRequestProcessFilePassword:
        return static_cast<bool>(processFilePassword);
    case kPageRequestAnalysisParametersFile:
        return static_cast<bool>(analysisParametersFile);
    case kPageRequestProductPicture:
        return static_cast<bool>(productPicture);
    case kPageRequestLiveAlarmChecks:
        return static_cast<bool>(liveAlarmChecks);
    default:
        return false;
    }
}
