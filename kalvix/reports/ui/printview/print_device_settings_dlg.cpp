/*
 * Collects printer descriptions in a read-only box that grows with each printer looked up. The
 * button leads to OnShowDeviceInfo, which gets a description through CPrintManager, formats it as
 * text and appends it to what is there.
 */
#include "kalvix/reports/ui/printview/print_device_settings_dlg.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/reports/printview/printer_information.h"
#include "kalvix/reports/ui/printview/print_manager.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

// Both widgets start without a parent; adding them to the dialog's layout makes the dialog own
// them.
CPrintDeviceSettingsDlg::CPrintDeviceSettingsDlg(QWidget* parent)
    : QDialog(parent), m_information(new QPlainTextEdit), m_show(new QPushButton(QStringLiteral("Printer information...")))
{
    setWindowTitle(QStringLiteral("Printer settings"));
    m_information->setReadOnly(true);
    m_information->setObjectName(QStringLiteral("printerInformation"));
    m_information->setMinimumSize(420, 320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_information);
    layout->addWidget(m_show);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    layout->addWidget(buttons);
    connect(m_show, &QPushButton::clicked, this, [this] { OnShowDeviceInfo(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(kHelpTopic);
    });
}

void CPrintDeviceSettingsDlg::OnShowDeviceInfo()
{
    CPrinterInformation description;
    if (!CPrintManager::ReadPrinterInformation(description, this))
        return;
    QString information = QString::fromStdString(description.Format());
    information.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (information.isEmpty())
        return;
    // A line break goes before and after each entry, so two printers stand one blank line apart
    // and the first starts below an empty line.
    m_information->setPlainText(m_information->toPlainText() + QLatin1Char('\n') + information + QLatin1Char('\n'));
    // Setting the whole text puts the view back at the top, so the box is scrolled down to show
    // the printer just added.
    QScrollBar* bar = m_information->verticalScrollBar();
    bar->setValue(bar->maximum());
}
