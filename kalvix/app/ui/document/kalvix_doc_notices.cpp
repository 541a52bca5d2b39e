// Small services other windows call: a run file taken out of the current
// trend analysis from the graph view, the prediction engine's notices, and
// the test of the telemetry auto-save file.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

namespace kalvix_doc_notices {
constexpr UINT kPredictionTabSuffix = 1048;
constexpr UINT kUntitled = 149;
constexpr UINT kLimitsPredictionFailed = 2805;
constexpr UINT kPredictionFailed = 1100;
constexpr int kLimitsPredictionKind = 3;
} // namespace kalvix_doc_notices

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

void CKalvixDoc::OnPredictionComplete()
{
    using namespace kalvix_doc_notices;
    int index = -1;
    CPredictor* predictor = FindPredictor(&index);
    if (predictor == nullptr || m_frame == nullptr)
        return;
    if (ApplyPredictionResult(0, TRUE, nullptr, TRUE)) {
        m_frame->AddRunTab(kalvix::ui::LoadKitString(kUntitled), kalvix::ui::LoadKitString(kPredictionTabSuffix), TRUE,
                           TRUE, -1);
        UpdateEntryTitle(TRUE, index);
        return;
    }
    const int kind = predictor->GetKind();
    UpdateEntryTitle(FALSE, index);
    CloseEntry(index, TRUE, FALSE);
    AfxMessageBox(kind == kLimitsPredictionKind ? kLimitsPredictionFailed : kPredictionFailed,
                  MB_OK | MB_ICONEXCLAMATION);
}
