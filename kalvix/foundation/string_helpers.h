#pragma once
// Small text helpers shared across the program.

#include "platform/afx/afxstring.h"

#include <string>

// Character index of the first occurrence of find at or after the character
// index start, or -1 (also for a null text to find or an empty string).
int FindTextFromCharIndex(CString text, const char* find, int start);

// count copies of ch ("" for a count of 0 or less).
CString MakeCharString(char ch, int count);

// Pads text with spaces to width: mode 0 right-aligns, mode 2 left-aligns,
// any other mode centres (an odd surplus puts the extra space behind).
enum PadMode { kPadRight = 0, kPadCentre = 1, kPadLeft = 2 };
void PadString(CString& text, int width, int mode);

// A logger's name as names are compared: leading "0"s removed, then, when
// the name holds the probe-label prefix (the text the logger label puts
// before the number, "#" when the label has no place for one), everything
// up to the end of the prefix.
std::string NormaliseLoggerName(const std::string& name);

// What the logger label ("Logger #%s") puts before the logger's number; "#"
// when the label has no place for one.
std::string LoggerLabelPrefix();

// Whether the two texts are the same but for the case of ASCII letters.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
