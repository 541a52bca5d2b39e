#include "kalvix/app/help_utility.h"

#include "kalvix/app/installation_profile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

CHelpUtility::Viewer& HelpViewer()
{
    static CHelpUtility::Viewer viewer;
    return viewer;
}

struct STopicRow
{
    UINT id;
    const char* name;
};

// Dialog ids and their topics, in the order of the ids.
constexpr STopicRow kTopics[] = {
    {100, "HIDD_ABOUTBOX"},
    {240, "HIDD_PROBE_SELECTION"},
    {261, "HIDD_DATA_EXPORT"},
    {277, "HIDD_VEKFILE_PROPERTIES"},
    {331, "HIDD_FILESELECTIONDLG"},
    {516, "HIDD_GLOBAL_OPTIONS_UNITS"},
    {518, "HIDD_GLOBAL_OPTIONS_DIRECTORIES_MAIN"},
    {528, "HIDD_SAVED_ZOOMS"},
    {530, "HIDD_VEKFILE_NOTES"},
    {574, "HIDD_GLOBAL_DEBUG_OPTIONS"},
    {577, "HIDD_GLOBAL_OPTIONS_GENERAL"},
    {680, "HIDD_RETRY"},
    {1586, "HIDD_PROBETOOLBAR"},
    {1587, "HIDD_DIALOG_REAL_TIME_TOOL"},
    {2464, "HIDD_GLOBAL_DEBUG_TELEMETRY_OPTIONS"},
    {2773, "HIDD_CANCEL_PREDICTION"},
    {3182, "HIDD_REAL_TIME_TOOL_Rax21"},
    {3187, "HIDD_LOGGER_TOOLBAR"},
    {3376, "HIDD_CUSTOMIZE_GENERAL"},
    {3377, "HIDD_CUSTOMIZE_ANALYSES"},
    {3380, "HIDD_STARTUP_DIALOG"},
    {3392, "HIDD_APPLY_CORRECTION_FACTORS"},
    {3393, "HIDD_LOGGER_LEDS"},
    {5228, "HIDD_CUSTOM_UNITS"},
    {5496, "HIDD_REAL_TIME_ALERT_DLG_NOT_TUS"},
    {57666, "HIDD_HELP_INDEX"},
};

std::string FolderOf(const CString& path)
{
    const std::string text = static_cast<const char*>(path);
    const size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : text.substr(0, slash);
}

bool MatchesAliasName(const std::string& name)
{
    return name.size() >= 10 && name.compare(0, 6, "Kalvix") == 0 && name.compare(name.size() - 4, 4, ".ali") == 0;
}

} // namespace

CHelpUtility::CHelpUtility(const CString& helpFile, int productFamily)
    : m_helpFile(helpFile), m_productFamily(productFamily)
{
}

CHelpUtility::Viewer CHelpUtility::SetViewer(Viewer viewer)
{
    Viewer previous = std::move(HelpViewer());
    HelpViewer() = std::move(viewer);
    return previous;
}

BOOL CHelpUtility::LoadAliases()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(FolderOf(m_helpFile), ec))
        if (entry.is_regular_file(ec) && MatchesAliasName(entry.path().filename().string()))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        if (!in)
            continue;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            m_aliases[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return TRUE;
    }
    return FALSE;
}

CString CHelpUtility::GetTopicName(UINT dialogId) const
{
    if (dialogId == 3393)
        return m_productFamily == kProductOven ? CString("HIDD_LOGGER_LEDS") : CString("HIDD_LOGGER_LEDS_Korb3");
    const auto it = std::lower_bound(std::begin(kTopics), std::end(kTopics), dialogId,
                                     [](const STopicRow& row, UINT id) { return row.id < id; });
    return it != std::end(kTopics) && it->id == dialogId ? CString(it->name) : CString();
}

bool CHelpUtility::LookupAlias(const CString& name, CString& topic) const
{
    const auto it = m_aliases.find(static_cast<const char*>(name));
    if (it == m_aliases.end())
        return false;
    topic = CString(it->second.c_str());
    return true;
}

BOOL CHelpUtility::ShowDialogHelp(UINT dialogId)
{
    CString topic;
    if (LookupAlias(GetTopicName(dialogId), topic)) {
        ShowTopic(topic);
        return TRUE;
    }
    ShowDefaultTopic();
    return FALSE;
}

void CHelpUtility::ShowTopic(const CString& topic)
{
    if (HelpViewer())
        HelpViewer()(m_helpFile, topic);
}

void CHelpUtility::ShowDefaultTopic()
{
    if (HelpViewer())
        HelpViewer()(m_helpFile, CString());
}

UINT GetThermocoupleCorrectionHelpId(int productFamily, bool zavSurveyActive, bool veradazActive)
{
    if (zavSurveyActive)
        return 201;
    if (productFamily == kProductSolar)
        return 5401;
    if (productFamily == kProductOven)
        return 3311;
    if (veradazActive)
        return 1414;
    return 2458;
}

UINT GetLoggerCorrectionFileHelpId(int productFamily)
{
    return productFamily == kProductOven ? 3312 : 3231;
}
