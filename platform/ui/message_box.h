// Message boxes and beeps. Everything the program shows through AfxMessageBox
// (or ShowMessageBoxRequest) goes through one replaceable handler, so tests
// see the text and flags and answer without a window ever blocking.
#pragma once

#include "platform/afx/types.h"

#include <functional>

class CString;
class QWidget;

// Buttons.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
// Default button.
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
// Modality and placement (accepted, no effect beyond modality).
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_HELP = 0x00004000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

// Dialog results and the standard button ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;

// Sound types for MessageBeep.
inline constexpr UINT MB_SIMPLEBEEP = 0xFFFFFFFF;

namespace kalvix::ui {

struct SMessageBoxRequest
{
    QWidget* parent = nullptr;
    const char* text = "";      // Windows-1252, valid during the call
    const char* caption = "";
    UINT type = MB_OK;
    UINT helpId = 0;
};

// The answer is one of the ID constants.
using MessageBoxHandler = std::function<int(const SMessageBoxRequest&)>;
using BeepHandler = std::function<void(UINT type)>;
// A tone of a frequency (Hz) and a length (ms).
using ToneHandler = std::function<void(UINT frequency, UINT duration)>;
// Starts playing a sound file without waiting for it; false when it cannot
// be played.
using SoundFileHandler = std::function<bool(const CString& path)>;

// Replace the handler; an empty function puts the standard box back.
// Returns the handler that was installed before.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
BeepHandler SetBeepHandler(BeepHandler handler);
ToneHandler SetToneHandler(ToneHandler handler);
SoundFileHandler SetSoundFileHandler(SoundFileHandler handler);

// Shows a box through the installed handler. An empty caption becomes the
// name of what the message belongs to and the program's ("Open Run -
// Kalvix"): the title of the dialog it stands over, else the name of the
// command that runs (CMessageCaptionScope); else the program's name alone.
int ShowMessageBoxRequest(const SMessageBoxRequest& request);
// The caption an empty one becomes for a box over parent (null: over the
// dialog that is up, if any).
CString DefaultMessageCaption(QWidget* parent);

// While it lives, the boxes shown without a caption and over no dialog of
// their own carry this name (the command router names each command it
// runs); scopes nest, the innermost naming.
class CMessageCaptionScope
{
public:
    explicit CMessageCaptionScope(const CString& name);
    ~CMessageCaptionScope();
    CMessageCaptionScope(const CMessageCaptionScope&) = delete;
    CMessageCaptionScope& operator=(const CMessageCaptionScope&) = delete;
};

// The standard box (QMessageBox), used when no handler is installed. Escape
// answers Cancel where there is a Cancel button and No on a Yes/No box.
int ShowStandardMessageBox(const SMessageBoxRequest& request);

void SetApplicationCaption(const CString& caption);
CString GetApplicationCaption();

// Installs a handler for the lifetime of the object (tests).
class CScopedMessageBoxHandler
{
public:
    explicit CScopedMessageBoxHandler(MessageBoxHandler handler);
    ~CScopedMessageBoxHandler();
    CScopedMessageBoxHandler(const CScopedMessageBoxHandler&) = delete;
    CScopedMessageBoxHandler& operator=(const CScopedMessageBoxHandler&) = delete;

private:
    MessageBoxHandler m_previous;
};

class CScopedToneHandler
{
public:
    explicit CScopedToneHandler(ToneHandler handler) : m_previous(SetToneHandler(std::move(handler))) {}
    ~CScopedToneHandler() { SetToneHandler(std::move(m_previous)); }
    CScopedToneHandler(const CScopedToneHandler&) = delete;
    CScopedToneHandler& operator=(const CScopedToneHandler&) = delete;

private:
    ToneHandler m_previous;
};

class CScopedSoundFileHandler
{
public:
    explicit CScopedSoundFileHandler(SoundFileHandler handler)
        : m_previous(SetSoundFileHandler(std::move(handler))) {}
    ~CScopedSoundFileHandler() { SetSoundFileHandler(std::move(m_previous)); }
    CScopedSoundFileHandler(const CScopedSoundFileHandler&) = delete;
    CScopedSoundFileHandler& operator=(const CScopedSoundFileHandler&) = delete;

private:
    SoundFileHandler m_previous;
};

class CScopedBeepHandler
{
public:
    explicit CScopedBeepHandler(BeepHandler handler);
    ~CScopedBeepHandler();
    CScopedBeepHandler(const CScopedBeepHandler&) = delete;
    CScopedBeepHandler& operator=(const CScopedBeepHandler&) = delete;

private:
    BeepHandler m_previous;
};

} // namespace kalvix::ui

// The program-wide message functions, with the program's name as caption.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
// The text of a string id (see kalvix::ui::LoadKitString).
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
BOOL MessageBeep(UINT type);
// A tone through the installed handler; without one the system's beep.
BOOL Beep(UINT frequency, UINT duration);
// Plays a sound file asynchronously through the installed handler; without
// one through the desktop's sound player. FALSE when the file is missing or
// nothing can play it.
BOOL PlaySoundFile(const CString& path);
