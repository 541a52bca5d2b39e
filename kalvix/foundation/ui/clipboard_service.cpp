#include "kalvix/foundation/ui/clipboard_service.h"

#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

bool CQtClipboardService::SetText(const std::string& formatName, const std::string& text)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return false;
    const QString unicode = kalvix::ui::ToQString(std::string_view(text));
    auto* data = new QMimeData;
    data->setText(unicode);
    if (formatName == "CSV")
        data->setData("text/csv", unicode.toUtf8());
    clipboard->setMimeData(data);
    return true;
}

void InstallQtClipboardService()
{
    static CQtClipboardService service;
    SetClipboardService(&service);
}
