// The logger dump: read from the connected logger, stored as a file and,
// when the user asks, e-mailed to the maker's service department.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/ui/folder_dialog.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <ctime>

namespace kalvix_doc_logger_dump {
constexpr UINT kFileMissingMessage = 1862;
constexpr UINT kReplaceFileMessage = 1918;
constexpr UINT kServiceRequestMessage = 2003;
constexpr UINT kDumpMessage = 1949;
constexpr UINT kDiagnosticsUnsupportedMessage = 1946;
// Reported as the type until a logger has answered; it is not among the supported families below.
constexpr int kNoLoggerType = 27;

// Logger families whose memory can be dumped for the service department.
bool SupportsLoggerDiagnostics(int type)
{
    switch (type) {
    // The list has gaps: 11 to 14 and 21 fall to the default, so a plain range test from 10 to 26
    // would let in families that are refused here.
    case 10: case 15: case 16: case 17: case 18: case 19: case 20: case 22: case 23: case 24: case 25: case 26:
        return true;
    default:
        return false;
    }
}

CString DumpMessageText(UINT id, const CString& insert)
{
    CString text;
    AfxFormatString1(text, id, insert);
    return text;
}
} // namespace kalvix_doc_logger_dump

// The diagnostics dialog gathers the choices, a second request reads the dump, and the file is
// then mailed if wanted. Once past the frame test, every way through ends with the disconnect at
// the bottom, also after Cancel.
void CKalvixDoc::SendLoggerDump(const CString& reference, int loggerType, bool serviceRequest, QWidget* parent)
{
    using namespace kalvix_doc_logger_dump;
    (void)parent;
    if (m_frame == nullptr)
        return;
    SLoggerDiagnosticsRequest diagnostics{reference, loggerType, serviceRequest, {}};
    diagnostics.serviceAddress = m_serviceAddress;
    // Only a service request lets the dialog identify the logger itself, with the family check on;
    // an unsupported or unreachable logger answers false.
    if (serviceRequest)
        diagnostics.identify = [this](CString* text, int* type, QWidget* owner) {
            return IdentifyLoggerForDiagnostics(true, text, type, owner) == 1;
        };
    CString sendReference = reference;
    if (CCommandRunners::Run(diagnostics).value_or(IDCANCEL) == IDOK) {
        // The dialog may have changed the reference during a service request; otherwise the
        // caller's stays in use.
        if (serviceRequest)
            sendReference = diagnostics.reference;
        // The two parts are joined as they are, so the folder has to end with its separator.
        const CString path = diagnostics.folder + diagnostics.fileName;
        // Choice 0 means do not send; any other value also selects the address further down.
        bool send = diagnostics.sendChoice != 0;
        // A dump file of that name already there is replaced only when the
        // user says so (once: the dialog may have asked already); otherwise
        // the old file would go out as the new dump.
        bool write = DirectoryExists(diagnostics.folder);
        if (write && kalvix::afx::IsFilePath(path) && !diagnostics.replaceAgreed) {
            write = AfxMessageBox(DumpMessageText(kReplaceFileMessage, path), MB_YESNO | MB_ICONQUESTION) == IDYES;
            // A No to replacing the file cancels the mail too. A missing folder leaves the wish to
            // send standing, so the user is told below that the file is not there.
            send = send && write;
        }
        // An empty path stands for nothing to write; the dump request runs all the same.
        SLoggerDumpRequest dump{diagnostics.loggerType, write ? path : CString(),
                                m_options != nullptr && m_options->GetSendLoggerDumpAsZipFile() != 0,
                                m_options != nullptr ? m_options->GetLoggerDumpZipPassword() : CString()};
        if (CCommandRunners::Run(dump).value_or(IDCANCEL) == IDOK && send) {
            if (!kalvix::afx::IsFilePath(path)) {
                AfxMessageBox(DumpMessageText(kFileMissingMessage, path), MB_OK | MB_ICONEXCLAMATION);
            } else {
                CString subject, message;
                if (serviceRequest) {
                    subject.Format("Automated Service Request %s #%s",
                                   GetLoggerTypeName(diagnostics.loggerType).c_str(), sendReference.GetString());
                    message.LoadString(kServiceRequestMessage);
                } else {
                    char when[32] = {};
                    const std::time_t now = std::time(nullptr);
                    // The text starts with a space because it follows the reference, and 14:07 is
                    // written as 14-07.
                    std::strftime(when, sizeof when, " %Y-%m-%d %H-%M", std::localtime(&now));
                    AfxFormatString2(message, kDumpMessage, sendReference, when);
                }
                const CString address =
                    m_serviceAddress ? m_serviceAddress(diagnostics.sendChoice) : CString();
                SendFileByEmail(path, diagnostics.fileName, message, address, subject);
            }
        }
    }
    // The flag is up only during the disconnect, so code running within that call can tell that a
    // dump is being finished.
    m_bFinishingLoggerDump = true;
    if (m_disconnectLogger)
        m_disconnectLogger();
    m_bFinishingLoggerDump = false;
}

// Returns 1 only for a logger that was reached and, with the check on, is of a supported family. A
// refused logger gives 0 but still leaves its type and identity in the outputs. The early return
// leaves them untouched.
int CKalvixDoc::IdentifyLoggerForDiagnostics(bool check, CString* text, int* type, QWidget* parent)
{
    using namespace kalvix_doc_logger_dump;
    (void)parent;
    if (m_bBusy || m_frame == nullptr || m_pCommsManager == nullptr)
        return 0;
    m_bBusy = true;
    *type = kNoLoggerType;
    text->Empty();
    int result = 0;
    if (CLogger* logger = ReachLoggerForDownload(m_pCommsManager, true, false, true)) {
        const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        *type = attributes->GetLoggerType();
        // Every logger read counts as the last one seen, also one refused.
        if (m_options != nullptr)
            m_options->SetLastLoggerType(*type);
        *text = attributes->GetIdentityString(0);
        // An accepted logger is not disconnected here; SendLoggerDump does that at its end. A
        // refused one is let go at once.
        if (!check || SupportsLoggerDiagnostics(*type)) {
            result = 1;
        } else {
            logger->Disconnect();
            // The busy flag is dropped before the message box, so it does not block other commands
            // while the box waits for the user.
            m_bBusy = false;
            ShowMessageBox(kDiagnosticsUnsupportedMessage, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    m_bBusy = false;
    return result;
}
