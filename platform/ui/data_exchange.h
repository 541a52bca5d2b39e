// Dialog data exchange: moving values between a dialog's controls and its
// members, with validation.
//
// A DoDataExchange function calls DDX_ and DDV_ functions in order. Saving
// (pDX->m_bSaveAndValidate), a value that cannot be read or lies out of range
// shows its message, and Fail() puts the focus on the control (selecting the
// text of an edit control) and ends the exchange: UpdateData returns FALSE and
// the remaining members keep their values.
//
// Controls: QLineEdit, QTextEdit/QPlainTextEdit, QLabel, QAbstractButton
// (text), QComboBox (editable text or index), QAbstractSpinBox (text),
// QCheckBox, QRadioButton groups, QListWidget, QSlider.
#pragma once

#include "platform/afx/types.h"

class CString;
class QString;
class QWidget;

class CDataExchange
{
public:
    // The window is the dialog or property page whose controls are exchanged.
    CDataExchange(QWidget* window, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    QWidget* m_pDlgWnd;

    // Finds the control and remembers it as the one a failure refers to.
    // A missing id is a programming error: it is reported on stderr and the
    // exchange fails.
    QWidget* PrepareCtrl(int id);
    QWidget* PrepareEditCtrl(int id);
    QWidget* GetLastControl() const { return m_lastControl; }
    bool IsLastControlEdit() const { return m_lastIsEdit; }

    // Focuses the last prepared control and aborts the exchange.
    [[noreturn]] void Fail();

private:
    QWidget* m_lastControl = nullptr;
    bool m_lastIsEdit = false;
};

namespace kalvix::ui {
// Thrown by CDataExchange::Fail and caught by UpdateData.
struct DataExchangeFailure
{
};

// Runs an exchange function the way UpdateData does: FALSE when it failed.
BOOL RunDataExchange(QWidget* window, BOOL saveAndValidate, void (*exchange)(void*, CDataExchange*),
                     void* context);

// Control texts as the program's 8-bit strings.
CString GetControlText(const QWidget* control);
// The control's text as Qt holds it (Unicode).
QString GetControlQText(const QWidget* control);
void SetControlText(QWidget* control, const CString& text);
// The text the user typed into the control, kept whole: a character without a
// Windows-1252 form is refused (the user is told which characters, the control
// takes the focus) and false comes back with 'out' as it was.
bool TakeTypedText(QWidget* control, CString& out);

// Reads an integer or a number the way the class library's exchange did:
// leading and trailing blanks allowed, nothing else after the number.
bool ParseIntText(const CString& text, long long& value);
bool ParseDoubleText(const CString& text, double& value);
} // namespace kalvix::ui

// The class library's prompt ids used by the exchange messages.
inline constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
inline constexpr UINT AFX_IDP_PARSE_REAL = 0xF111;
inline constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF112;
inline constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 0xF113;
inline constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;
inline constexpr UINT AFX_IDP_PARSE_RADIO_BUTTON = 0xF115;
inline constexpr UINT AFX_IDP_PARSE_BYTE = 0xF116;
inline constexpr UINT AFX_IDP_PARSE_UINT = 0xF117;

void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, BYTE& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);        // 0, 1, 2
void DDX_Radio(CDataExchange* pDX, int id, int& value);        // -1 = none
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);      // -1 = none
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDX_Slider(CDataExchange* pDX, int id, int& value);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minimum, double maximum);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count);

// %1 / %2 inserts into a text, as the class library's AfxFormatString did.
void AfxFormatString1(CString& result, UINT id, LPCTSTR insert1);
void AfxFormatString2(CString& result, UINT id, LPCTSTR insert1, LPCTSTR insert2);
CString FormatInserts(const CString& pattern, const CString* inserts, int count);
