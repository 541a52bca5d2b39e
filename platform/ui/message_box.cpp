#include "platform/ui/message_box.h"

#include "platform/afx/afxstring.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <utility>
#include <vector>

namespace kalvix::ui {
namespace {

MessageBoxHandler& BoxHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

BeepHandler& Beeper()
{
    static BeepHandler handler;
    return handler;
}

CString& Caption()
{
    static CString caption;
    return caption;
}

struct ButtonSpec
{
    QMessageBox::StandardButton button;
    int id;
};

std::vector<ButtonSpec> ButtonsFor(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(BoxHandler(), std::move(handler));
}

ToneHandler& Toner()
{
    static ToneHandler handler;
    return handler;
}

ToneHandler SetToneHandler(ToneHandler handler)
{
    ToneHandler previous = std::move(Toner());
    Toner() = std::move(handler);
    return previous;
}

SoundFileHandler& SoundPlayer()
{
    static SoundFileHandler handler;
    return handler;
}

SoundFileHandler SetSoundFileHandler(SoundFileHandler handler)
{
    return std::exchange(SoundPlayer(), std::move(handler));
}

BeepHandler SetBeepHandler(BeepHandler handler)
{
    return std::exchange(Beeper(), std::move(handler));
}

void SetApplicationCaption(const CString& caption)
{
    Caption() = caption;
}

CString GetApplicationCaption()
{
    if (!Caption().IsEmpty())
        return Caption();
    if (QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty())
        return ToCString(QCoreApplication::applicationName());
    return CString("Kalvix");
}

std::vector<CString>& CaptionScopes()
{
    static std::vector<CString> names;
    return names;
}

CMessageCaptionScope::CMessageCaptionScope(const CString& name)
{
    CaptionScopes().push_back(name);
}

CMessageCaptionScope::~CMessageCaptionScope()
{
    CaptionScopes().pop_back();
}

CString DefaultMessageCaption(QWidget* parent)
{
    const CString program = GetApplicationCaption();
    // The dialog the box stands over names it: a message of a dialog, a
    // wizard or a property sheet carries its title.
    QWidget* over = parent != nullptr ? parent->window() : QApplication::activeModalWidget();
    CString name;
    if (qobject_cast<QDialog*>(over) != nullptr) {
        const CString title = ToCString(over->windowTitle().trimmed());
        if (!title.IsEmpty() && title != program)
            name = title;
    }
    for (auto scope = CaptionScopes().rbegin(); name.IsEmpty() && scope != CaptionScopes().rend(); ++scope)
        name = *scope;
    // The name, and the program's: a box stays told apart from the window
    // it stands over.
    return name.IsEmpty() ? program : name + " - " + program;
}

int ShowMessageBoxRequest(const SMessageBoxRequest& request)
{
    SMessageBoxRequest filled = request;
    if (!filled.text)
        filled.text = "";
    CString caption;
    if (!filled.caption || !*filled.caption) {
        caption = DefaultMessageCaption(filled.parent);
        filled.caption = caption.GetString();
    }
    if (BoxHandler()) {
        MessageBoxHandler handler = BoxHandler();
        return handler(filled);
    }
    return ShowStandardMessageBox(filled);
}

int ShowStandardMessageBox(const SMessageBoxRequest& request)
{
    QMessageBox box(request.parent);
    box.setWindowTitle(ToQString(request.caption));
    box.setText(ToQString(request.text));
    switch (request.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const std::vector<ButtonSpec> buttons = ButtonsFor(request.type);
    std::vector<std::pair<QAbstractButton*, int>> ids;
    QAbstractButton* escape = nullptr;
    for (const ButtonSpec& spec : buttons) {
        QAbstractButton* button = box.addButton(spec.button);
        ids.emplace_back(button, spec.id);
        if (spec.id == IDCANCEL)
            escape = button;
    }
    if (!escape) {
        // A Yes/No box answers Escape with No: callers that test for "not
        // No" must not read an escaped question as Yes.
        for (auto& [button, id] : ids)
            if (id == IDNO)
                escape = button;
    }
    if (!escape && ids.size() == 1)
        escape = ids.front().first;
    if (escape)
        box.setEscapeButton(escape);
    const size_t defaultIndex = (request.type & MB_DEFMASK) >> 8;
    if (defaultIndex < ids.size())
        if (auto* push = qobject_cast<QPushButton*>(ids[defaultIndex].first))
            box.setDefaultButton(push);

    RunModalLoop(box);
    QAbstractButton* clicked = box.clickedButton();
    for (auto& [button, id] : ids)
        if (button == clicked)
            return id;
    // Closed without a button: the escape answer.
    for (auto& [button, id] : ids)
        if (button == escape)
            return id;
    return IDCANCEL;
}

CScopedMessageBoxHandler::CScopedMessageBoxHandler(MessageBoxHandler handler)
    : m_previous(SetMessageBoxHandler(std::move(handler)))
{
}

CScopedMessageBoxHandler::~CScopedMessageBoxHandler()
{
    SetMessageBoxHandler(std::move(m_previous));
}

CScopedBeepHandler::CScopedBeepHandler(BeepHandler handler)
    : m_previous(SetBeepHandler(std::move(handler)))
{
}

CScopedBeepHandler::~CScopedBeepHandler()
{
    SetBeepHandler(std::move(m_previous));
}

} // namespace kalvix::ui

int AfxMessageBox(LPCTSTR text, UINT type, UINT helpId)
{
    kalvix::ui::SMessageBoxRequest request;
    request.parent = QApplication::activeWindow();
    request.text = text ? text : "";
    request.type = type;
    request.helpId = helpId;
    return kalvix::ui::ShowMessageBoxRequest(request);
}

int AfxMessageBox(const CString& text, UINT type, UINT helpId)
{
    return AfxMessageBox(text.GetString(), type, helpId);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    const CString text = kalvix::ui::LoadKitString(promptId);
    return AfxMessageBox(text.GetString(), type, helpId == static_cast<UINT>(-1) ? promptId : helpId);
}

BOOL MessageBeep(UINT type)
{
    if (kalvix::ui::Beeper()) {
        kalvix::ui::Beeper()(type);
        return TRUE;
    }
    QApplication::beep();
    return TRUE;
}

BOOL Beep(UINT frequency, UINT duration)
{
    if (kalvix::ui::Toner()) {
        kalvix::ui::Toner()(frequency, duration);
        return TRUE;
    }
    QApplication::beep();
    return TRUE;
}

BOOL PlaySoundFile(const CString& path)
{
    if (kalvix::ui::SoundPlayer())
        return kalvix::ui::SoundPlayer()(path) ? TRUE : FALSE;
    const QString file = kalvix::ui::ToQString(path);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return FALSE;
    // The path goes to the player as one argument, never through a shell.
    for (const char* player : {"paplay", "pw-play", "aplay"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(player));
        if (!program.isEmpty())
            return QProcess::startDetached(program, {file}) ? TRUE : FALSE;
    }
    return FALSE;
}
