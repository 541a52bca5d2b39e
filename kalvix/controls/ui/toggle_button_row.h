// A row of on/off buttons, one per item, each labelled and checked as its
// owner says. A click toggles the button and tells the owner which item
// changed and to what; the owner decides what the change means. The row
// holds the handler through which it reports a change it made.
#pragma once

#include "platform/afx/afxstring.h"

#include <QWidget>

#include <functional>
#include <vector>

class CToggleButtonRow;
class QHBoxLayout;
class QToolButton;

// The row changed an item.
struct SToggleRowChangedEvent {
    CToggleButtonRow* row = nullptr;
};

class CToggleButtonRow : public QWidget
{
    Q_OBJECT
public:
    explicit CToggleButtonRow(QWidget* parent = nullptr);
    ~CToggleButtonRow() override;

    struct SItem
    {
        CString caption;
        CString tooltip;
        bool on = true;
    };
    // Replaces every button by one per item, in order.
    void SetItems(const std::vector<SItem>& items);
    int GetItemCount() const { return static_cast<int>(m_buttons.size()); }
    QToolButton* GetItemButton(int index) const;
    bool IsItemOn(int index) const;

    // (item, on) after the user toggled an item.
    std::function<void(int item, bool on)> m_onToggled;

    // A new handler replaces the old one.
    void SetCallback(std::function<int(const SToggleRowChangedEvent&)> handler);
    // Calls the handler with the row; 0 without one.
    int NotifyChange();

private:
    std::function<int(const SToggleRowChangedEvent&)> m_callback;
    QHBoxLayout* m_layout;
    std::vector<QToolButton*> m_buttons;
};
