#include "kalvix/comms/layer/test_telemetry_replay.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/test_telemetry_file.h"

#include <cstring>
#include <memory>
#include <vector>

namespace test_telemetry_replay {

// Removes the replay handlers; whether there was one.
bool RemoveReplayHandlers(CCommsManager& manager)
{
    bool removed = false;
    for (int i = 0; i < manager.GetHandlerSlotCount(); ++i) {
        const int mask = manager.GetHandlerMask(i);
        if ((mask & kCommsSlotFree) == 0 && (mask & kCommsEventTestTelemetry) != 0) {
            manager.RemoveEventHandler(i);
            removed = true;
        }
    }
    return removed;
}

} // namespace test_telemetry_replay

int StartTelemetryReplay(CCommsManager* manager, const CString& path, int delayMs)
{
    if (manager == nullptr || manager->GetLogger() == nullptr || path.IsEmpty())
        return -1;
    test_telemetry_replay::RemoveReplayHandlers(*manager);
    auto file = std::make_shared<CTestTelemetryFile>(path);
    file->SetDelay(delayMs);
    const int id = manager->RegisterEventHandler(kCommsEventTestTelemetry, [file](const SCommsManagerEvent& event) {
        auto** data = static_cast<char**>(event.first);
        auto* length = static_cast<int*>(event.second);
        if (data == nullptr || length == nullptr)
            return 0;
        std::vector<std::uint8_t> bytes;
        const int count = file->ReadPacket(bytes);
        *data = nullptr;
        *length = 0;
        if (count > 0) {
            // The transport frees what it is handed.
            *data = new char[static_cast<size_t>(count)];
            std::memcpy(*data, bytes.data(), static_cast<size_t>(count));
            *length = count;
        }
        return 1;
    });
    manager->EnableTestTelemetryEvents();
    return id;
}

void StopTelemetryReplay(CCommsManager* manager)
{
    if (manager == nullptr || !test_telemetry_replay::RemoveReplayHandlers(*manager))
        return;
    if (CLogger* logger = manager->GetLogger())
        logger->SetRawDataHandler(LoggerEventHandler<SLoggerRawDataEvent>());
}
