/*
 * Makes independent decisions for the program's start from plain arguments: no function keeps
 * state or calls another, so their order is free. Problems are reported as text ids in the result,
 * and showing them is left to the caller.
 */
#include "kalvix/app/startup_checks.h"

#include "kalvix/app/installation_profile.h"

#include <cctype>
#include <string>

int CommsPriorityFromOption(int value)
{
    return value < -2 || value > 2 ? 0 : value;
}

SColourDepthVerdict CheckColourDepth(int bitsPerPixel, int productFamily)
{
    SColourDepthVerdict verdict;
    // A depth of 0 or less passes without a message instead of falling into the branch below 8.
    if (bitsPerPixel <= 0)
        return verdict;
    if (bitsPerPixel < 8) {
        verdict.ok = false;
        verdict.textId = 1386;
        verdict.captionId = 1388;
    } else if (bitsPerPixel < 16) {
        if (productFamily == kProductReflow)
            verdict.textId = 1390;
        else if (productFamily == kProductFood || productFamily == kProductKiln)
            verdict.textId = 2682;
        // Other families get no text, so their caption stays 0 too.
        if (verdict.textId != 0)
            verdict.captionId = 1392;
    }
    return verdict;
}

CString ResolveCommandLinePath(const CString& path, const CString& startFolder)
{
    const std::string text = path.str();
    const bool absolute = !text.empty() && (text[0] == '/' || text[0] == '\\');
    // A letter and a colon are enough, so "C:run" also stays as it is.
    const bool drive = text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]));
    if (text.empty() || absolute || drive || startFolder.IsEmpty())
        return path;
    std::string folder = startFolder.str();
    if (folder.back() != '/')
        folder += '/';
    return CString(folder + text);
}

SCommandLine ParseCommandLine(const std::vector<CString>& arguments)
{
    SCommandLine line;
    for (const CString& argument : arguments) {
        if (argument.IsEmpty() || argument[0] == '-')
            continue;
        const bool verb = argument == "KALVIX-Reset" || argument == "KALVIX-Download";
        // A verb in front ends the reading and drops what follows; after a file it is skipped: "a
        // KALVIX-Reset b" opens a and b.
        if (verb && !line.openFile) {
            line.verb = argument;
            break;
        }
        if (verb)
            continue;
        line.fileNames.push_back(argument);
        line.openFile = true;
    }
    if (line.openFile)
        line.fileName = line.fileNames.front();
    return line;
}
