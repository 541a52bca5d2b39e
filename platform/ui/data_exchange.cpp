/*
 * Moves values between a dialog's controls and variables, one call per value, in the direction set
 * by m_bSaveAndValidate. Each DDX_ function finds its control through PrepareCtrl or
 * PrepareEditCtrl, which also records it in the CDataExchange. A later DDV_ check or Fail() acts
 * on that recorded control, so a check must directly follow the DDX_ call for the same value. A
 * rejected value shows its message first, then Fail() moves the focus and throws
 * DataExchangeFailure, which RunDataExchange turns into FALSE. The text helpers underneath choose
 * the Qt accessor by widget type and parse numbers strictly, and FormatInserts builds the range
 * and length messages.
 */
#include "platform/ui/data_exchange.h"

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using kalvix::ui::DataExchangeFailure;
using kalvix::ui::GetControlText;
using kalvix::ui::SetControlText;

// ---------------------------------------------------------------- CDataExchange

CDataExchange::CDataExchange(QWidget* window, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(window)
{
}

// Throws directly rather than through Fail() when the id is unknown, so no focus moves and the
// previously prepared control stays recorded.
QWidget* CDataExchange::PrepareCtrl(int id)
{
    QWidget* control = kalvix::ui::FindControl(m_pDlgWnd, id);
    if (!control) {
        std::fprintf(stderr, "data exchange: no control with id %d\n", id);
        throw DataExchangeFailure();
    }
    m_lastControl = control;
    // Cleared for every control, so that a check box prepared after an edit field is not treated
    // as text by Fail().
    m_lastIsEdit = false;
    return control;
}

// The flag has to be set after PrepareCtrl, which resets it.
QWidget* CDataExchange::PrepareEditCtrl(int id)
{
    QWidget* control = PrepareCtrl(id);
    m_lastIsEdit = true;
    return control;
}

// Selecting the whole text lets the user type over the rejected entry. A combo box has a line edit
// only while it is editable, hence the extra test. With no control prepared yet, only the throw
// happens.
void CDataExchange::Fail()
{
    if (m_lastControl) {
        m_lastControl->setFocus(Qt::OtherFocusReason);
        if (m_lastIsEdit) {
            if (auto* edit = qobject_cast<QLineEdit*>(m_lastControl))
                edit->selectAll();
            else if (auto* spin = qobject_cast<QAbstractSpinBox*>(m_lastControl))
                spin->selectAll();
            else if (auto* combo = qobject_cast<QComboBox*>(m_lastControl); combo && combo->lineEdit())
                combo->lineEdit()->selectAll();
        }
    }
    throw DataExchangeFailure();
}

// ---------------------------------------------------------------- helpers

namespace kalvix::ui {

// Only DataExchangeFailure is caught; any other exception passes through to the caller. Nothing is
// rolled back: values stored before the failure stay stored, including one that its DDX_ call
// accepted and the following DDV_ check refused. With a range of 1 to 10 and 12 typed, the
// variable holds 12 when FALSE comes back.
BOOL RunDataExchange(QWidget* window, BOOL saveAndValidate, void (*exchange)(void*, CDataExchange*),
                     void* context)
{
    CDataExchange dx(window, saveAndValidate);
    try {
        exchange(context, &dx);
    } catch (const DataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

CString GetControlText(const QWidget* control)
{
    return ToCString(GetControlQText(control));
}

// The first matching type wins, and any other widget gives its window title. A null control
// matches no branch and gives an empty text. For a spin box, text() includes the prefix and
// suffix, not just the number.
QString GetControlQText(const QWidget* control)
{
    QString text;
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        text = edit->text();
    else if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        text = plain->toPlainText();
    else if (auto* rich = qobject_cast<const QTextEdit*>(control))
        text = rich->toPlainText();
    else if (auto* combo = qobject_cast<const QComboBox*>(control))
        text = combo->currentText();
    else if (auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        text = spin->text();
    else if (auto* label = qobject_cast<const QLabel*>(control))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(control))
        text = button->text();
    else if (auto* group = qobject_cast<const QGroupBox*>(control))
        text = group->title();
    else if (control)
        text = control->windowTitle();
    return text;
}

// Converts into a local first, so 'out' is written only when every character could be kept. A null
// control reads as empty text, and the null test below covers the focus step.
bool TakeTypedText(QWidget* control, CString& out)
{
    const QString text = GetControlQText(control);
    CString held;
    if (ToCStringExact(text, held)) {
        out = held;
        return true;
    }
    AfxMessageBox(UnstorableTextMessage(text), MB_ICONEXCLAMATION);
    if (control != nullptr) {
        control->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
    }
    return false;
}

// Uses the same order of types as GetControlQText, so a text is written to the place it is read
// from. A null control is ignored.
void SetControlText(QWidget* control, const CString& value)
{
    const QString text = ToQString(value);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A list that is not editable can only show one of its items, so the text must match one
        // exactly, including case. Without a match findText gives -1, which clears the selection.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        // The abstract spin box has no text setter, so the text goes into its inner line edit.
        // interpretText() then makes the box take its value from that text; otherwise the value
        // would lag behind what is shown.
        if (auto* line = spin->findChild<QLineEdit*>())
            line->setText(text);
        spin->interpretText();
    } else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (control)
        control->setWindowTitle(text);
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text between leading and trailing blanks.
std::string_view Trimmed(const CString& text)
{
    // This is a view into the CString's own buffer, so the result must not outlive 'text' or be
    // used after it changes.
    std::string_view s(text.GetString(), static_cast<size_t>(text.GetLength()));
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}
} // namespace

// The result is written only on success, so a caller's value survives bad input. " +42 " is
// trimmed to "+42", loses its plus sign and gives 42; "12a" fails because parsing stops before the
// end; blank text fails too.
bool ParseIntText(const CString& text, long long& value)
{
    std::string_view s = Trimmed(text);
    // std::from_chars does not accept a leading plus sign, so it is removed here.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    long long parsed = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    // Both tests are needed: the error code catches text with no number and values too large for
    // long long, while the end pointer catches characters left over after a valid number.
    if (error != std::errc() || end != s.data() + s.size())
        return false;
    value = parsed;
    return true;
}

// Follows the same steps as ParseIntText. std::from_chars ignores the locale, so the decimal
// separator is always a point: "1.5" is read, while "1,5" stops at the comma and fails. A value
// beyond double, such as 1e400, fails through the error code.
bool ParseDoubleText(const CString& text, double& value)
{
    std::string_view s = Trimmed(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    double parsed = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (error != std::errc() || end != s.data() + s.size())
        return false;
    value = parsed;
    return true;
}

} // namespace kalvix::ui

namespace {

// The message comes before Fail(), because Fail() throws and nothing after it would run. The
// prompt id doubles as the help id of the message box.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT promptId)
{
    AfxMessageBox(kalvix::ui::LoadKitString(promptId), MB_ICONEXCLAMATION, promptId);
    pDX->Fail();
}

[[noreturn]] void FailWithText(CDataExchange* pDX, const CString& text, UINT helpId)
{
    AfxMessageBox(text, MB_ICONEXCLAMATION, helpId);
    pDX->Fail();
}

// Text with a character the program cannot store is refused, never changed.
CString HeldText(CDataExchange* pDX, const QString& text)
{
    // The check runs on the Unicode text, before any conversion could replace a character. As
    // FailWithText throws, the caller's assignment never happens and its variable keeps the old
    // value.
    CString held;
    if (!kalvix::ui::ToCStringExact(text, held))
        FailWithText(pDX, kalvix::ui::UnstorableTextMessage(text), 0);
    return held;
}

// Shared by the integer DDX_Text overloads. Parsing goes through long long so that the limits are
// tested before narrowing to T: 4294967296 typed for a UINT is refused instead of wrapping to 0.
// 'format' must match T exactly, since the value is passed to Format as a variadic argument.
template <class T>
void ExchangeInteger(CDataExchange* pDX, int id, T& value, long long minimum, long long maximum,
                     UINT promptId, const char* format)
{
    QWidget* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        if (!kalvix::ui::ParseIntText(GetControlText(control), parsed) || parsed < minimum ||
            parsed > maximum)
            FailWith(pDX, promptId);
        value = static_cast<T>(parsed);
    } else {
        CString text;
        text.Format(format, value);
        SetControlText(control, text);
    }
}

// 'digits' counts significant digits, not decimals, and %g drops trailing zeros. With DBL_DIG (15)
// a stored 0.1 shows as "0.1" and not as 0.10000000000000001.
CString FormatDouble(double value, int digits)
{
    CString text;
    text.Format("%.*g", digits, value);
    return text;
}

} // namespace

// ---------------------------------------------------------------- DDX

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    ExchangeInteger(pDX, id, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT, "%d");
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value)
{
    ExchangeInteger(pDX, id, value, 0, UINT32_MAX, AFX_IDP_PARSE_UINT, "%u");
}

// The limits are those of 32 bits even where long is 64 bits wide, so the accepted range is the
// same on every platform.
void DDX_Text(CDataExchange* pDX, int id, long& value)
{
    ExchangeInteger(pDX, id, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT, "%ld");
}

// Goes through an int so that the shared template can be used. If the text is refused, the
// exception leaves before the last line and the BYTE keeps its value; when loading, the same value
// is simply written back.
void DDX_Text(CDataExchange* pDX, int id, BYTE& value)
{
    int wide = value;
    ExchangeInteger(pDX, id, wide, 0, 255, AFX_IDP_PARSE_BYTE, "%d");
    value = static_cast<BYTE>(wide);
}

void DDX_Text(CDataExchange* pDX, int id, double& value)
{
    QWidget* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        double parsed = 0;
        if (!kalvix::ui::ParseDoubleText(GetControlText(control), parsed))
            FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = parsed;
    } else {
        SetControlText(control, FormatDouble(value, DBL_DIG));
    }
}

void DDX_Text(CDataExchange* pDX, int id, float& value)
{
    QWidget* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        double parsed = 0;
        // The limits are tested while the number is still a double, because converting a double
        // outside the float range is undefined. 1e39 is therefore refused with the same prompt as
        // unreadable text.
        if (!kalvix::ui::ParseDoubleText(GetControlText(control), parsed) || parsed > FLT_MAX ||
            parsed < -FLT_MAX)
            FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = static_cast<float>(parsed);
    } else {
        // FLT_DIG (6) hides the digits that widening a float to double brings out: 0.1f shows as
        // "0.1", not 0.100000001.
        SetControlText(control, FormatDouble(value, FLT_DIG));
    }
}

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    QWidget* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = HeldText(pDX, kalvix::ui::GetControlQText(control));
    else
        SetControlText(control, value);
}

// A control that is not a button leaves the value alone and does not fail the exchange.
void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    QWidget* control = pDX->PrepareCtrl(id);
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button)
        return;
    auto* box = qobject_cast<QCheckBox*>(button);
    if (pDX->m_bSaveAndValidate) {
        if (box)
            value = box->checkState() == Qt::PartiallyChecked ? 2 : box->isChecked() ? 1 : 0;
        else
            value = button->isChecked() ? 1 : 0;
    } else {
        if (box) {
            if (value == 2)
                box->setTristate(true);
            // Any value other than 0 and 2 counts as checked, so a 5 is shown as checked and comes
            // back as 1 on saving.
            box->setCheckState(value == 2 ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
        } else {
            button->setChecked(value != 0);
        }
    }
}

namespace {

// The buttons of the group that starts with `first`: its button group when
// it has one, else the radio buttons that follow it among its siblings.
QList<QAbstractButton*> RadioGroup(QAbstractButton* first)
{
    // With a button group, positions follow the group's own list, whichever of its buttons was
    // passed in.
    if (QButtonGroup* group = first->group())
        return group->buttons();
    QList<QAbstractButton*> result;
    QWidget* parent = first->parentWidget();
    if (!parent)
        return {first};
    bool started = false;
    // Siblings are taken in child order, not by their position on screen. The run ends at the
    // first child that is not a radio button, so a label between two sets of radio buttons
    // separates them. If 'first' itself is another kind of button, the list is empty.
    for (QObject* child : parent->children()) {
        if (child == first)
            started = true;
        if (!started)
            continue;
        auto* radio = qobject_cast<QRadioButton*>(child);
        if (!radio)
            break;
        result << radio;
    }
    return result;
}

} // namespace

// The value is the zero-based position in the list from RadioGroup. When saving, it starts at -1
// and the first checked button sets it.
void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    auto* first = qobject_cast<QAbstractButton*>(pDX->PrepareCtrl(id));
    if (!first)
        return;
    const QList<QAbstractButton*> buttons = RadioGroup(first);
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) {
                value = i;
                break;
            }
    } else {
        for (int i = 0; i < buttons.size(); ++i) {
            QAbstractButton* button = buttons[i];
            // Qt does not let the checked button of an exclusive set be unchecked directly.
            // Exclusivity is therefore lifted, both on the button and on its group, for each
            // button that must end up off, and put back straight after. This is what lets -1 clear
            // the whole set. With value 1 of three buttons, 0 and 2 are switched off this way and
            // 1 is checked with exclusivity in force.
            const bool exclusive = button->autoExclusive();
            QButtonGroup* group = button->group();
            const bool groupExclusive = group && group->exclusive();
            if (i != value) {
                button->setAutoExclusive(false);
                if (group)
                    group->setExclusive(false);
            }
            button->setChecked(i == value);
            button->setAutoExclusive(exclusive);
            if (group)
                group->setExclusive(groupExclusive);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(id));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(id));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = HeldText(pDX, combo->currentText());
        return;
    }
    const QString text = kalvix::ui::ToQString(value);
    // Selects the first item that starts with the text, as the list did.
    int found = -1;
    // Empty text is kept out of the search because every item starts with it, which would select
    // the first one.
    for (int i = 0; i < combo->count() && !text.isEmpty(); ++i)
        if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            found = i;
            break;
        }
    // Without a match, a combo box that is not editable keeps the selection it had.
    if (found >= 0)
        combo->setCurrentIndex(found);
    // Must come after setCurrentIndex, which replaces the edit text with the whole item. Loading
    // "Re" may select "Red", yet the edit field still reads "Re".
    if (combo->isEditable())
        combo->setEditText(text);
}


void DDX_Slider(CDataExchange* pDX, int id, int& value)
{
    auto* slider = qobject_cast<QAbstractSlider*>(pDX->PrepareCtrl(id));
    if (!slider)
        return;
    if (pDX->m_bSaveAndValidate)
        value = slider->value();
    else
        slider->setValue(value);
}

// ---------------------------------------------------------------- DDV

namespace {

// Does not return to its caller, since FailWithText throws. The limits arrive as text, which lets
// integer and floating-point checks share it.
void RangeFail(CDataExchange* pDX, UINT promptId, const CString& minimum, const CString& maximum)
{
    CString text;
    AfxFormatString2(text, promptId, minimum, maximum);
    FailWithText(pDX, text, promptId);
}

// Both limits are inclusive, and nothing is checked while loading. 'format' must suit T, as in
// ExchangeInteger.
template <class T>
void CheckIntRange(CDataExchange* pDX, T value, T minimum, T maximum, const char* format,
                   UINT promptId)
{
    if (!pDX->m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    CString low, high;
    low.Format(format, minimum);
    high.Format(format, maximum);
    RangeFail(pDX, promptId, low, high);
}

} // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum)
{
    CheckIntRange(pDX, value, minimum, maximum, "%d", AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum)
{
    CheckIntRange(pDX, value, minimum, maximum, "%u", AFX_IDP_PARSE_INT_RANGE);
}


// The test is written as "inside the range", so a NaN, for which both comparisons are false, is
// refused. The limits in the message use the same 15 digits as DDX_Text.
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minimum, double maximum)
{
    if (!pDX->m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    RangeFail(pDX, AFX_IDP_PARSE_REAL_RANGE, FormatDouble(minimum, DBL_DIG),
              FormatDouble(maximum, DBL_DIG));
}


// Works on the last prepared control, so it belongs right after the DDX_Text of the same value.
// When loading it sets the limit on a line edit, which also cuts text already there that is
// longer. When saving it tests the length itself, which covers controls that have no such limit;
// exactly 'count' characters pass.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count)
{
    QWidget* control = pDX->GetLastControl();
    if (!pDX->m_bSaveAndValidate) {
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setMaxLength(count);
        return;
    }
    if (value.GetLength() <= count)
        return;
    CString number;
    number.Format("%d", count);
    CString text;
    AfxFormatString1(text, AFX_IDP_PARSE_STRING_SIZE, number);
    FailWithText(pDX, text, AFX_IDP_PARSE_STRING_SIZE);
}

// ---------------------------------------------------------------- inserts

CString FormatInserts(const CString& pattern, const CString* inserts, int count)
{
    std::string out;
    const char* p = pattern.GetString();
    const size_t n = static_cast<size_t>(pattern.GetLength());
    for (size_t i = 0; i < n; ++i) {
        // Only one digit is read, so "%10" is the first insert followed by "0". A percent sign at
        // the end or before any other character is copied unchanged.
        if (p[i] == '%' && i + 1 < n && p[i + 1] >= '1' && p[i + 1] <= '9') {
            const int index = p[i + 1] - '1';
            // A number with no insert becomes a question mark: "%3" with two inserts gives "?". A
            // null 'inserts' is treated the same way.
            if (index < count && inserts) {
                out.append(inserts[index].GetString(), static_cast<size_t>(inserts[index].GetLength()));
            } else {
                out.push_back('?');
            }
            // Skips the digit; the loop's own step skips the percent sign.
            ++i;
            continue;
        }
        out.push_back(p[i]);
    }
    return CString(out);
}

void AfxFormatString1(CString& result, UINT id, LPCTSTR insert1)
{
    // A null insert counts as empty text, so its marker disappears from the result.
    const CString inserts[1] = {CString(insert1 ? insert1 : "")};
    result = FormatInserts(kalvix::ui::LoadKitString(id), inserts, 1);
}

void AfxFormatString2(CString& result, UINT id, LPCTSTR insert1, LPCTSTR insert2)
{
    // The inserts are copied before 'result' is assigned, so they may point into the text that
    // 'result' held.
    const CString inserts[2] = {CString(insert1 ? insert1 : ""), CString(insert2 ? insert2 : "")};
    result = FormatInserts(kalvix::ui::LoadKitString(id), inserts, 2);
}
