/*
 * Throws on a null name before the base class gets to see it.
 */
#include "kalvix/model/probes/buffer_access_mem_file.h"

#include "platform/afx/exceptions.h"

void CBufferAccessMemFile::SetFilePath(LPCTSTR lpszNewName)
{
    if (!lpszNewName)
        AfxThrowInvalidArgException();
    CMemFile::SetFilePath(lpszNewName);
}
