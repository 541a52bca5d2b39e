/*
 * Links CLocaleFormatter to AfxMessageBox through its static message handler, which passes text,
 * type and help id straight on; removal sets the handler to null.
 */
#include "kalvix/foundation/ui/formatter_messages.h"

#include "kalvix/foundation/units/locale_formatter.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/message_box.h"

void InstallFormatterMessageBox()
{
    CLocaleFormatter::SetMessageHandler([](const std::string& text, unsigned type, unsigned helpId) {
        AfxMessageBox(CString(text.c_str()), type, helpId);
    });
}

void RemoveFormatterMessageBox()
{
    CLocaleFormatter::SetMessageHandler(nullptr);
}
