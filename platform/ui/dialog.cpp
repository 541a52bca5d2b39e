#include "platform/ui/dialog.h"

#include "platform/afx/afxstring.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/modal_loop.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>

namespace kalvix::ui {

void SetControlId(QWidget* control, int id)
{
    if (control)
        control->setProperty(kControlIdProperty, id);
}

int GetControlId(const QWidget* control)
{
    if (!control)
        return 0;
    const QVariant value = control->property(kControlIdProperty);
    return value.isValid() ? value.toInt() : 0;
}

QWidget* FindControl(const QWidget* parent, int id)
{
    if (!parent || id == 0)
        return nullptr;
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (GetControlId(child) == id)
            return child;
    return nullptr;
}

namespace {
// The window a dialog belongs over: its owner's window, else the active
// window, else the program's main window.
QWidget* OwnerWindow(const QWidget& window)
{
    if (const QWidget* owner = window.parentWidget())
        return owner->window();
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != &window && active->isVisible())
        return active;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops)
        if (top != &window && top->isVisible() && qobject_cast<QMainWindow*>(top) != nullptr)
            return top;
    return nullptr;
}

// The frame the window manager draws round the window: its own once it is
// shown, else its owner's (the same window manager draws both alike), else
// none.
QMargins FrameMargins(const QWidget& window, const QWidget* owner)
{
    const QWidget* framed = window.isVisible() ? &window : owner;
    if (framed == nullptr || !framed->isVisible())
        return {};
    const QRect outer = framed->frameGeometry();
    const QRect inner = framed->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// Where the window's frame lies once it is shown. A window not shown yet
// knows neither its frame (the owner's, which the same window manager
// draws, stands in for it) nor, without a size of its own, its size: it is
// laid out now as showing it would.
QRect ShownFrame(QWidget& window, const QWidget* owner)
{
    if (window.isVisible())
        return window.frameGeometry();
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate();
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    const QMargins frame = FrameMargins(window, owner);
    return QRect(window.pos(), window.size()).marginsAdded(frame).translated(frame.left(), frame.top());
}

// The screen a window is shown on: its owner's, else its own.
const QScreen* ScreenFor(const QWidget& window, const QWidget* owner)
{
    return owner != nullptr ? owner->screen() : window.screen();
}

void PlaceFrame(QWidget& window, bool centre)
{
    QWidget* owner = OwnerWindow(window);
    QRect placed = ShownFrame(window, owner);
    if (centre && owner != nullptr)
        placed.moveCenter(owner->frameGeometry().center());
    const QScreen* screen = ScreenFor(window, owner);
    if (centre && owner == nullptr && screen != nullptr)
        placed.moveCenter(screen->availableGeometry().center());
    if (screen != nullptr) {
        // Whole on the screen; one larger than the screen keeps its title
        // bar and its left edge on it.
        const QRect area = screen->availableGeometry();
        placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() + 1 - placed.width())));
        placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() + 1 - placed.height())));
    }
    if (placed.topLeft() != window.pos() || !window.testAttribute(Qt::WA_Moved))
        window.move(placed.topLeft());
}
} // namespace

void CentreOverOwner(QWidget& window)
{
    PlaceFrame(window, true);
}

void KeepWholeOnScreen(QWidget& window)
{
    PlaceFrame(window, false);
}

QSize RoomOnScreen(const QWidget& window)
{
    const QWidget* owner = OwnerWindow(window);
    const QScreen* screen = ScreenFor(window, owner);
    if (screen == nullptr)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QMargins frame = FrameMargins(window, owner);
    return screen->availableGeometry().size().shrunkBy(frame);
}

void PlaceDialogToShow(QWidget& window)
{
    if (!window.isWindow())
        return;
    // A window its own code has placed keeps its place, on the screen.
    PlaceFrame(window, !window.testAttribute(Qt::WA_Moved));
}

} // namespace kalvix::ui

CDialog::CDialog(UINT templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId)
{
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    m_endCode = 0;
    EnsureInitialised();
    const int result = kalvix::ui::RunModalLoop(*this);
    return result;
}

void CDialog::EnsureInitialised()
{
    if (m_initialised)
        return;
    m_initialised = true;
    OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    m_endCode = result;
    QDialog::done(result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    return kalvix::ui::RunDataExchange(
        this, saveAndValidate,
        [](void* self, CDataExchange* pDX) { static_cast<CDialog*>(self)->DoDataExchange(pDX); },
        this);
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

QWidget* CDialog::GetDlgItem(int id) const
{
    return kalvix::ui::FindControl(this, id);
}

QWidget* CDialog::AddControl(QWidget* control, int id)
{
    kalvix::ui::SetControlId(control, id);
    if (control && !control->parentWidget())
        control->setParent(this);
    return control;
}

void CDialog::SetDlgItemText(int id, const CString& text)
{
    kalvix::ui::SetControlText(GetDlgItem(id), text);
}

CString CDialog::GetDlgItemText(int id) const
{
    return kalvix::ui::GetControlText(GetDlgItem(id));
}

void CDialog::SetDlgItemInt(int id, int value, BOOL isSigned)
{
    CString text;
    if (isSigned)
        text.Format("%d", value);
    else
        text.Format("%u", static_cast<unsigned>(value));
    SetDlgItemText(id, text);
}

UINT CDialog::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    long long value = 0;
    const bool ok = kalvix::ui::ParseIntText(GetDlgItemText(id), value) &&
                    (isSigned ? (value >= INT32_MIN && value <= INT32_MAX)
                              : (value >= 0 && value <= static_cast<long long>(UINT32_MAX)));
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(value) : 0;
}

void CDialog::CheckDlgButton(int id, UINT check)
{
    QWidget* control = GetDlgItem(id);
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        if (check == 2)
            box->setTristate(true);
        box->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        const bool exclusive = button->autoExclusive();
        if (!check)
            button->setAutoExclusive(false);
        button->setChecked(check != 0);
        button->setAutoExclusive(exclusive);
    }
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    QWidget* control = GetDlgItem(id);
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->checkState() == Qt::PartiallyChecked ? 2 : box->isChecked() ? 1 : 0;
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->isChecked() ? 1 : 0;
    return 0;
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        if (GetDlgItem(id))
            CheckDlgButton(id, id == checkId ? 1 : 0);
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
        if (IsDlgButtonChecked(id) == 1)
            return id;
    return 0;
}

void CDialog::EnableDlgItem(int id, BOOL enable)
{
    if (QWidget* control = GetDlgItem(id))
        control->setEnabled(enable != FALSE);
}

void CDialog::GotoDlgCtrl(QWidget* control)
{
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

void CDialog::showEvent(QShowEvent* event)
{
    EnsureInitialised();
    QDialog::showEvent(event);
}

void CDialog::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}

void CDialog::keyPressEvent(QKeyEvent* event)
{
    // A dialog shown inside another window (a page of settings in a sheet)
    // leaves Enter and Escape to that window: they end it, not the part.
    const int key = event->key();
    if (!isWindow() && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // The default button answers Enter; without one Enter means OK,
        // except inside a multi-line editor.
        const auto buttons = findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        }
        QWidget* focus = focusWidget();
        if (!qobject_cast<QTextEdit*>(focus) && !qobject_cast<QPlainTextEdit*>(focus)) {
            OnOK();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void CDialog::accept()
{
    OnOK();
}

void CDialog::reject()
{
    OnCancel();
}
