// The numbered message line the wizards show for each logger of a run, the
// pictures of the measurement-offset list and a probe's colour from the
// program's options.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <vector>

class CNumberedStaticText;
class QImage;

// The logger step message that puts the probes before the logger's name.
inline constexpr UINT kLoggerHeadingProbesFirst = 1963;

// Composes the message of a logger's step: the message string formatted with
// the three texts (string 1963 takes them as text2, text3, text1), or with the
// argument and text1, or the argument alone, or text1 (and text2 when given);
// without any, the string itself. Placeholders are printf's in order, or
// "%1" to "%9" by number. The number text is the logger number and the
// colour the logger's in the program options' logger palette. False (nothing
// produced) without options or logger colours.
bool FormatLoggerStepMessage(int loggerNumber, UINT messageId, int argument, const char* text1, const char* text2,
                             const char* text3, CString& message, CString& numberText, COLORREF& colour);

struct SLoggerStepMessage {
    CNumberedStaticText* control = nullptr;
    int loggerNumber = 1;
    UINT messageId = 0;
    COLORREF background = 0;
    int argument = 0;
    const char* text1 = nullptr;
    const char* text2 = nullptr;
    const char* text3 = nullptr;
};

// Shows the message in the control: one item labelled with the logger's
// number in the logger's colour, the message as the text, and the background
// colour. Nothing changes when no message can be composed.
void ShowLoggerStepMessage(const SLoggerStepMessage& step);

// The colour of a probe in the program options' probe palette, no overlay;
// 0 without options.
COLORREF GetProbeColourByIndex(int probeIndex);
