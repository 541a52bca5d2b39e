// Texts by string id.
//
// The program holds only numeric ids; the texts come from the language pack
// (langpack/<lang>/strings.tsv: one "id<TAB>text" line per text, with "\n",
// "\t" and "\\" escaped). The user-interface side fills the table at start-up
// and may replace it when the language changes; tests fill a small table of
// their own with CScopedStringTable.
//
// Core code (no Qt) looks texts up with LoadStringText(id); an id without a
// text gives an empty string, as LoadString did. Texts are held in
// Windows-1252 like every narrow string of the program: a UTF-8 file is
// converted when it is parsed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class CStringTable
{
public:
    using Texts = std::map<std::uint32_t, std::string>;

    // The one table of the process.
    static CStringTable& Instance();

    // Look-up. Get() returns an empty text for an unknown id.
    std::string Get(std::uint32_t id) const;
    bool Lookup(std::uint32_t id, std::string& text) const;
    bool Has(std::uint32_t id) const;
    std::size_t Size() const;

    // Filling.
    void Set(std::uint32_t id, std::string_view text);
    void Clear();
    void Replace(Texts texts);   // swaps in a whole table at once
    Texts Snapshot() const;

    // Parses the text of a strings.tsv file and replaces the table with it.
    // Blank lines and lines starting with '#' are skipped. On a malformed line
    // (no tab, an id that is not a decimal number, a duplicate id) nothing is
    // changed, false is returned and *error (if given) names the line.
    bool LoadTsv(std::string_view fileText, std::string* error = nullptr);

    // Parses without touching the table.
    static bool ParseTsv(std::string_view fileText, Texts& out, std::string* error = nullptr);

    // Escaping of one text as the .tsv file stores it: backslash, newline,
    // carriage return and tab become \\, \n, \r and \t.
    static std::string Escape(std::string_view text);
    static std::string Unescape(std::string_view text);

    CStringTable();
    ~CStringTable();
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// LoadString-style look-up in the process table: empty when the id has no text.
std::string LoadStringText(std::uint32_t id);

// Replaces the process table for the lifetime of the object and puts the
// previous one back afterwards (for tests and for a temporary language).
class CScopedStringTable
{
public:
    explicit CScopedStringTable(CStringTable::Texts texts);
    ~CScopedStringTable();
    CScopedStringTable(const CScopedStringTable&) = delete;
    CScopedStringTable& operator=(const CScopedStringTable&) = delete;

private:
    CStringTable::Texts m_saved;
};
