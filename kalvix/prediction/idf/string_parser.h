#pragma once
// CStringParser: a quote-aware splitter of one line of text into tokens.
// The delimiter set names the separator, the quote character (0 for none),
// the escape character (0 for none) and whether runs of separators count as
// one. Inside a quoted stretch separators are copied; an unescaped quote is
// not copied and flips the stretch; a doubled quote inside a stretch gives
// one quote and ends it; a text that starts with a quote starts inside a
// stretch.

#include <string>
#include <vector>

struct SDelimiterSet
{
    char separator = ' ';
    char quote = '"';
    char escape = 0;
    bool collapse = true;
};

class CStringParser
{
public:
    CStringParser() = default;
    virtual ~CStringParser() = default;

    // Empties the parser, splits the text, returns the number of tokens (0
    // for a null text).
    int Split(const char* text, const SDelimiterSet& delimiters);
    int Split(const std::string& text, const SDelimiterSet& delimiters);
    void Clear() { m_tokens.clear(); }
    int GetCount() const { return static_cast<int>(m_tokens.size()); }
    // The token text; an empty text for an index outside 0..count-1.
    const char* GetToken(int index) const;
    const std::string& GetTokenString(int index) const;

    // The delimiter set of IDF records: blank, double quote, no escape,
    // runs of blanks as one.
    static SDelimiterSet IdfDelimiters() { return SDelimiterSet{}; }

private:
    std::vector<std::string> m_tokens;
};
