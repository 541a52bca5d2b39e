#include "kalvix/app/startup_checks.h"

#include "kalvix/app/installation_profile.h"

int CommsPriorityFromOption(int value)
{
    return value < -2 || value > 2 ? 0 : value;
}

SColourDepthVerdict CheckColourDepth(int bitsPerPixel, int productFamily)
{
    SColourDepthVerdict verdict;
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
        if (verdict.textId != 0)
            verdict.captionId = 1392;
    }
    return verdict;
}

SCommandLine ParseCommandLine(const std::vector<CString>& arguments)
{
    SCommandLine line;
    for (const CString& argument : arguments) {
        if (argument.IsEmpty() || argument[0] == '-')
            continue;
        if (argument == "KALVIX-Reset" || argument == "KALVIX-Download") {
            line.verb = argument;
        } else {
            line.fileName = argument;
            line.openFile = true;
        }
        break;
    }
    return line;
}
