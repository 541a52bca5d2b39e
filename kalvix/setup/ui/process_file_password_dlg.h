// The password pair of protected set-up objects (ovens, products, recipes,
// process files, analysis-parameter sets and protected settings areas):
// CProcessFilePasswordDlg asks for the password and closes with OK only when
// the entry matches; CProcessFileSetNewPasswordDlg takes a new password and
// its confirmation.
//
// The expected password may be a stored form (a salted hash, checked by
// hashing the entry) or a password kept as it was typed (compared exactly).
// The installation's master password of the options opens every prompt; an
// empty master password opens none. Neither dialog keeps a password beyond
// its own life, and none is ever written to a log.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>

class CGlobalOptions;
class CProcessFile;
class CTimer;
struct STimerTick;
class QLineEdit;
class QWidget;

class CProcessFilePasswordDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 739,
        IDC_PROMPT = 2028,
        IDC_PASSWORD = 2685,
        IDC_HELP_BUTTON = 1753,
    };
    // An unanswered prompt with the auto-cancel flag ends with Cancel after
    // this time.
    static constexpr UINT kAutoCancelMs = 120000;
    static constexpr int kMaxPasswordLength = 16;

    CProcessFilePasswordDlg(const CString& expectedPassword, int promptKind, BOOL autoCancel,
                            QWidget* parent = nullptr);
    ~CProcessFilePasswordDlg() override;

    // The options whose master password the prompt also accepts; by default
    // the application's.
    void SetOptions(const CGlobalOptions* options) { m_options = options; }
    // Checks the entry in place of the expected password, for a password the
    // caller keeps only as a hash of its own (the options' passwords:
    // CGlobalOptions::CheckPassword, CheckPasswordRT).
    void SetPasswordCheck(std::function<bool(const CString&)> check) { m_check = std::move(check); }
    // Whether an entry opens the prompt: the expected password or the
    // master password.
    bool IsAccepted(const CString& entry) const;
    // The entry after OK.
    const CString& GetPassword() const { return m_password; }
    int GetPromptKind() const { return m_promptKind; }
    // The auto-cancel timer; null without the flag.
    CTimer* GetAutoCancelTimer() const { return m_timer.get(); }
    // The string id of the prompt text for a kind; 0 keeps the template's.
    static UINT PromptTextId(int promptKind);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int OnAutoCancel(const STimerTick& tick);

    CString m_expected;
    std::function<bool(const CString&)> m_check;
    int m_promptKind;
    CString m_password;
    const CGlobalOptions* m_options = nullptr;
    QLineEdit* m_edit = nullptr;
    std::unique_ptr<CTimer> m_timer;
};

class CProcessFileSetNewPasswordDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 741,
        IDC_PROMPT = 2028,
        IDC_NEW_PASSWORD = 2686,
        IDC_CONFIRMATION = 1715,
        IDC_NOTE = 4783,
        IDC_HELP_BUTTON = 2687,
    };
    static constexpr int kMaxPasswordLength = 16;

    // hasPassword: the object being protected has a password now (1).
    CProcessFileSetNewPasswordDlg(int hasPassword, int promptKind, QWidget* parent = nullptr);
    ~CProcessFileSetNewPasswordDlg() override;

    // The new password after OK (empty: the password is removed).
    const CString& GetNewPassword() const { return m_newPassword; }
    int GetPromptKind() const { return m_promptKind; }
    static UINT PromptTextId(int promptKind);
    // Whether control 4783 is shown for the kind and the has-password flag.
    static bool IsNoteShown(int promptKind, int hasPassword);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int m_hasPassword;
    int m_promptKind;
    CString m_newPassword;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirmation = nullptr;
};

// How a password button asks: for the password of a locked object, and for
// a new password (false: cancelled).
struct SPasswordQuestions
{
    std::function<bool(const CString& expected)> enter;
    std::function<bool(bool hasPassword, CString& password)> choose;
};
// The two dialogs above for a prompt kind.
SPasswordQuestions PasswordDialogs(int promptKind, QWidget* parent);

// Whether a protected object is locked: it has a password not entered yet.
template <class TProtected>
bool IsObjectLocked(const TProtected& object)
{
    return object.IsPasswordProtected() && !object.IsUnlocked();
}
// The lock note of a process file: shown only when it has a password, red
// while it is locked and black once unlocked. True while it is locked.
bool ShowProcessFileLock(QWidget* note, const CProcessFile& file);

// The password button of a protected object (a process file, an oven, a
// product): a locked one asks for its password and is unlocked by it; any
// other asks for a new password, which locks it until it is entered.
template <class TProtected>
void AskObjectPassword(TProtected& object, const SPasswordQuestions& ask)
{
    if (object.IsPasswordProtected() && !object.IsUnlocked()) {
        if (ask.enter && ask.enter(object.GetPassword()))
            object.SetUnlocked(1);
        return;
    }
    CString password;
    if (ask.choose && ask.choose(object.IsPasswordProtected(), password)) {
        object.SetPassword(password);
        object.SetUnlocked(0);
    }
}
