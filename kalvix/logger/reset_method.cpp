/*
 * Stores a copy of the folder and closes only that copy.
 */
#include "kalvix/logger/reset_method.h"

#include "kalvix/storage/path_functions.h"

void CMethod::SetFolder(const CString& folder)
{
    m_strFolder = folder;
    AppendBackslash(m_strFolder);
}
