// Small decisions of the program's start: the communications priority read
// from the options, the display colour-depth check and the command line.
#pragma once

#include "platform/afx/afxstring.h"

#include <vector>

// "CommsPriority": a value outside -2..2 reads as 0 (the manager's default).
int CommsPriorityFromOption(int value);

struct SColourDepthVerdict
{
    bool ok = true;          // the start goes on to a running program
    UINT textId = 0;         // 0: no message
    UINT captionId = 0;
};
// Below 8 bits per pixel the program ends (1386 / 1388); from 8 to 15 the
// reflow family is warned with 1390, food and kiln with 2682 (caption 1392).
SColourDepthVerdict CheckColourDepth(int bitsPerPixel, int productFamily);

struct SCommandLine
{
    CString fileName;     // the first file to open (empty for none or a verb)
    std::vector<CString> fileNames;  // every file to open, the first first
    CString verb;         // "KALVIX-Reset" or "KALVIX-Download"
    bool openFile = false;
};
// The arguments that are not options: a verb when the first of them is one
// (the two verbs are matched exactly: a file "kalvix-reset" is a file), else
// every one of them a file to open (a file manager names several); a verb
// after a file is no file.
SCommandLine ParseCommandLine(const std::vector<CString>& arguments);
// A path of the command line taken from the folder the user started in
// (with a separator at the end); an absolute path, a Windows drive path or an
// empty start folder leave it as it is.
CString ResolveCommandLinePath(const CString& path, const CString& startFolder);
