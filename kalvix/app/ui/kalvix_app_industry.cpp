// The industry choice (Tools > Change Industry): the installation's product
// family written to the program folder's profile, taking effect when the
// program starts again, which it offers to do at once on the new family's
// sample run.
#include "kalvix/app/ui/kalvix_app.h"

#include "kalvix/app/ui/change_industry_dlg.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <filesystem>

namespace {

constexpr UINT kIndustryCaption = 3471;
constexpr UINT kIndustryPrompt = 3472;
constexpr UINT kIndustryRestartOffer = 3473;
constexpr UINT kIndustryNotWritable = 3474;

} // namespace

std::string CKalvixApp::FamilySamplePath(int family) const
{
    namespace fs = std::filesystem;
    const std::string name = FamilySampleRunName(family);
    std::vector<fs::path> places;
    // The copy in the user's runs folder first (an installed program's),
    // then the program folder's own.
    if (m_options)
        places.push_back(fs::path(m_options->GetVekfileDir().str()) / name);
    places.push_back(fs::path(m_programFolder) / "Samples" / name);
    for (const fs::path& place : places) {
        std::error_code ec;
        if (fs::is_regular_file(place, ec))
            return place.string();
    }
    return std::string();
}

void CKalvixApp::OnChangeIndustry()
{
    std::vector<int> families(std::begin(kInstallationFamilies), std::end(kInstallationFamilies));
    std::vector<QString> names;
    for (int family : families)
        names.push_back(kalvix::ui::ToQString(Text(SInstallationProfile::ForFamily(family).productNameId)));
    CChangeIndustryDlg dialog(families, names, m_profile.productFamily, kalvix::ui::ToQString(Text(kIndustryCaption)),
                              kalvix::ui::ToQString(Text(kIndustryPrompt)), m_frame.get());
    if (dialog.DoModal() != IDOK)
        return;
    const int family = dialog.GetFamily();
    if (family == 0 || family == m_profile.productFamily)
        return;
    SInstallationProfile chosen = m_profile;
    chosen.productFamily = family;
    chosen.startupMode = SInstallationProfile::FamilyOffersMode(family, m_profile.startupMode) ? m_profile.startupMode
                                                                                                 : kStartupStandard;
    const std::string path = m_programFolder + "/" + kInstallationProfileFile;
    // An installed program's folder belongs to the system: it is never
    // written, even where the user could (as root).
    if (IsProgramFolderInstalled() || !chosen.Write(path)) {
        CString text = Text(kIndustryNotWritable);
        text.Replace("%1", path.c_str());
        text.Replace("%2", std::to_string(family).c_str());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (AfxMessageBox(Text(kIndustryRestartOffer), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The program ends as File > Exit ends it (the user may keep it open by
    // cancelling the save of a changed run) and then starts again.
    m_restartArguments.clear();
    if (const std::string sample = FamilySamplePath(family); !sample.empty())
        m_restartArguments.push_back(sample);
    m_restartRequested = true;
    if (m_frame && !m_frame->close())
        m_restartRequested = false;
}
