// A report list of files with up to three columns (display name, folder, date
// and time), each row carrying the SFileObject it shows, which the list owns;
// and the header that paints itself in one background colour.
#pragma once

#include "kalvix/controls/ui/file_list_box.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/types.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <functional>
#include <vector>

class CUnitsFormatter;
struct SFileObject;

class CModifiedHeaderCtrl : public QHeaderView
{
    Q_OBJECT

public:
    explicit CModifiedHeaderCtrl(QWidget* parent = nullptr);
    void SetBackgroundColour(COLORREF colour) { m_clrBackground = colour; }
    COLORREF GetBackgroundColour() const { return m_clrBackground; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    COLORREF m_clrBackground = 0xFFFFFF;
};

class CFileStringListCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    // Right clicks: code 2, 0 and the point in the list.
    using RightClickHandler = std::function<void(int code, int value, const QPoint& point)>;
    using FileArray = std::vector<SFileObject*>;

    explicit CFileStringListCtrl(QWidget* parent = nullptr);
    ~CFileStringListCtrl() override;

    // Takes the file. Its display text is made (kind label, blank, file
    // name) when asked or when it has none. At the end for index -1.
    void AddFile(SFileObject* file, bool select, int index = -1, bool removeExtension = true,
                 bool refreshText = false);
    // Takes every non-null file of the array, appended at the end.
    void AddFiles(const FileArray& files, bool removeExtension, bool refreshText);
    int FindPath(int start, const char* path) const;
    CString GetItemPath(int index) const;
    SFileObject* GetItemFile(int index) const;
    // -1 deletes the selected item; the item's file is freed.
    void DeleteItem(int index);
    void DeleteAllItems();

    void SetRightClickHandler(RightClickHandler handler);
    void SetRowHeight(int height);
    int GetRowHeight() const { return m_nRowHeight; }
    // With the colour header on, the list's header is the one painted in a
    // single colour.
    void SetColourHeader(int on);
    CModifiedHeaderCtrl* GetColourHeader() const { return m_pHeader; }
    void SetShowDate(int on);
    void SetShowFolder(int on);
    void SetFormatter(const CUnitsFormatter* formatter) { m_pFormatter = formatter; }

    // The date and its time of day for a date after 1 January 1977 and a
    // formatter; empty otherwise.
    static CString FormatFileDate(const COleDateTime& date, const CUnitsFormatter* formatter);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void UpdateColumns();

    CFileDisplayNamer m_namer;
    int m_bShowDate = 0;
    int m_bShowFolder = 1;
    const CUnitsFormatter* m_pFormatter = nullptr;
    RightClickHandler m_rightClick;
    int m_bColourHeader = 0;
    CModifiedHeaderCtrl* m_pHeader = nullptr;
    int m_nRowHeight = 0;
};
