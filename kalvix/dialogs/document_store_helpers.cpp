/*
 * Deletes one file and tells the user when that fails.
 */
#include "kalvix/dialogs/document_store_helpers.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "platform/afx/system_path.h"

bool DeleteFileIfPresent(const CString& path)
{
    // An empty path, a missing file and a folder all count as success, without a message.
    if (path.IsEmpty() || !kalvix::afx::PathExists(path) || kalvix::afx::IsFolderPath(path))
        return true;
    if (kalvix::afx::RemovePath(path) == 0)
        return true;
    std::string text = FormatMessageText(LoadStringText(1756), {path.GetString()});
    // The English sentence stands in when the string table yields no text.
    if (text.empty())
        text = std::string("The file ") + path.GetString() + " could not be deleted.";
    ShowDocumentMessage(CString(text.c_str()), 0x30);
    return false;
}
