// The catalogue of the installation's printed documentation (the manuals
// database): its six tables as rows, read whole. The manuals browser reads
// it through IManualsCatalogue; the rows are filtered in code, never by
// text spliced into a query.
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

struct SManualLanguageRow
{
    long id = 0;
    CString name;   // the English name ("English", "French", ...)
};
struct SManualTypeRow
{
    long id = 0;
    CString name;   // "Manual", "User Guide", "Quick Reference Guide"
};
struct SManualGroupRow
{
    long id = 0;
    CString name;
    long typeId = 0;
};
struct SManualProductRow
{
    long id = 0;
    CString description;
};
struct SManualRecordRow
{
    long id = 0;
    long groupId = 0;
    long productId = 0;
};
struct SManualPartNumberRow
{
    long id = 0;
    CString partNumber;   // the leading part of the PDF's name, or empty
    CString fileName;     // the PDF's exact name when there is no part number
    CString description;
    long languageId = 0;
    long groupId = 0;
};

// A catalogue that cannot be read: the description says why.
class CManualsCatalogueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class IManualsCatalogue
{
public:
    virtual ~IManualsCatalogue() = default;
    // Each table whole, in its stored order; CManualsCatalogueError when the
    // catalogue cannot be read.
    virtual std::vector<SManualLanguageRow> Languages() const = 0;
    virtual std::vector<SManualTypeRow> Types() const = 0;
    virtual std::vector<SManualGroupRow> Groups() const = 0;
    virtual std::vector<SManualProductRow> Products() const = 0;
    virtual std::vector<SManualRecordRow> Records() const = 0;
    virtual std::vector<SManualPartNumberRow> PartNumbers() const = 0;
};

// A catalogue held in memory (tests, and catalogues read by other means).
class CMemoryManualsCatalogue : public IManualsCatalogue
{
public:
    std::vector<SManualLanguageRow> languages;
    std::vector<SManualTypeRow> types;
    std::vector<SManualGroupRow> groups;
    std::vector<SManualProductRow> products;
    std::vector<SManualRecordRow> records;
    std::vector<SManualPartNumberRow> partNumbers;

    std::vector<SManualLanguageRow> Languages() const override { return languages; }
    std::vector<SManualTypeRow> Types() const override { return types; }
    std::vector<SManualGroupRow> Groups() const override { return groups; }
    std::vector<SManualProductRow> Products() const override { return products; }
    std::vector<SManualRecordRow> Records() const override { return records; }
    std::vector<SManualPartNumberRow> PartNumbers() const override { return partNumbers; }
};

// One language version of a document, as the browser lists it.
struct SManualVersion
{
    CString partNumber;
    CString languageText;   // the display text of its language
    CString fileName;
    int installed = 0;      // found in the program's folders (other-location view)
};

// One document in the languages found.
struct SManualItem
{
    CString title;
    std::vector<SManualVersion> versions;   // sorted by language text
    int chosen = -1;                        // the version shown
};

enum EManualList { kManualList = 0, kUserGuideList = 1, kQuickReferenceList = 2, kManualListCount = 3 };

struct SManualLists
{
    std::vector<SManualItem> lists[kManualListCount];
    bool Empty() const { return lists[0].empty() && lists[1].empty() && lists[2].empty(); }
};

struct SManualsListOptions
{
    int languageCode = 2;                 // the program's current language
    std::vector<CString> productNames;    // "All" first, then the installed products
    CString manualsRoot;                  // where the PDF folders are looked for
    CString programFolder;                // the installed folders (other-location view)
    bool otherLocation = false;
    std::function<CString(UINT)> textOf;  // display texts of the languages
};

// The documents of the installation's products in the lists of their
// types, each in the languages whose file exists, titled in the current
// language, else English, French, German, else the last description read.
SManualLists BuildManualLists(const IManualsCatalogue& catalogue, const SManualsListOptions& options);

// The folder of a list under a root ("Manuals", "Manuals/User-Guides",
// "Manuals/Quick-Ref-Guides").
CString ManualListFolder(int list);
// The language's name of a language code (empty for no language), and the
// string id of a name's display text (0 when it has none).
CString ManualLanguageName(int languageCode);
UINT ManualLanguageTextId(const CString& name);

// The file of a version in a folder: the exact file name when the part
// number is empty (refused when it names a folder or ".."), else the first
// PDF, in name order, whose name is the part number followed by something
// other than a letter or digit (MAN1 finds MAN1-EN.pdf, never MAN10.pdf).
// Empty when there is none.
CString FindManualFile(const CString& folder, const CString& partNumber, const CString& fileName);
// Whether a file name belongs to a part number by that rule.
bool ManualFileMatches(const CString& name, const CString& partNumber);

// The list and item of a grid row (row 0 and the title rows of later
// lists hold none): false when the row holds no item.
bool ManualItemAtRow(const SManualLists& lists, int row, int& list, int& item);
