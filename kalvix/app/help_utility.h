// Context help: a dialog's resource id gives a topic name ("HIDD_..."), the
// alias file beside the help file maps the name to a topic of the help file,
// and the viewer shows it (the help file's contents when nothing is mapped).
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>
#include <map>
#include <string>

class CHelpUtility
{
public:
    // helpFile: the full path of the help file; productFamily picks the
    // family-dependent topic names.
    CHelpUtility(const CString& helpFile, int productFamily);

    // Reads the alias file of the help file's language ("KalvixDE.ali" for
    // "KalvixDE.chm"), then the English help's ("KalvixEN.ali") for the names
    // the first does not map; without either, the first "Kalvix*.ali" of the
    // folder that opens. TRUE when one was read.
    BOOL LoadAliases();
    CString GetTopicName(UINT dialogId) const;
    // TRUE when the alias file maps the dialog's topic name to a topic.
    bool HasDialogTopic(UINT dialogId) const;
    // TRUE when a topic was found and shown; else the contents are shown.
    BOOL ShowDialogHelp(UINT dialogId);
    void ShowTopic(const CString& topic);
    // Shows the topic the alias file maps the name to ("HIDD_GETTING_STARTED");
    // FALSE, showing nothing, when the name is not mapped.
    BOOL ShowNamedTopic(const CString& name);
    // The start page of the help's language ("HIDD_HELP_START" of the alias
    // file), else the help folder's.
    void ShowDefaultTopic();
    bool LookupAlias(const CString& name, CString& topic) const;

    // How help is shown: the help file and a topic (empty: the contents).
    using Viewer = std::function<void(const CString& helpFile, const CString& topic)>;
    static Viewer SetViewer(Viewer viewer);

private:
    CString m_helpFile;
    int m_productFamily;
    std::map<std::string, std::string> m_aliases;
};

// The dialog ids of the correction-factor dialogs' help.
UINT GetThermocoupleCorrectionHelpId(int productFamily, bool zavSurveyActive, bool veradazActive);
UINT GetLoggerCorrectionFileHelpId(int productFamily);
