#pragma once
// Edits one memo of a run's chart: its text, colour and whether it is a
// plain note (type 1) or points at the curve. The caller reads the memo
// after OK. With auto-close the window cancels itself two minutes after it
// was made (a live run goes on meanwhile).

#include "kalvix/model/process/memo.h"
#include "platform/ui/dialog.h"

#include <memory>

class CColorButton;
class CColorPopup;
class CTimer;
class QCheckBox;
class QLineEdit;

class CAddMemoDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 2472, IDC_TEXT = 3594, IDC_COLOUR = 1783, IDC_NOTE = 1818 };
    static constexpr int kMaxMemoText = 200;
    static constexpr unsigned kAutoCloseMs = 120000;

    // memo null: a new memo; pointer: the note box starts ticked.
    CAddMemoDlg(QWidget* parent, const CMemo* memo, bool pointer, bool autoClose);
    ~CAddMemoDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    const CMemo& GetMemo() const { return m_memo; }
    QLineEdit* GetTextEdit() const { return m_text; }
    QCheckBox* GetNoteBox() const { return m_note; }
    CColorButton* GetColourButton() const { return m_colour; }
    CColorPopup* GetColourPopup() const { return m_popup.get(); }
    // The auto-close timer and its id (none without auto-close).
    CTimer* GetAutoCloseTimer() const { return m_timer.get(); }
    UINT_PTR GetAutoCloseTimerId() const { return m_timerId; }

private:
    CMemo m_memo;
    bool m_editing;
    bool m_pointer;
    std::unique_ptr<CTimer> m_timer;
    UINT_PTR m_timerId = 0;
    std::unique_ptr<CColorPopup> m_popup;
    QLineEdit* m_text = nullptr;
    CColorButton* m_colour = nullptr;
    QCheckBox* m_note = nullptr;
};
