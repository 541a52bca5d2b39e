// Lists of document files shown by readable names. CFileListBox lists what a
// file search finds in a folder; CFileStringListBox lists files given one by
// one. A legacy run file that its folder's run-file index knows is shown with
// the label of its kind before its name.
#pragma once

#include "kalvix/model/legacy/v4_vek_index.h"
#include "kalvix/storage/file_list.h"
#include "platform/afx/afxstring.h"

#include <QListWidget>

// The display name of a document file: the kind label of the folder's
// run-file index, a blank and the file name, or the file name alone for a
// file the index does not know. The index is read again only when the
// folder changes.
class CFileDisplayNamer
{
public:
    CString GetDisplayName(const char* path, bool removeExtension);

private:
    CV4VekIndex m_index;
    CString m_strFolder;
    bool m_bLoaded = false;
};

class CFileListBox : public QListWidget
{
    Q_OBJECT

public:
    // The first item's text when the special first item has none.
    static constexpr unsigned kDefaultSpecialItemText = 33233;

    explicit CFileListBox(QWidget* parent = nullptr);

    // Searches the folder and lists what it finds (after the special first
    // item when that mode is on); the first item is selected.
    virtual void Fill(const char* folder, const char* pattern, int searchOption, bool removeExtension,
                      const char* specialItemText = "");
    // Adds the file unless it is listed already; with select the new item, or
    // the item already listing it, is selected.
    void AddFile(const char* path, bool select);
    // The item whose file equals the path without regard to case, or -1.
    virtual int FindFile(const char* path) const;
    // The item's file (the special first item gives its text); empty out of
    // range.
    CString GetFileName(int index) const;
    CString GetSelectedFileName() const;
    void ResetContent();

    void SetSpecialFirstItem(int on) { m_bSpecialFirstItem = on; }
    int HasSpecialFirstItem() const { return m_bSpecialFirstItem; }
    void SetShowDates(int on) { m_bShowDates = on; }
    int GetShowDates() const { return m_bShowDates; }
    const CFileSearch& GetSearch() const { return m_search; }

protected:
    // The steps of a fill that tests each file: the search (the list emptied
    // when asked, the special first item added then), the found files one by
    // one, and the selection of the first item.
    void BeginFill(const char* folder, const char* pattern, int searchOption, bool clearList = true);
    int GetFoundCount() const { return m_search.GetCount(); }
    CString GetFoundPath(int entry) const;
    // Lists the found file by its file name (without extension when asked).
    void AddFoundFile(int entry, bool removeExtension);
    void EndFill();

private:
    void AddEntryItem(int entry, const CString& name);
    int EntryOfItem(int item) const;

    CFileSearch m_search;
    CFileDisplayNamer m_namer;
    int m_bSpecialFirstItem = 0;
    int m_bShowDates = 0;
};

class CFileStringListBox : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxDisplayLength = 55;

    explicit CFileStringListBox(QWidget* parent = nullptr);

    // The folder and display name, shortened to 55 characters; the item is
    // added only when that text can be made (at the end for index -1).
    void AddPath(const char* path, bool select, int index = -1);
    void InsertItem(int index, const char* displayText, const char* path, bool select);
    int FindPath(const char* path) const;
    CString GetPath(int index) const;
    CString GetSelectedPath() const;
    void DeleteItem(int index);

private:
    CFileDisplayNamer m_namer;
};
