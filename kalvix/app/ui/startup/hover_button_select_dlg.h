// A choice among large tiles stacked in a white panel: the dialog grows to
// hold them and ends with the command id of the clicked one.
#pragma once

#include "kalvix/controls/ui/hover_choice.h"
#include "platform/ui/dialog.h"

#include <vector>

class CHoverControl;

class CHoverButtonSelectDlg : public CDialog
{
    Q_OBJECT

public:
    enum { IDD = 3396, IDC_PANEL = 5389, IDC_FIRST_CHOICE = 5390 };
    static constexpr int kChoiceGap = 12;

    explicit CHoverButtonSelectDlg(QWidget* parent = nullptr);
    ~CHoverButtonSelectDlg() override;

    void AddChoice(UINT commandId, UINT bitmapId, UINT titleId, UINT textId);
    // 0 keeps the template's caption.
    void SetCaptionId(UINT id) { m_captionId = id; }
    BOOL OnInitDialog() override;
    // A tile was clicked, or Cancel: the dialog ends with that id.
    void OnChoice(int commandId);
    const std::vector<CHoverControl*>& GetTiles() const { return m_tiles; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void LayOutChoices();

    std::vector<SHoverChoice> m_choices;
    UINT m_captionId = 0;
    std::vector<CHoverControl*> m_tiles;
};
