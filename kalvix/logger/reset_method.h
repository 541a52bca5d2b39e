// A stored reset method: a complete set of reset parameters kept in a file
// of its own, with the folder, name and file name it has on disk and two
// edit marks. It is stored and read as a plain reset-parameters record; its
// own members never reach the file.
#pragma once

#include "kalvix/logger/reset_parameters.h"
#include "platform/afx/afxstring.h"

class CMethod : public CResetParameters
{
public:
    CMethod() = default;
    ~CMethod() override = default;

    CString GetFolder() const { return m_strFolder; }
    // A non-empty folder gets a closing separator when it has none.
    void SetFolder(const CString& folder);
    // The file name with its extension, as shown and saved.
    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    // The name of the file the method was read from; empty until saved.
    CString GetFileName() const { return m_strFileName; }
    void SetFileName(const CString& name) { m_strFileName = name; }
    int IsNameChanged() const { return m_bNameChanged; }
    void SetNameChanged(int changed) { m_bNameChanged = changed; }
    int IsDeleted() const { return m_bDeleted; }
    void SetDeleted(int deleted) { m_bDeleted = deleted; }

private:
    CString m_strFolder;
    CString m_strName;
    CString m_strFileName;
    int m_bNameChanged = 0;
    int m_bDeleted = 0;
};
