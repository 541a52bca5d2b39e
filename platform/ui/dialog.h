// The base of the program's dialogs: a QDialog with the class library's
// dialog life cycle.
//
//  - DoModal() runs OnInitDialog() once, then the modal loop (see
//    modal_loop.h; tests replace it) and returns the EndDialog code.
//  - OnInitDialog() runs once before the dialog is first shown; the base
//    fills the controls with UpdateData(FALSE).
//  - OnOK() = UpdateData(TRUE), then EndDialog(IDOK) when that succeeded.
//  - Escape and the window's close button reach OnCancel() (EndDialog(IDCANCEL)).
//  - Controls carry their id as a property (SetControlId); GetDlgItem(id)
//    finds them. Layouts are built in code.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/message_box.h"

#include <QDialog>

class CString;
class CDataExchange;

namespace kalvix::ui {
// Name of the QObject property that holds a control's id.
inline constexpr const char* kControlIdProperty = "kalvixControlId";

void SetControlId(QWidget* control, int id);
// 0 when the widget has no id.
int GetControlId(const QWidget* control);
// The first descendant of parent (depth first) with that id, else null.
QWidget* FindControl(const QWidget* parent, int id);
// Moves a window of its final size over the middle of its owner's window
// (the owner may be any widget inside it; without one the active window,
// else the main window, else the screen), whole on the owner's screen.
void CentreOverOwner(QWidget& window);
// Moves a window no further than it takes to lie whole on its screen.
void KeepWholeOnScreen(QWidget& window);
// Where every modal dialog goes as it is shown: centred over its owner
// unless its own code placed it, and whole on the screen either way.
void PlaceDialogToShow(QWidget& window);
// The largest size a window can take and still lie whole on its screen (its
// owner's): the screen's free area less the window's frame.
QSize RoomOnScreen(const QWidget& window);
} // namespace kalvix::ui

class CDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDialog(UINT templateId = 0, QWidget* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    // Moves values between the controls and the members. Saving, a failed
    // exchange shows its message, focuses the control and returns FALSE.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    UINT GetTemplateId() const { return m_templateId; }
    bool IsInitialised() const { return m_initialised; }
    // Runs OnInitDialog now if it has not run yet.
    void EnsureInitialised();

    QWidget* GetDlgItem(int id) const;
    template <class T>
    T* GetDlgItemAs(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
    // Gives a control its id (and makes this dialog know it).
    QWidget* AddControl(QWidget* control, int id);

    void SetDlgItemText(int id, const CString& text);
    CString GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, int value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);   // 0, 1 or 2 (indeterminate)
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;
    void EnableDlgItem(int id, BOOL enable);
    void GotoDlgCtrl(QWidget* control);

    // The result given to EndDialog (0 while the dialog has not ended).
    int GetEndCode() const { return m_endCode; }

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    // Qt's accept/reject (default buttons, Escape) reach OnOK / OnCancel.
    void accept() override;
    void reject() override;

private:
    UINT m_templateId;
    bool m_initialised = false;
    int m_endCode = 0;
};
