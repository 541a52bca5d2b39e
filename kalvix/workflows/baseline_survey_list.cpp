/*
 * Builds the sorted list of stored surveys for a wizard kind and decides whether a survey holds
 * anything to judge a run by. A scan walks the folder tree, tries each file as a run, drops those
 * of another run type or without the parts the kind needs, and sorts the rest by title. Column
 * numbers depend on the wizard kind, so SurveyColumnText, BaselineSurveyTitleColumn and
 * SortBaselineSurveys have to agree on them. Nothing is kept between calls; a new scan reads the
 * files again.
 */
#include "kalvix/workflows/baseline_survey_list.h"

#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/silent_record_reading.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace baseline_survey_list {
namespace {

// Where a run file keeps its run.
constexpr const char* kSurveyRunRoot = "Vekfiles\\Vekfile0";
constexpr int kSurveyOperatorKind = 12;
constexpr int kSurveyReflowKind = 9;

// Appends to files and descends into a sub-folder as soon as it meets one. A folder that cannot be
// listed adds nothing, and the paths already found stay.
void ListSurveyCandidates(const CString& folder, std::vector<CString>& files)
{
    std::vector<kalvix::afx::SFolderEntry> entries;
    if (!kalvix::afx::ListFolder(folder.GetString(), entries))
        return;
    const CString base = folder.IsEmpty() || folder.Right(1) == "/" ? folder : folder + "/";
    for (const kalvix::afx::SFolderEntry& entry : entries) {
        if (entry.folder) {
            // Linked folders are not entered, since a link back to a parent would make the
            // recursion endless.
            if (!entry.link)
                ListSurveyCandidates(base + entry.name, files);
        } else {
            files.push_back(base + entry.name);
        }
    }
}

// The result refers into the item and lives no longer than it does. A column past the last one
// yields the last text, so the range check is left to SortBaselineSurveys.
const CString& SurveyColumnText(const SBaselineSurveyItem& item, int wizardKind, int column)
{
    if (wizardKind == kSurveyOperatorKind)
        return column == 0 ? item.oven : item.title;
    return column == 0 ? item.title : column == 1 ? item.oven : item.recipe;
}

} // namespace
} // namespace baseline_survey_list

bool IsBaselineSurveyRunType(int runType)
{
    return runType == 4 || runType == 6;
}

bool SurveyCanJudgeRuns(const CVekfile& survey, int wizardKind)
{
    const CProcessFile* setup = survey.GetProcessFile();
    const CRecipe* recipe = setup != nullptr ? setup->GetRecipe() : nullptr;
    if (recipe == nullptr)
        return false;
    if (wizardKind == 9)
        return recipe->GetToleranceCurve(0) != nullptr;
    // The cast gives null for a recipe of another class, which then counts as having no limits.
    // Either kind of limits is enough.
    const auto* limits = dynamic_cast<const CFurnaceRecipe*>(recipe);
    return limits != nullptr && (limits->GetTemperatureLimits() != nullptr || limits->GetTimeLimits() != nullptr);
}

std::vector<SBaselineSurveyItem> ScanBaselineSurveys(const CString& folder, int wizardKind, const CString& noneText)
{
    using namespace baseline_survey_list;
    std::vector<SBaselineSurveyItem> items;
    if (folder.IsEmpty())
        return items;
    std::vector<CString> files;
    ListSurveyCandidates(folder, files);
    for (const CString& path : files) {
        // Only the run's record and its process file are read: the list
        // never needs the readings.
        auto run = std::make_unique<CVekfile>(0);
        // Both masks are set before the read, because they choose what it loads.
        run->SetLoadMask(CVekfile::loadProcessFile);
        run->SetLoadMask2(0);
        // Any other file of the folder (a recipe, an oven, a curve) is
        // passed over without a word.
        try {
            if (!ReadStoredObjectSilently(run.get(), path, "CVekfile", kSurveyRunRoot))
                continue;
        } catch (...) {
            // A file that throws costs only its own entry; the unique_ptr frees the partly read
            // run.
            continue;
        }
        if (!IsBaselineSurveyRunType(run->GetRunType()))
            continue;
        const COven* oven = run->GetOven();
        const CRecipe* recipe = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetRecipe() : nullptr;
        SBaselineSurveyItem item;
        item.title = PathTitle(path);
        item.path = path;
        // This kind leaves the recipe text empty and takes the maker as stored, even when blank;
        // noneText is not used here.
        if (wizardKind == kSurveyOperatorKind) {
            if (oven == nullptr)
                continue;
            item.oven = oven->GetManufacturer();
        } else if (wizardKind == kSurveyReflowKind) {
            if (oven == nullptr || recipe == nullptr)
                continue;
            // The first text that is not empty wins: the oven file's title, then the maker, then
            // noneText. The recipe below follows the same order with its own name.
            item.oven = !oven->GetFilePath().IsEmpty() ? PathTitle(oven->GetFilePath())
                        : !oven->GetManufacturer().IsEmpty() ? oven->GetManufacturer() : noneText;
            item.recipe = !recipe->GetFilePath().IsEmpty() ? PathTitle(recipe->GetFilePath())
                          : !recipe->GetName().IsEmpty() ? recipe->GetName() : noneText;
        } else {
            continue;
        }
        items.push_back(item);
    }
    SortBaselineSurveys(items, wizardKind, BaselineSurveyTitleColumn(wizardKind), false);
    return items;
}

int CompareSurveyTexts(const CString& a, const CString& b)
{
    // Compared as unsigned, bytes from 0x80 up sort after all ASCII; as signed characters they
    // could sort before it.
    const auto* x = reinterpret_cast<const unsigned char*>(a.GetString());
    const auto* y = reinterpret_cast<const unsigned char*>(b.GetString());
    for (;; ++x, ++y) {
        // The terminating zero takes part in the comparison, so a prefix comes first: "Oven"
        // against "Oven2" compares 0 with '2' and gives -1.
        if (*x != *y)
            return *x < *y ? -1 : 1;
        if (*x == 0)
            return 0;
    }
}

int BaselineSurveyTitleColumn(int wizardKind)
{
    return wizardKind == baseline_survey_list::kSurveyOperatorKind ? 1 : 0;
}

bool SortBaselineSurveys(std::vector<SBaselineSurveyItem>& items, int wizardKind, int column, bool descending)
{
    using namespace baseline_survey_list;
    // An unknown wizard kind has 0 columns, so every column is refused and the items keep their
    // order.
    const int columns = wizardKind == kSurveyOperatorKind ? 2 : wizardKind == kSurveyReflowKind ? 3 : 0;
    if (column < 0 || column >= columns)
        return false;
    // Stability lets sorts build on each other: after sorting by title and then by oven, surveys
    // of one oven are still in title order.
    std::stable_sort(items.begin(), items.end(), [&](const SBaselineSurveyItem& a, const SBaselineSurveyItem& b) {
        const int order = CompareSurveyTexts(SurveyColumnText(a, wizardKind, column), SurveyColumnText(b, wizardKind, column));
        // Descending uses its own strict test. Negating the ascending one would report equal texts
        // as ordered, which the sort does not allow.
        return descending ? order > 0 : order < 0;
    });
    return true;
}
