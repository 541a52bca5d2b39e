// Small services other windows call: a run file taken out of the current
// trend analysis from the graph view, the prediction engine's notices, and
// the test of the telemetry auto-save file.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/foundation/command_ids.h"

void CKalvixDoc::RegisterNoticeCommands()
{
    OnCommand(ID_REMOVE_TREND_FILE, [this] {
        if (m_frame == nullptr || !m_frame->HasGraphView())
            return;
        const int file = m_frame->GetSelectedTrendFile();
        if (file >= 0)
            RemoveTrendFile(file);
    });
    OnCommand(ID_TEST_AUTO_SAVE, [this] {
        STelemetryAutoSaveTestRequest request{GetVekfile()};
        CCommandRunners::Run(request);
    });
}

void CKalvixDoc::OnPredictionStopped()
{
    int index = -1;
    if (FindPredictor(&index) == nullptr)
        return;
    // The prediction went wrong or was stopped: its entry goes without the
    // save question.
    UpdateEntryTitle(FALSE, index);
    CloseEntry(index, TRUE, FALSE);
}
