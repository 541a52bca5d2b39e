#include "kalvix/wizard/ui/logger_step_message.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/displays/numbered_static_text.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"

#include <QImage>

#include <cstdio>
#include <string>

namespace {

// One argument of a step message: a number or a text.
struct SStepArgument {
    bool isText;
    int number;
    const char* text;
};

// printf-style formatting of a message text from the language pack with
// arguments whose kinds are known here: each conversion takes the next
// argument and formats it as what it is, so a text that asks for a number
// where a text comes (or asks for more arguments than there are) cannot
// read what was not passed.
std::string ArgumentText(const SStepArgument& argument)
{
    return argument.isText ? std::string(argument.text) : std::to_string(argument.number);
}

std::string FormatStepMessageText(const std::string& format, const std::vector<SStepArgument>& arguments)
{
    // Texts that number their places ("%1" to "%9") take the arguments by
    // number, in whatever order the language puts them.
    if (format.find("%1") != std::string::npos) {
        std::vector<CString> texts;
        for (const SStepArgument& argument : arguments)
            texts.emplace_back(ArgumentText(argument).c_str());
        return FillWizardFormat(CString(format.c_str()), texts).GetString();
    }
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Flags, width and precision (digits only), length modifiers.
        std::size_t j = i + 1;
        while (j < format.size() && std::string("-+ #0").find(format[j]) != std::string::npos)
            ++j;
        while (j < format.size() && ((format[j] >= '0' && format[j] <= '9') || format[j] == '.'))
            ++j;
        while (j < format.size() && std::string("hlLqjzt").find(format[j]) != std::string::npos)
            ++j;
        if (j >= format.size()) {
            out.append(format, i, std::string::npos);
            break;
        }
        const char conversion = format[j];
        if (std::string("diouxXcs").find(conversion) == std::string::npos) {
            out.append(format, i, j + 1 - i);
            i = j;
            continue;
        }
        // Flags, width and precision as written; no length modifier.
        std::string spec;
        for (std::size_t k = i; k < j; ++k)
            if (std::string("hlLqjzt").find(format[k]) == std::string::npos)
                spec += format[k];
        if (next < arguments.size()) {
            const SStepArgument& argument = arguments[next++];
            char buffer[512];
            if (argument.isText && conversion == 's')
                std::snprintf(buffer, sizeof buffer, (spec + 's').c_str(), argument.text);
            else if (argument.isText)
                std::snprintf(buffer, sizeof buffer, "%s", argument.text);
            else if (conversion == 's')
                std::snprintf(buffer, sizeof buffer, (spec + 'd').c_str(), argument.number);
            else
                std::snprintf(buffer, sizeof buffer, (spec + conversion).c_str(), argument.number);
            out += buffer;
        }
        i = j;
    }
    return out;
}

SStepArgument StepText(const char* text)
{
    return {true, 0, text};
}

}  // namespace

bool FormatLoggerStepMessage(int loggerNumber, UINT messageId, int argument, const char* text1, const char* text2,
                             const char* text3, CString& message, CString& numberText, COLORREF& colour)
{
    CGlobalOptions* options = GetProgramOptions();
    if (!options || !options->GetLoggerColors())
        return false;

    const std::string format = LoadStringText(messageId);
    std::vector<SStepArgument> arguments;
    if (text1 && text2 && text3) {
        if (messageId == kLoggerHeadingProbesFirst)
            arguments = {StepText(text2), StepText(text3), StepText(text1)};
        else
            arguments = {StepText(text1), StepText(text2), StepText(text3)};
    } else if (argument != 0) {
        arguments.push_back({false, argument, nullptr});
        if (text1)
            arguments.push_back(StepText(text1));
    } else if (text1) {
        // A line that names the logger and, after it, its serial number.
        arguments.push_back(StepText(text1));
        if (text2)
            arguments.push_back(StepText(text2));
    }
    message = arguments.empty() ? CString(format.c_str()) : CString(FormatStepMessageText(format, arguments).c_str());
    numberText.Format("%d", loggerNumber);
    colour = options->GetLoggerColors()->GetLoggerColour(loggerNumber - 1);
    return true;
}

void ShowLoggerStepMessage(const SLoggerStepMessage& step)
{
    if (!step.control)
        return;
    CString message, numberText;
    COLORREF colour = 0;
    if (!FormatLoggerStepMessage(step.loggerNumber, step.messageId, step.argument, step.text1, step.text2,
                                 step.text3, message, numberText, colour))
        return;
    step.control->SetItemCount(1);
    step.control->SetText(message);
    step.control->SetItemText(1, numberText);
    step.control->SetItemColour(1, colour);
    step.control->SetBackgroundColour(step.background);
}

COLORREF GetProbeColourByIndex(int probeIndex)
{
    CGlobalOptions* options = GetProgramOptions();
    return options ? options->GetProbeColors()->GetProbeColour(probeIndex, -1) : 0;
}
