#pragma once
// What a service tool needs of its window, so that the tools' procedures
// run without one: message boxes and questions, the output window, the
// status line and the progress bar. The dialog implements it; tests give a
// recording one.

#include "platform/afx/afxstring.h"

#include <functional>
#include <string>
#include <vector>

namespace kalvixcomms {

class CCommsManager;

// The texts of the service program's own string table that the tools show.
namespace strings {
inline constexpr const char* kRetryConnect = "Could not connect to the logger.\r\nWould you like to retry?";
inline constexpr const char* kDetailsNotRead = "Failed to get the logger details.";
inline constexpr const char* kConfigNotRead = "Failed to get the vek21 config.";
inline constexpr const char* kRangeMessage = "Please enter a value between %1 and %2.";
}  // namespace strings

// Message box types and answers, with the values the window kit's boxes
// take (MB_... and ID...).
enum EToolBox : unsigned {
    kBoxOk = 0x0,
    kBoxYesNo = 0x4,
    kBoxIconError = 0x10,
    kBoxIconQuestion = 0x20,
    kBoxIconWarning = 0x30,
    kBoxIconInformation = 0x40,
};
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

class IToolHost
{
public:
    virtual ~IToolHost() = default;
    // A message box: its text and type (MB_...); the button chosen (IDYES...).
    virtual int Ask(const CString& text, unsigned type) = 0;
    // Replaces the output window's text and repaints it at once.
    virtual void ShowOutput(const CString& text) = 0;
    virtual void ShowStatus(const CString& text) = 0;
    // Position within low to high (a range of 0 to 0 leaves it as it is).
    virtual void ShowProgress(int position, int low, int high) = 0;
    // Shows or hides the tool's progress bar (one that starts hidden).
    virtual void ShowProgressBar(bool shown) { (void)shown; }
    // The text beside the progress bar.
    virtual void ShowProgressText(const CString& text) { (void)text; }
    // Lets the technician pick one of several items; -1 when none was
    // picked. The first without a window to ask.
    virtual int ChooseItem(const CString& title, const std::vector<std::string>& items)
    {
        (void)title;
        return items.empty() ? -1 : 0;
    }
    // Lets the technician choose a file to open, starting in folder, with a
    // filter of the "Firmware (*.elf)|*.elf||" form; the file's path, empty
    // when none was chosen (also without a window to ask).
    virtual CString ChooseFile(const CString& title, const CString& folder, const char* filter)
    {
        (void)title;
        (void)folder;
        (void)filter;
        return CString();
    }
};

// The connection loop the tools share: the transport chosen as for port
// -1 with a USB logger preferred and the warning on, then the connection;
// work runs once connected. A failed connection, or failed work when
// retryWork is set, asks whether to retry. True when the work succeeded;
// connected tells whether a connection was made at all.
bool RunConnectionLoop(CCommsManager& manager, IToolHost& host, const std::function<bool()>& work,
                       bool retryWork = true, bool* connected = nullptr);

}  // namespace kalvixcomms
