// The application's OPC operations: the one server object, made at start-up
// or when the options switch OPC on, fed with the live loggers' values, and
// ended at exit.
#include "kalvix/app/ui/kalvix_app.h"

#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/opc/opc_live_texts.h"
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/opc/opc_server.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/system_path.h"
#include "platform/opc/ua_status_codes.h"
#include "platform/ui/message_box.h"

#include <cstdio>
#include <cstdlib>

namespace kalvix_app_opc {

// The OPC DA server's class id, names and the rate its kit runs at.
constexpr SOPCKitGuid kClassId{0xCECF85F5, 0xFC97, 0x41DC, {0xA3, 0x17, 0x09, 0x17, 0xDA, 0xCB, 0x80, 0x71}};
constexpr const char* kServerName = "Vantrel Server";
constexpr const char* kServerDescription = "Vantrel Zentrio OPC Server";
constexpr unsigned kServerRate = 250;
constexpr UINT kClientsConnectedStringId = 1864;
constexpr UINT kCloseAnywayStringId = 2002;
constexpr unsigned kF0AnalysisType = 10;
constexpr UINT kLoggerNameStringId = 134;
constexpr UINT kOpcUaCannotListenStringId = 61730;

} // namespace kalvix_app_opc

std::string CKalvixApp::OPCUAListenAddress() const
{
    return m_options ? std::string(static_cast<const char*>(m_options->GetOPCUAListenAddress())) : "127.0.0.1:4840";
}

std::string CKalvixApp::OPCKitPath() const
{
    return m_programFolder + "/WtOPCSvr.so";
}

int CKalvixApp::StartOPCServer()
{
    using namespace kalvix_app_opc;
    if (!m_options)
        return 0;
    if (m_opcServer)
        return 1;
    m_opcServer = std::make_unique<COPCServer>();
    m_opcTags = std::make_unique<COPCLoggerTags>(*m_opcServer);
    m_opcServer->SetClassId(kClassId);
    m_opcServer->SetListSeparator(m_formatter ? m_formatter->GetListSeparator() : ',');
    m_opcServer->SetKitPath(OPCKitPath());
    // The kit keeps its registration record beside itself: an installed
    // program's goes to the user's data folder instead.
    if (IsProgramFolderInstalled()) {
        const std::string record = DataFolder() + "/WtOPCSvr.registration";
        ::setenv("KALVIX_OPC_REGISTRATION_FILE", kalvix::afx::ToSystemPath(record).c_str(), 0);
    }
    m_opcServer->SetOPCUAEnabled(m_options->GetEnableOPCUA() != 0);
    m_opcServer->SetListenAddress(OPCUAListenAddress());
    int result = m_opcServer->Start(kServerRate);
    TellOPCUAStartError();
    if (result != 0) {
        std::string executable = m_programFolder;
        if (executable.empty() || executable.back() != '/')
            executable += '/';
        executable += "Kalvix";
        result = m_opcServer->RegisterServer(kServerName, kServerDescription, executable);
        if (result == 0) {
            m_opcServer->Uninitialize();
            m_opcServer->ForgetKitEntryPoints();
        }
    }
    return result;
}

void CKalvixApp::TellOPCUAStartError()
{
    using namespace kalvix_app_opc;
    const std::string error = m_opcServer ? m_opcServer->OPCUAStartError() : std::string();
    if (error.empty())
        return;
    // In the program's log whenever it happens; to the user once a run.
    std::fprintf(stderr, "Kalvix: the OPC UA server did not start: %s\n", error.c_str());
    DebugTrace("OPC UA server not started: %s\n", error.c_str());
    if (m_opcUaFailureTold)
        return;
    m_opcUaFailureTold = true;
    CString text;
    if (!text.LoadString(kOpcUaCannotListenStringId))
        text = "The OPC UA server cannot listen on %1 (%2): OPC UA clients cannot reach the loggers' items. "
               "Choose another address on the General page of the Options (\"OPC UA server address\"); it is "
               "taken at the next start.";
    text.Replace("%1", m_opcServer->GetListenAddress().c_str());
    text.Replace("%2", error.c_str());
    ShowMessageBoxText(text, MB_OK | MB_ICONEXCLAMATION);
}

void CKalvixApp::ResetOPCTags()
{
    if (!m_options || !m_options->GetEnableOPC())
        return;
    if (!m_opcServer && StartOPCServer() == 0)
        return;
    m_opcTags->Reset();
}

void CKalvixApp::StopOPCServer()
{
    if (!m_opcServer)
        return;
    m_opcServer->RequestDisconnect();
    m_opcServer->StopOPCUA();
    m_opcTags.reset();
    m_opcServer.reset();
}

int CKalvixApp::CanCloseOPCServer()
{
    using namespace kalvix_app_opc;
    if (!m_opcServer)
        return 1;
    // The OPC DA clients are asked to let go before the user is asked
    // whether to close while they are connected.
    const int clients = m_opcServer->GetClientCount();
    m_opcServer->RequestDisconnect();
    if (clients <= 0)
        return 1;
    const CString question = Text(kClientsConnectedStringId) + " " + Text(kCloseAnywayStringId);
    return ShowMessageBoxText(question, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

BOOL CKalvixApp::IsOPCTransmitterKnown(int transmitter) const
{
    return m_opcTags && m_opcTags->IsKnown(transmitter);
}

long CKalvixApp::GetOPCLoggerNumber(int transmitter, bool orTransmitter) const
{
    const CKalvixDoc* document = GetDocument();
    const CVekfile* run = document ? document->FindLiveLoggerRun(static_cast<WORD>(transmitter)) : nullptr;
    if (run == nullptr)
        return 0;
    // The wording the program names loggers with (the live runs take it).
    CString wording;
    if (!wording.LoadString(kalvix_app_opc::kLoggerNameStringId) || wording.Find("%s") < 0)
        wording = "Logger #%s";
    // A logger nothing named yet (a radio logger heard by its transmitter
    // only) is the transmitter's, as the live tools name it, once its values
    // come; announced only, it waits for its name.
    if (run->GetLoggerName().IsEmpty())
        return orTransmitter ? transmitter : 0;
    return OPCLoggerNumberFromText(static_cast<const char*>(run->GetLoggerName()), static_cast<const char*>(wording));
}

BOOL CKalvixApp::CreateOPCLoggerTags(int transmitter)
{
    if (!m_options || !m_options->GetEnableOPC() || !m_opcServer)
        return FALSE;
    return m_opcTags->Create(transmitter, GetOPCLoggerNumber(transmitter));
}

void CKalvixApp::UpdateOPCLoggerProperty(int transmitter, int property, const void* value)
{
    if (!m_options || !m_options->GetEnableOPC() || !m_opcServer || !value)
        return;
    m_opcTags->UpdateProperty(transmitter, GetOPCLoggerNumber(transmitter, true), property, value);
}

void CKalvixApp::UpdateOPCLoggerText(int transmitter, int kind, const CString& text)
{
    if (!m_options || !m_options->GetEnableOPC() || !m_opcServer)
        return;
    m_opcTags->UpdateText(transmitter, GetOPCLoggerNumber(transmitter, true), kind, static_cast<const char*>(text));
}

CString CKalvixApp::GetOPCTagName(const CString& prefix, int property) const
{
    return CString(OPCTagName(static_cast<const char*>(prefix), property).c_str());
}

CString CKalvixApp::BuildOPCReadingsText(const CVekfile& run, const CPacketData& packet) const
{
    return m_formatter ? CString(::BuildOPCReadingsText(run, packet, *m_formatter).c_str()) : CString();
}

CString CKalvixApp::BuildOPCModuleUnitsText(const CVekfile& run, const CPacketData& packet) const
{
    return m_formatter ? CString(::BuildOPCModuleUnitsText(run, packet, *m_formatter).c_str()) : CString();
}

CString CKalvixApp::BuildOPCProbeNumbersText(const CVekfile& run, const CPacketData& packet) const
{
    return m_formatter ? CString(::BuildOPCProbeNumbersText(run, packet, *m_formatter).c_str()) : CString();
}

CString CKalvixApp::BuildOPCModuleTypeText(const CVekfile& run) const
{
    return m_formatter ? CString(::BuildOPCModuleTypeText(run, *m_formatter).c_str()) : CString();
}

void CKalvixApp::UpdateOPCF0Values(int transmitter, const CVekfile& run)
{
    if (!m_formatter || (m_features && !m_features->IsAnalysisShown(0, 0, kalvix_app_opc::kF0AnalysisType)))
        return;
    const std::string text = ::BuildOPCF0Text(run, *m_formatter);
    if (!text.empty())
        UpdateOPCLoggerText(transmitter, kOpcF0Values, CString(text.c_str()));
}

void CKalvixApp::PublishOPCReadings(int transmitter, const CPacketData& packet)
{
    if (!m_options || !m_options->GetEnableOPC() || !m_opcServer || packet.GetReadingCount() == 0)
        return;
    const CKalvixDoc* document = GetDocument();
    const CVekfile* run = document ? document->FindLiveLoggerRun(static_cast<WORD>(transmitter)) : nullptr;
    if (!run)
        return;
    const CString readings = BuildOPCReadingsText(*run, packet);
    UpdateOPCLoggerProperty(transmitter, kOpcReadings, static_cast<const char*>(readings));
    const CString unitsText = BuildOPCModuleUnitsText(*run, packet);
    UpdateOPCLoggerProperty(transmitter, kOpcModuleUnits, static_cast<const char*>(unitsText));
    const CString types = BuildOPCModuleTypeText(*run);
    UpdateOPCLoggerProperty(transmitter, kOpcModuleType, static_cast<const char*>(types));
    const CString numbers = BuildOPCProbeNumbersText(*run, packet);
    UpdateOPCLoggerProperty(transmitter, kOpcProbeNumbers, static_cast<const char*>(numbers));
    if (m_options->GetAddCalculationResultsToVantrelServer())
        UpdateOPCF0Values(transmitter, *run);
}

namespace kalvix_app_opc {

// The items a logger's packets feed: what goes stale when it falls silent
// (its identity, settings and the run's alarms do not).
bool IsPacketFedItem(const std::string& item)
{
    for (const char* fed : {"Reading[", "FoReading[", "SequenceID", "InternalTemperature", "BatteryLevel"})
        if (item.rfind(fed, 0) == 0)
            return true;
    return false;
}

} // namespace kalvix_app_opc

void CKalvixApp::MarkOPCLoggerSilent(int transmitter, bool silent)
{
    if (!m_options || !m_options->GetEnableOPC() || !m_opcServer)
        return;
    const int16_t stopped = silent ? 1 : 0;
    UpdateOPCLoggerProperty(transmitter, kOpcStopped, &stopped);
    // Heard again, the fed items stay as they are until their next values
    // come (written good): the values they hold are still the old ones.
    if (!silent)
        return;
    const std::string prefix = OPCLoggerPrefix(GetOPCLoggerNumber(transmitter, true)) + ".";
    COPCTag tag;
    for (int i = 0; i < m_opcServer->GetTagCount(); ++i)
        if (m_opcServer->GetTag(i, tag) && tag.name.rfind(prefix, 0) == 0 &&
            kalvix_app_opc::IsPacketFedItem(tag.name.substr(prefix.size())))
            m_opcServer->SetTagStatus(tag.name, kUaUncertainLastUsableValue);
}
