#include "kalvix/foundation/ui/dialog_buttons.h"

#include "kalvix/foundation/ui/app_services.h"
#include "platform/ui/dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

#include <utility>

namespace {

// Takes F1 before the shortcuts see it (its override, which reaches the
// window from the control with the focus), then shows the help on the key.
class CHelpKeyFilter : public QObject
{
public:
    CHelpKeyFilter(QWidget* window, std::function<void()> show) : QObject(window), m_show(std::move(show)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        event->accept();
        if (event->type() == QEvent::KeyPress && m_show)
            m_show();
        return true;
    }

private:
    std::function<void()> m_show;
};

} // namespace

QDialogButtonBox* CreateDialogButtons(CDialog* dialog, UINT helpId)
{
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] { dialog->OnOK(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, [dialog] { dialog->OnCancel(); });
    ConnectDialogHelp(dialog, buttons->button(QDialogButtonBox::Help), helpId);
    return buttons;
}

void ConnectDialogHelp(CDialog* dialog, QAbstractButton* help, UINT helpId)
{
    const auto show = [helpId] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(helpId);
    };
    if (help != nullptr)
        QObject::connect(help, &QAbstractButton::clicked, dialog, show);
    // F1 anywhere in the dialog asks for the same topic.
    QObject::connect(new QShortcut(QKeySequence::HelpContents, dialog), &QShortcut::activated, dialog, show);
}

void ConnectHelpKey(QWidget* window, std::function<void()> show)
{
    window->installEventFilter(new CHelpKeyFilter(window, std::move(show)));
}
