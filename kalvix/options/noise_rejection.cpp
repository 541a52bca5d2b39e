// The question asked before a logger's mains-frequency noise rejection is
// changed by a reset.

#include "kalvix/options/global_options.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/logger_types.h"

#include <cstdio>

namespace {

constexpr unsigned kHertzText = 33177;
constexpr unsigned kChangeQuestionText = 1829;
constexpr int kAnswerYes = 6;

std::function<int(const CString&)>& QuestionHandler()
{
    static std::function<int(const CString&)> handler;
    return handler;
}

std::string Frequency(int flag60Hz)
{
    return std::to_string(flag60Hz ? 60 : 50) + LoadStringText(kHertzText);
}

// Puts the arguments in place of %1 and %2.
std::string FormatQuestion(std::string text, const std::string& first, const std::string& second)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2'))
        {
            out += text[i + 1] == '1' ? first : second;
            ++i;
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}

} // namespace

void CGlobalOptions::SetQuestionHandler(std::function<int(const CString&)> handler)
{
    QuestionHandler() = std::move(handler);
}

int CGlobalOptions::CheckNoiseRejection(int new60HzFlag, int loggerType)
{
    if (!IsVek21LoggerType(loggerType))
        return kAnswerYes;
    if (m_LastLoggersNoiseRejectionType == 2)
    {
        m_Vek21NoiseRejection60Hz = new60HzFlag;
        m_LastLoggersNoiseRejectionType = new60HzFlag ? 1 : 0;
        return kAnswerYes;
    }
    if (m_CheckLoggers60HzNoiseRejectionWhenResetting && (m_Vek21NoiseRejection60Hz != 0) != (new60HzFlag != 0))
    {
        std::string text = LoadStringText(kChangeQuestionText);
        if (text.empty())
            text = "The logger's noise rejection is set to %1. Change it to %2?";
        const CString question = FormatQuestion(text, Frequency(m_Vek21NoiseRejection60Hz), Frequency(new60HzFlag));
        if (QuestionHandler())
            return QuestionHandler()(question);
    }
    return kAnswerYes;
}
