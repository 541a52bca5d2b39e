#include "kalvix/foundation/ui/dialog_buttons.h"

#include "kalvix/foundation/ui/app_services.h"
#include "platform/ui/dialog.h"

#include <QDialogButtonBox>
#include <QShortcut>

QDialogButtonBox* CreateDialogButtons(CDialog* dialog, UINT helpId)
{
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] { dialog->OnOK(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, [dialog] { dialog->OnCancel(); });
    const auto help = [helpId] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(helpId);
    };
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog, help);
    // F1 anywhere in the dialog asks for the same topic.
    QObject::connect(new QShortcut(QKeySequence::HelpContents, dialog), &QShortcut::activated, dialog, help);
    return buttons;
}
