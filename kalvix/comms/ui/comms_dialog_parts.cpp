/*
 * Builds the button row and the small step spin shared by the communications dialogs; each control
 * is made with the dialog as its parent and registered under its id through AddControl.
 */
#include "kalvix/comms/ui/comms_dialog_parts.h"

#include "kalvix/foundation/ui/app_services.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

// The row is returned without a place in the dialog, so the caller must add it to a layout.
// Buttons keep the order of the list, and ids other than IDOK, IDCANCEL and IDHELP get no handler
// here, which leaves connecting them to the caller.
QHBoxLayout* MakeDialogButtonRow(CDialog* dialog, std::initializer_list<std::pair<int, const char*>> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const auto& [id, text] : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(text), dialog);
        dialog->AddControl(button, id);
        row->addWidget(button);
        if (id == IDOK)
            QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { dialog->OnOK(); });
        else if (id == IDCANCEL)
            QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { dialog->OnCancel(); });
        else if (id == IDHELP)
            QObject::connect(button, &QPushButton::clicked, dialog, [dialog] {
                if (IAppServices* services = GetAppServices())
                    services->ShowDialogHelp(dialog->GetTemplateId());
            });
    }
    return row;
}

QSpinBox* MakeStepSpin(CDialog* dialog, int id, std::function<void(int)> step)
{
    auto* spin = new QSpinBox(dialog);
    dialog->AddControl(spin, id);
    spin->setRange(1, 2);
    spin->setValue(1);
    spin->setFixedWidth(24);
    QObject::connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), dialog,
                     [spin, step = std::move(step)](int value) {
                         // Back to the middle, so both arrows stay live.
                         const QSignalBlocker block(spin);
                         // The blocker keeps this reset from emitting valueChanged and running the
                         // handler again.
                         spin->setValue(1);
                         step(value > 1 ? 1 : -1);
                     });
    return spin;
}
