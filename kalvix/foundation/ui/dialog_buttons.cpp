#include "kalvix/foundation/ui/dialog_buttons.h"

#include "kalvix/foundation/ui/app_services.h"
#include "platform/ui/dialog.h"

#include <QDialogButtonBox>

QDialogButtonBox* CreateDialogButtons(CDialog* dialog, UINT helpId)
{
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] { dialog->OnOK(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, [dialog] { dialog->OnCancel(); });
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog, [helpId] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(helpId);
    });
    return buttons;
}
