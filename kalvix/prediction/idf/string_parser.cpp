/*
 * Splits one line of text into tokens in a single left-to-right pass. The results stay in the
 * parser's own token list, which each Split empties first, so token references and pointers
 * obtained earlier must not be used after the next Split or Clear.
 */
#include "kalvix/prediction/idf/string_parser.h"

#include <cstring>

int CStringParser::Split(const char* text, const SDelimiterSet& delimiters)
{
    Clear();
    if (!text)
        return 0;
    return Split(std::string(text), delimiters);
}

int CStringParser::Split(const std::string& text, const SDelimiterSet& d)
{
    Clear();
    const std::size_t n = text.size();
    std::size_t i = 0;
    bool quoted = false;
    if (d.quote && n >= 2 && text[0] == d.quote)
    {
        i = 1;
        quoted = true;
    }
    while (i < n)
    {
        std::string token;
        for (;;)
        {
            std::size_t run = 0;
            if (d.escape)
                while (i < n && text[i] == d.escape)
                {
                    ++run;
                    ++i;
                }
            const bool quote = d.quote && i < n && text[i] == d.quote;
            bool copy = true;
            if (quote && run % 2 == 0)
            {
                copy = false;
                if (quoted && i + 1 < n && text[i + 1] == d.quote)
                {
                    ++i;
                    copy = true;
                }
                quoted = !quoted;
            }
            // Escapes before a quote are halved: with a backslash as escape, three of them and a
            // quote give one backslash and a literal quote, while two give one backslash and a
            // working quote. Before other characters the run is copied whole.
            token.append(quote ? run / 2 : run, d.escape);
            if (i >= n)
                break;
            const char c = text[i];
            if (!quote && !quoted && c == d.separator)
            {
                // The outer loop ends once the text is used up, so a trailing separator adds no
                // empty token.
                ++i;
                if (d.collapse)
                    while (i < n && text[i] == d.separator)
                        ++i;
                break;
            }
            if (copy)
                token += c;
            ++i;
        }
        m_tokens.push_back(std::move(token));
    }
    return GetCount();
}

const std::string& CStringParser::GetTokenString(int index) const
{
    static const std::string empty;
    if (index < 0 || index >= GetCount())
        return empty;
    return m_tokens[static_cast<std::size_t>(index)];
}

const char* CStringParser::GetToken(int index) const
{
    return GetTokenString(index).c_str();
}
