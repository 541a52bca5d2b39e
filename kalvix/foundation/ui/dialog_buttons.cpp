#include "kalvix/foundation/ui/dialog_buttons.h"

#include "kalvix/foundation/ui/app_services.h"
#include "platform/ui/dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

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
