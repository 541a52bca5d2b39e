// The document's side of a download for the tests: the run files made, the
// logger the events fill, and the probes and readings that the
// communications manager's events put into the run they concern.
#pragma once

#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/reset/logger_run_events.h"
#include "kalvix/model/run/vekfile.h"

#include <memory>
#include <vector>

class CFakeRunFiles : public IDownloadRunFiles
{
public:
    CVekfile* CreateDownloadRun(int multiRun) override
    {
        runs.push_back(std::make_unique<CVekfile>(0));
        multiRuns.push_back(multiRun);
        return runs.back().get();
    }
    CVekfile* GetCurrentRun() override { return runs.empty() ? nullptr : runs.back().get(); }
    void BeginLoggerDownload(int loggerNumber) override { logger = loggerNumber; }
    void AddDefaultAnalyses(CVekfile*) override { ++analyses; }
    void RecalculateMergedRun(CVekfile* run) override { recalculated.push_back(run); }
    void ShowRunRead(CVekfile* run) override { shownRead.push_back(run); }

    // The run the logger's events fill, as the document finds it.
    CVekfile* Target()
    {
        CVekfile* run = GetCurrentRun();
        if (run == nullptr || logger == 0 || run->GetLoggerNumber() == logger)
            return run;
        for (int i = 0; i < run->GetOverlayCount(); ++i)
            if (run->GetOverlay(i) != nullptr && run->GetOverlay(i)->GetLoggerNumber() == logger)
                return run->GetOverlay(i);
        return nullptr;
    }

    // The document's handlers: the probes and readings into the run the
    // events concern.
    void FillFromEvents(CCommsManager& manager)
    {
        manager.RegisterEventHandler(kCommsEventProfiles,
                                     [this](const SCommsManagerEvent& event) { return ApplyRunProfiles(Target(), event); });
        manager.RegisterEventHandler(kCommsEventDataRecord, [this](const SCommsManagerEvent& event) {
            return AddRunDataRecord(Target(), event, 1);
        });
    }

    std::vector<std::unique_ptr<CVekfile>> runs;
    std::vector<int> multiRuns;
    int logger = -1;
    int analyses = 0;
    std::vector<CVekfile*> recalculated;
    std::vector<CVekfile*> shownRead;
};
