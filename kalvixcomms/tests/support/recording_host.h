#pragma once
// A tool host that records what a tool shows and answers its questions.

#include "kalvixcomms/tool_host.h"

#include <string>
#include <vector>

class CRecordingHost : public kalvixcomms::IToolHost
{
public:
    int Ask(const CString& text, unsigned) override
    {
        boxes.emplace_back(text.GetString());
        return answers.empty() ? answer : NextAnswer();
    }
    void ShowOutput(const CString& text) override { output = text.GetString(); }
    void ShowStatus(const CString& text) override { statuses.emplace_back(text.GetString()); }
    void ShowProgress(int position, int low, int high) override
    {
        lastPosition = position;
        if (low != high)
            range = {low, high};
    }
    void ShowProgressText(const CString& text) override { progressTexts.emplace_back(text.GetString()); }
    int ChooseItem(const CString&, const std::vector<std::string>& items) override
    {
        offered = items;
        return choice;
    }
    CString ChooseFile(const CString& title, const CString& folder, const char* filter) override
    {
        fileChoices.push_back({title.GetString(), folder.GetString(), filter != nullptr ? filter : ""});
        return chosenFile.c_str();
    }
    struct SFileChoice {
        std::string title;
        std::string folder;
        std::string filter;
    };

    std::vector<std::string> boxes;
    std::vector<std::string> statuses;
    std::vector<std::string> progressTexts;
    std::vector<std::string> offered;
    std::string output;
    std::pair<int, int> range{0, 0};
    int lastPosition = 0;
    int answer = kalvixcomms::kAnswerNo;
    std::vector<int> answers;
    int choice = 0;
    std::vector<SFileChoice> fileChoices;
    std::string chosenFile;  // the file ChooseFile answers (empty: none)

private:
    int NextAnswer()
    {
        const int next = answers.front();
        answers.erase(answers.begin());
        return next;
    }
};
