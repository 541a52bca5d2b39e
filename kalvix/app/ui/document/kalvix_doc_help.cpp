// Help topics, the manual files beside the program and the manuals
// browser.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/help_utility.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/language_codes.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/storage/file_list.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// The guide's pages by their topic names in the alias file; a help without
// them shows the topics of these ids.
constexpr const char* kGuideGettingStarted = "HIDD_GETTING_STARTED";
constexpr const char* kGuideSurveys = "HIDD_SURVEY_GUIDE";
constexpr UINT kHelpTopicGettingStarted = 3393;
constexpr UINT kHelpTopicSurveys = 3394;

bool OpenWithDesktop(const CString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(kalvix::afx::ToSystemPath(static_cast<const char*>(path)))));
}

} // namespace

void CKalvixDoc::RegisterHelpCommands()
{
    if (!m_openFile)
        m_openFile = OpenWithDesktop;
    auto help = [](const char* guide, UINT topic) {
        const CKalvixApp* app = CKalvixApp::GetApp();
        CHelpUtility* utility = app != nullptr ? app->GetHelpUtility() : nullptr;
        if (utility != nullptr && utility->ShowNamedTopic(guide))
            return;
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(topic);
    };
    OnCommand(ID_HELP_TOPIC, [help] { help(kGuideGettingStarted, kHelpTopicGettingStarted); });
    OnCommand(ID_HELP_SURVEY_TOPIC, [help] { help(kGuideSurveys, kHelpTopicSurveys); });
    // A manual that is not installed is said, not passed over in silence.
    auto manual = [this](const char* subfolder, const CString& pattern, const char* name) {
        if (OpenManualFile(subfolder, pattern))
            return;
        IAppServices* services = GetAppServices();
        CString folder = services != nullptr ? services->GetProgramFolder() : CString();
        if (!folder.IsEmpty() && folder.Right(1) != "/")
            folder += "/";
        CString text;
        text.Format("The %s is not installed: no file was found in %s%s.", name, folder.GetString(), subfolder);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    };
    OnCommand(ID_OPEN_QUICK_REFERENCE, [manual] { manual("QRG", kManualPattern, "Quick Reference Guide"); });
    OnCommand(ID_OPEN_MANUAL, [manual] { manual("Manual", kManualPattern, "manual"); });
    OnCommand(ID_OPEN_ACCESSORIES_MANUAL, [manual] { manual("Manuals", kAccessoriesPattern, "accessories list"); });
    OnCommand(ID_MANUALS_BROWSER, [this] {
        SManualsBrowserRequest request;
        int current = kLanguageNone;
        if (m_appHooks.languages) {
            std::vector<int> installed;
            m_appHooks.languages(installed, current);
        }
        if (current != kLanguageNone)
            request.languageCode = current;
        // The catalogue names its products; the installation's product
        // name is searched beside every product's documents.
        CString product;
        product.LoadString(SInstallationProfile::ForFamily(GetProductFamily()).productNameId);
        request.productNames = {"All"};
        if (!product.IsEmpty())
            request.productNames.push_back(product);
        request.openFile = m_openFile;
        CCommandRunners::Run(request);
    });
}

bool CKalvixDoc::OpenManualFile(const CString& subfolder, const CString& pattern)
{
    IAppServices* services = GetAppServices();
    CString folder = services != nullptr ? services->GetProgramFolder() : CString();
    if (!folder.IsEmpty() && folder.Right(1) != "/")
        folder += "/";
    folder += subfolder;
    // The search lists its files in name order, so the choice does not
    // depend on the file system's order.
    CFileSearch search;
    if (!search.Search(folder, pattern, 0, 1, 1) || search.GetCount() == 0)
        return false;
    return m_openFile(CString(search.GetAt(0)->m_szFullName));
}
