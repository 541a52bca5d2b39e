// The board shown enlarged in the large previewer: a noded board window
// with the arrow, board, components and holes shown, seen from below, its
// probes and view setting following whether the user may edit it. Its
// display switches follow the dialog's check boxes and live only there.
#pragma once

#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"

#include <QPointer>

class CLargePreviewPcbContent : public ILargePreviewContent
{
public:
    explicit CLargePreviewPcbContent(CLargePreviewerDlg& dlg);
    ~CLargePreviewPcbContent() override;

    QWidget* GetWidget() override;
    void RotateBoard() override;
    int GetBoardSwitch(int id) const override;
    void SetBoardSwitch(int id, int on) override;
    int GetViewSetting() const override;
    void SetViewSetting(int on) override;
    void ResetView() override;
    CGNodedPcbWindow* GetWindow() const { return m_window; }

private:
    int* Switch(int id) const;

    QPointer<CGNodedPcbWindow> m_window;
};

// Lets every large previewer show a board.
void RegisterLargePreviewPcbContent();
