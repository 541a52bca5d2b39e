#pragma once
// CKalvixCommsApp: the service program's application object. It owns the
// communications manager for the life of the process, knows the decimal
// separator and the program folder, reads the command line ("Auto1",
// "Auto2", "--tool=<template id>", "--port=<serial device>") and runs the
// one dialog; its exit code is the process status.

#include "kalvixcomms/comms_manager.h"
#include "platform/afx/afxstring.h"

#include <memory>
#include <string>
#include <vector>

namespace kalvixcomms {

// What the command line asks for.
struct SCommandLine {
    int templateId = 3421;
    int autoFlag = 0;
    int autoMode = 1;
    std::string serialDevice;
    // "--help" (or "-h"): the program only says how to start it.
    bool help = false;
    // Why the command line cannot be followed (an option the program does
    // not know, a tool that is not one of its templates, a port without a
    // device); empty when it can.
    std::string error;
};

// The first plain argument (one that does not start with '-' or '/') is
// "Auto1" or "Auto2" exactly for an auto mode; "--tool=<id>" chooses the
// tool's template, "--port=<device>" the serial port.
SCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
// How to start the program: its options and the tools by template id.
std::string UsageText();

class CKalvixCommsApp
{
public:
    static constexpr int kCloseServerTemplate = 3421;

    CKalvixCommsApp();
    ~CKalvixCommsApp();

    // Reads the command line and the locale, then runs the dialog; false
    // always (the program ends when the dialog closes). A command line it
    // cannot follow, or "--help", opens nothing: the program says how to
    // start it on its error output (exit code 2 for a wrong one).
    bool InitInstance(const std::vector<std::string>& arguments);
    int ExitInstance() const { return m_exitCode; }

    CCommsManager* GetCommsManager() const { return m_manager.get(); }
    CString GetDecimalSeparator() const { return m_decimalSeparator; }
    CString GetProgramFolder() const { return m_programFolder; }
    int GetTemplateId() const { return m_templateId; }
    void SetExitCode(int code) { m_exitCode = code; }
    // What the close-server run did, in a technician's words (said on the
    // error output when the program ends).
    void SetOutcome(const std::string& text) { m_outcome = text; }
    const std::string& GetOutcome() const { return m_outcome; }
    // The locale's separator (InitInstance reads it; tests set it).
    void SetDecimalSeparator(const CString& separator) { m_decimalSeparator = separator; }
    // The folder the tools take their files from (the current folder at
    // start-up).
    void SetProgramFolder(const CString& folder) { m_programFolder = folder; }

    // The application while it runs (null outside).
    static CKalvixCommsApp* Current();

private:
    std::unique_ptr<CCommsManager> m_manager;
    CString m_decimalSeparator = ".";
    CString m_programFolder;
    int m_templateId = kCloseServerTemplate;
    int m_exitCode = 0;
    std::string m_outcome;
};

}  // namespace kalvixcomms
