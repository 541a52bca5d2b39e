#include "kalvix/comms/ui/reset/memvek_xl_dib_dlg.h"

#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/comms/ui/reset/reset_screen_texts.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QPushButton>

QGroupBox* MakeMemvekXlChannelGroup(CDialog& dialog, std::function<void(int id)> radio, std::function<void()> dib)
{
    auto* channels = new QGroupBox(ResetScreenText(IDS_RESET_XL_CHANNELS), &dialog);
    auto* row = new QHBoxLayout(channels);
    const struct {
        int id;
        const char* text;
    } radios[] = {{IDC_RESET_XL_FOUR, "4"}, {IDC_RESET_XL_SIX, "6"}, {IDC_RESET_XL_EIGHT, "8"}, {IDC_RESET_XL_DIB, nullptr}};
    for (const auto& entry : radios) {
        auto* button = new QRadioButton(entry.text != nullptr ? QString::fromLatin1(entry.text)
                                                              : ResetScreenText(IDS_RESET_XL_DIB),
                                        channels);
        dialog.AddControl(button, entry.id);
        row->addWidget(button);
        const int id = entry.id;
        QObject::connect(button, &QRadioButton::clicked, &dialog, [radio, id] { radio(id); });
    }
    auto* setup = new QPushButton(ResetScreenText(IDS_RESET_XL_DIB_SETUP), channels);
    dialog.AddControl(setup, IDC_RESET_XL_DIB_SETUP);
    row->addWidget(setup);
    QObject::connect(setup, &QPushButton::clicked, &dialog, std::move(dib));
    return channels;
}
