#pragma once
// A small regular-expression engine for 8-bit text. A pattern compiles into a
// compact program of linked nodes that a backtracking matcher runs. Used to
// filter element names of compound-file storages.
//
// Syntax: x|y alternatives; a piece is an atom optionally followed by one of
// * + ?; atoms are ^ (start of text), $ (end of text), . (any character),
// [set] and [^set] with a-z ranges, (group) (at most 9), \c (c literally) and
// runs of ordinary characters. One pattern per object.

#include "platform/afx/afxstring.h"

#include <memory>
#include <string>
#include <vector>

class CRegularExpression {
public:
    static constexpr int kSlotCount = 10;      // slot 0: whole match; 1..9: groups
    static constexpr int kMaxProgramSize = 32767;  // what the 16-bit links can address

    CRegularExpression();
    ~CRegularExpression();
    CRegularExpression(const CRegularExpression&) = delete;
    CRegularExpression& operator=(const CRegularExpression&) = delete;

    // Compiles the pattern. Returns this object, or null on a syntax error,
    // for a null pattern, or when the program would not fit the link fields.
    CRegularExpression* Compile(const char* pattern);
    bool IsCompiled() const { return m_compiled; }

    // Searches the text for the leftmost match: the offset of its start, or -1
    // (no match, null text, not compiled). After a match the slots point into
    // the searched text and the object keeps a copy of the matched text.
    int Find(const char* text);

    // The text of a slot of the last match ("" when it took no part).
    std::string GetSlotText(int slot) const;
    // The copy of the last matched text; null before any match.
    const char* GetMatchText() const;

    // Builds a replacement from a template: & and \0 stand for the whole last
    // match, \1..\9 for a group, \\ for a backslash, \& for an ampersand; any
    // other backslash stays. Null when there is no template or no last match.
    std::unique_ptr<char[]> BuildReplacement(const char* replacementTemplate) const;

private:
    // Compilation
    int Parse(bool parenthesised, int* flags);
    int ParseBranch(int* flags);
    int ParsePiece(int* flags);
    int ParseAtom(int* flags);
    int EmitNode(char op);
    void EmitByte(char c);
    void InsertNode(char op, int operand);
    void SetTail(int node, int target);
    void SetOperandTail(int node, int target);
    int NextNode(int node) const;

    // Matching
    bool TryAt(const char* position);
    bool Match(int node);
    int Repeat(int node);

    bool m_compiled = false;
    std::vector<char> m_program;

    const char* m_slotStart[kSlotCount] = {};
    const char* m_slotEnd[kSlotCount] = {};
    std::unique_ptr<char[]> m_matchText;  // copy of the last match

    // Search hints
    char m_firstChar = '\0';
    bool m_anchored = false;
    int m_mustContain = -1;   // offset of the operand in the program
    int m_mustLength = 0;

    // Compile-time state
    const char* m_parse = nullptr;
    int m_groupCount = 0;
    long m_size = 0;
    int m_emit = 0;
    bool m_sizing = false;
    bool m_failed = false;

    // Match-time state
    const char* m_input = nullptr;
    const char* m_textStart = nullptr;
};

// Replaces every match of the pattern in the text by the replacement built
// from it; returns the number of replacements (0 when the pattern does not
// compile). Each search resumes right after the inserted text, which then
// counts as the text's beginning for ^. After an empty match the search moves
// on by one character, so the loop always ends.
int ReplaceAllMatches(std::string& text, const char* pattern, const char* replacementTemplate);
int ReplaceAllMatches(CString& text, const char* pattern, const char* replacementTemplate);
