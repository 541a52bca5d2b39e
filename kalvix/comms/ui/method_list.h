// CMethodList: the stored reset methods of one folder as a list, by name,
// optionally after an entry for the logger's current settings. The owner
// takes the selected method's parameters; methods are added, renamed and
// deleted in the list and reach the folder only through CommitChanges.
#pragma once

#include "platform/afx/afxstring.h"

#include <QListWidget>

#include <memory>
#include <vector>

class CMethod;
class CResetParameters;

class CMethodList : public QListWidget
{
    Q_OBJECT

public:
    explicit CMethodList(QWidget* parent = nullptr);
    ~CMethodList() override;

    // A folder of three or more characters gets a closing separator.
    void SetFolder(const CString& folder);
    CString GetFolder() const { return m_strFolder; }
    // Adds the readable method files of the folder (files that cannot be
    // read are reported and left out) and rebuilds the entries.
    void Load();
    void Refill();
    CMethod* GetMethodAt(int entry) const;
    // False when no entry is selected.
    bool CopySelectedTo(CResetParameters& parameters) const;
    // Without extension; empty when nothing is selected.
    CString GetSelectedName() const;
    // A new method named with the next number no other method holds; it
    // becomes the selection.
    void AddMethod(const CResetParameters& parameters);
    // False, and nothing changes, when the current-settings entry or no
    // entry is selected, or the name is no valid file title or is held by
    // another method (without regard to case) or by another file of the
    // folder.
    bool RenameSelected(const CString& name);
    int DeleteSelected();
    void SetCurrentSettings(const CResetParameters& parameters);
    // Saves new and renamed methods and removes the files of deleted and
    // renamed ones (a file another method now has the name of stays).
    void CommitChanges();

    int GetMethodCount() const { return static_cast<int>(m_methods.size()); }
    int IsShowingCurrentSettings() const { return m_bShowCurrentSettings; }

private:
    // Whether another method than the given one (deleted ones aside) has
    // the name, or a file of that name not belonging to a method is there.
    bool IsNameTaken(const CString& name, const CMethod* except) const;
    void SelectAfterChange(int entry);

    std::vector<std::unique_ptr<CMethod>> m_methods;
    CString m_strFolder;
    int m_bShowCurrentSettings = 0;
    std::unique_ptr<CMethod> m_pCurrentSettings;
};
