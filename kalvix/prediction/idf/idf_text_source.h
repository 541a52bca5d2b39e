#pragma once
// Where the IDF readers take their lines from: files (the normal case) or
// texts held in memory (tests and the fuzzer). Lines end with "\r\n" or
// "\n"; the text is taken byte for byte (Windows-1252).

#include "platform/afx/afxstring.h"

#include <map>
#include <memory>
#include <string>

// The lines of one opened text.
class CIdfTextLines
{
public:
    explicit CIdfTextLines(std::string text) : m_text(std::move(text)) {}
    // The next line without its line end; FALSE at the end of the text.
    bool ReadLine(std::string& line);

private:
    std::string m_text;
    std::size_t m_position = 0;
};

class CIdfTextSource
{
public:
    virtual ~CIdfTextSource() = default;
    // The text of a path; null when it cannot be opened.
    virtual std::unique_ptr<CIdfTextLines> Open(const CString& path) const = 0;
    // Whether sibling files can be searched in the path's folder.
    virtual bool IsFileSystem() const { return false; }
};

// Files opened for reading, others allowed to read but not to write.
class CIdfFileSource : public CIdfTextSource
{
public:
    std::unique_ptr<CIdfTextLines> Open(const CString& path) const override;
    bool IsFileSystem() const override { return true; }
    static const CIdfFileSource& Instance();
    // Larger files are refused.
    static constexpr unsigned long long kMaxFileSize = 256ull * 1024 * 1024;
};

// Texts by name (exact).
class CIdfMemorySource : public CIdfTextSource
{
public:
    void Add(const CString& name, std::string text) { m_texts[name.str()] = std::move(text); }
    std::unique_ptr<CIdfTextLines> Open(const CString& path) const override;

private:
    std::map<std::string, std::string> m_texts;
};
