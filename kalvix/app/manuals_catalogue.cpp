#include "kalvix/app/manuals_catalogue.h"

#include "platform/afx/system_path.h"

#include <algorithm>
#include <cctype>

namespace {

struct SManualLanguageName
{
    int code;
    const char* name;
    UINT textId;
};
constexpr SManualLanguageName kManualLanguages[] = {
    {0, "Simplified Chinese", 1922}, {1, "Czech", 1923},     {2, "English", 1924},      {3, "Spanish", 1925},
    {4, "French", 1926},             {5, "German", 1927},    {-1, "Greek", 1945},       {6, "Italian", 1928},
    {7, "Japanese", 1929},           {8, "Korean", 1930},    {9, "Polish", 1931},       {10, "Portuguese", 1933},
    {11, "Russian", 1932},           {12, "Slovakian", 1934}, {13, "Vietnamese", 2859}, {14, "Traditional Chinese", 1935},
};

CString JoinManualFolder(const CString& root, const CString& folder)
{
    if (root.IsEmpty())
        return folder;
    const bool slash = root.Right(1) == "/" || root.Right(1) == "\\";
    return root + (slash ? "" : "/") + folder;
}

int ManualListOfType(const CString& typeName)
{
    if (typeName == "Manual")
        return kManualList;
    if (typeName == "User Guide")
        return kUserGuideList;
    if (typeName == "Quick Reference Guide")
        return kQuickReferenceList;
    return -1;
}

bool IsPlainManualFileName(const CString& name)
{
    return !name.IsEmpty() && name.Find('/') < 0 && name.Find('\\') < 0 && name != ".." && name != ".";
}

} // namespace

CString ManualListFolder(int list)
{
    switch (list) {
    case kManualList: return "Manuals";
    case kUserGuideList: return "Manuals/User-Guides";
    case kQuickReferenceList: return "Manuals/Quick-Ref-Guides";
    default: return CString();
    }
}

CString ManualLanguageName(int languageCode)
{
    for (const SManualLanguageName& language : kManualLanguages)
        if (language.code == languageCode && languageCode >= 0)
            return language.name;
    return CString();
}

UINT ManualLanguageTextId(const CString& name)
{
    for (const SManualLanguageName& language : kManualLanguages)
        if (name == language.name)
            return language.textId;
    return 0;
}

bool ManualFileMatches(const CString& name, const CString& partNumber)
{
    if (partNumber.IsEmpty() || name.GetLength() < partNumber.GetLength() + 4)
        return false;
    if (name.Left(partNumber.GetLength()) != partNumber)
        return false;
    CString extension = name.Right(4);
    extension.MakeLower();
    if (extension != ".pdf")
        return false;
    // The part number must end where the name's next character is neither a
    // letter nor a digit, else MAN1 would open MAN10.
    const char next = name[partNumber.GetLength()];
    return !std::isalnum(static_cast<unsigned char>(next));
}

CString FindManualFile(const CString& folder, const CString& partNumber, const CString& fileName)
{
    if (partNumber.IsEmpty()) {
        if (!IsPlainManualFileName(fileName))
            return CString();
        const CString path = JoinManualFolder(folder, fileName);
        return kalvix::afx::IsFilePath(path) ? path : CString();
    }
    std::vector<kalvix::afx::SFolderEntry> entries;
    if (!kalvix::afx::ListFolder(folder, entries))
        return CString();
    std::vector<CString> names;
    for (const kalvix::afx::SFolderEntry& entry : entries)
        if (!entry.folder && ManualFileMatches(entry.name, partNumber))
            names.push_back(entry.name);
    if (names.empty())
        return CString();
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return JoinManualFolder(folder, names.front());
}

SManualLists BuildManualLists(const IManualsCatalogue& catalogue, const SManualsListOptions& options)
{
    SManualLists lists;
    auto text = [&options](UINT id) { return options.textOf && id != 0 ? options.textOf(id) : CString(); };
    const std::vector<SManualLanguageRow> languages = catalogue.Languages();
    const std::vector<SManualTypeRow> types = catalogue.Types();
    const std::vector<SManualGroupRow> groups = catalogue.Groups();
    const CString currentName = ManualLanguageName(options.languageCode);
    long currentId = 0, englishId = 0, frenchId = 0, germanId = 0;
    for (const SManualLanguageRow& language : languages) {
        if (language.name == currentName)
            currentId = language.id;
        if (language.name == "English")
            englishId = language.id;
        if (language.name == "French")
            frenchId = language.id;
        if (language.name == "German")
            germanId = language.id;
    }
    // The installation's products, and the documents linked to them (all of
    // them when no product matches).
    std::vector<long> products;
    for (const SManualProductRow& product : catalogue.Products())
        if (std::find(options.productNames.begin(), options.productNames.end(), product.description)
            != options.productNames.end())
            products.push_back(product.id);
    std::vector<long> documents;
    for (const SManualRecordRow& record : catalogue.Records())
        if (products.empty() || std::find(products.begin(), products.end(), record.productId) != products.end())
            documents.push_back(record.groupId);
    const std::vector<SManualPartNumberRow> partNumbers = catalogue.PartNumbers();
    for (long document : documents) {
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [document](const SManualGroupRow& g) { return g.id == document; });
        if (group == groups.end())
            continue;
        const auto type = std::find_if(types.begin(), types.end(),
                                       [&group](const SManualTypeRow& t) { return t.id == group->typeId; });
        const int list = type != types.end() ? ManualListOfType(type->name) : -1;
        if (list < 0)
            continue;
        const CString folder = JoinManualFolder(options.manualsRoot, ManualListFolder(list));
        SManualItem item;
        CString lastDescription, lastText, english, french, german;
        for (const SManualPartNumberRow& row : partNumbers) {
            if (row.groupId != document)
                continue;
            if (FindManualFile(folder, row.partNumber, row.fileName).IsEmpty())
                continue;
            const bool untitled = item.title.IsEmpty();
            if (untitled)
                lastDescription = row.description;
            if (row.languageId == englishId && englishId != 0)
                english = row.description;
            if (row.languageId == frenchId && frenchId != 0)
                french = row.description;
            if (row.languageId == germanId && germanId != 0)
                german = row.description;
            if (row.languageId == currentId && currentId != 0)
                item.title = row.description;
            const auto language = std::find_if(languages.begin(), languages.end(),
                                               [&row](const SManualLanguageRow& l) { return l.id == row.languageId; });
            if (language == languages.end())
                continue;
            SManualVersion version{row.partNumber, text(ManualLanguageTextId(language->name)), row.fileName, 0};
            if (untitled)
                lastText = version.languageText;
            if (options.otherLocation && !row.partNumber.IsEmpty()) {
                const CString installed = JoinManualFolder(options.programFolder, ManualListFolder(list));
                version.installed = FindManualFile(installed, row.partNumber, CString()).IsEmpty() ? 0 : 1;
            }
            const auto at = std::find_if(item.versions.begin(), item.versions.end(), [&version](const SManualVersion& v) {
                return v.languageText.Compare(version.languageText) > 0;
            });
            item.versions.insert(at, version);
        }
        if (item.versions.empty())
            continue;
        CString chosenText;
        if (item.title.IsEmpty()) {
            if (!english.IsEmpty()) {
                item.title = english;
                chosenText = text(ManualLanguageTextId("English"));
            } else if (!french.IsEmpty()) {
                item.title = french;
                chosenText = text(ManualLanguageTextId("French"));
            } else if (!german.IsEmpty()) {
                item.title = german;
                chosenText = text(ManualLanguageTextId("German"));
            } else {
                item.title = lastDescription;
                chosenText = lastText;
            }
        }
        if (chosenText.IsEmpty())
            chosenText = text(ManualLanguageTextId(currentName));
        for (size_t i = 0; i < item.versions.size() && !chosenText.IsEmpty(); ++i)
            if (item.versions[i].languageText == chosenText) {
                item.chosen = static_cast<int>(i);
                break;
            }
        std::vector<SManualItem>& target = lists.lists[list];
        const bool listed = std::any_of(target.begin(), target.end(), [&item](const SManualItem& other) {
            return other.versions.front().partNumber == item.versions.front().partNumber;
        });
        if (!listed)
            target.push_back(std::move(item));
    }
    return lists;
}

bool ManualItemAtRow(const SManualLists& lists, int row, int& list, int& item)
{
    const int m = static_cast<int>(lists.lists[kManualList].size());
    const int u = static_cast<int>(lists.lists[kUserGuideList].size());
    const int a = m > 0 ? m + 2 : 1;
    const int b = u > 0 ? a + u + 1 : a;
    if (row < a) {
        list = kManualList;
        item = row - 1;
    } else if (row < b) {
        list = kUserGuideList;
        item = row - a;
    } else {
        list = kQuickReferenceList;
        item = row - b;
    }
    return item >= 0 && item < static_cast<int>(lists.lists[list].size());
}
