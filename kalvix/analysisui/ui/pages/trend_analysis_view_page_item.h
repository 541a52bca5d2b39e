// The item of a trend analysis page: on the trend's summary page the list of
// run files taking part (sortable by name, folder and date, a file removed
// from the trend through its context menu), on the other pages the trend's
// result grid under the trended value's caption.
#pragma once

#include "kalvix/analysisui/ui/analysis_view_page_item.h"

#include <vector>

class CFileStringListCtrl;
class CSimpleTrendAnalysis;
class QMenu;
struct SFileObject;

// Orders two rows of the run file list by column (0 path, 1 folder, 2 date):
// negative, 0 or positive. Dates compare three-way, a row without a valid
// date after every dated one, and equal dates fall back to the path, so the
// order is consistent for any sort.
int CompareTrendFiles(const SFileObject& a, const SFileObject& b, int column);

class CTrendAnalysisViewPageItem : public CAnalysisViewPageItem
{
    Q_OBJECT
public:
    // The command of the file list's context menu that removes a file.
    static constexpr unsigned kRemoveFileCommand = 33435;

    CTrendAnalysisViewPageItem(CAnalysisViewPage* page, CSimpleTrendAnalysis* trend);
    ~CTrendAnalysisViewPageItem() override;

    int CanToggleOrientation() const override;
    CString GetTitle() const override;
    BOOL GetSortButtonBitmaps(int*, int*) const override { return FALSE; }
    CString GetSortButtonTip() const override;
    BOOL RefreshContents() override;
    BOOL CreateContents() override;

    CFileStringListCtrl* GetFileList() const { return m_pFileList; }
    // Sorts the list by the column; the same column again reverses it.
    void OnColumnClick(int column);
    void SortFiles(int column, bool ascending);
    // The list's context menu at a point of the item (code 2; other codes or
    // no point are not handled and answer 1); the menu is returned unshown
    // for the caller to track (null when not handled).
    QMenu* BuildFileMenu(int code, const QPoint* point);
    // Removes the selected file: "Analysis View: SPC Remove File" to the
    // main view with the file's index in the trend.
    void OnRemoveFile();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool IsSummary() const;
    void BuildFileList();
    // What the trend left out: the runs without a furnace survey when it
    // follows a survey's measures, and the runs' failed thermocouples whose
    // readings it left out; empty when there was nothing.
    QString LeftOutReadingsNote() const;
    void StoreSelection();
    void PlaceFileList();

    CSimpleTrendAnalysis* m_pTrend;
    CFileStringListCtrl* m_pFileList = nullptr;
    bool m_ascending[3] = {false, false, false};
    bool m_bFilling = false;
};
