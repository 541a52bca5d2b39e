// The saved zooms of a run, one small preview each (up to five at a time,
// scrolled): a click selects one, a double-click applies it, and zooms can
// be marked for deletion. The run changes only with OK.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>
#include <vector>

class CGVekZoomPreview;
class CProbeColors;
class CVekfile;
class QScrollBar;

class CSavedZoomsDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 528;
    static constexpr int kMaximumSlots = 5;
    enum EControl { kMessage = 1958, kFirstSlot = 1942, kScrollBar = 1947, kDelete = 1941, kDeleteAll = 1750, kHelp = 9 };

    CSavedZoomsDlg(CVekfile* run, CProbeColors* colours, QWidget* parent = nullptr);
    ~CSavedZoomsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The screen height the slots are counted for (the screen's own unless set).
    void SetScreenHeight(int pixels) { m_screenHeight = pixels; }
    // How many slots show: all zooms below 4, else by the screen's height.
    static int GetSlotCount(int zooms, int screenHeight);

    void OnSlotClick(int slot);
    void OnSlotDoubleClick(int slot);
    void OnDeleteZoom();
    void OnDeleteAllZooms();
    // The dialog's help (the Help button and F1).
    void OnHelp();
    void ScrollTo(int position);

    int GetSlots() const { return m_slots; }
    int GetListedCount() const { return static_cast<int>(m_kept.size()); }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetSelected() const { return m_selected; }
    CGVekZoomPreview* GetPreview(int slot) const;
    QScrollBar* GetScrollBar() const { return m_scrollBar; }

private:
    void LayoutSlots();
    void UpdatePreviews();
    void DeletePreview(int slot);

    CVekfile* m_run;
    CProbeColors* m_colours;
    int m_screenHeight = 0;
    std::vector<int> m_kept;
    std::vector<int> m_deleted;
    std::vector<QWidget*> m_slotWidgets;
    std::vector<CGVekZoomPreview*> m_previews;
    QScrollBar* m_scrollBar = nullptr;
    int m_slots = 0;
    int m_firstVisible = 0;
    int m_selected = -1;
    int m_previewWidth = 350;
    int m_previewHeight = 110;
};
