// A tooltip control shared by several controls of one window: each control
// registered as a tool shows its own text when the mouse rests on it, while
// the tooltip is active. The texts are kept here, not in the controls, so
// that an owner can change them at any time (a path a static shows cut short).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class CToolTipCtrl : public QObject
{
    Q_OBJECT

public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    // The tooltip of a parent window; the style is kept only.
    BOOL Create(QWidget* parent, DWORD style = 0);
    QWidget* GetParentWindow() const { return m_parent; }
    // Registers the whole control as a tool; a control registered before
    // gets the new text.
    BOOL AddTool(QWidget* tool, const CString& text);
    void UpdateTipText(const CString& text, QWidget* tool);
    // The text of a tool; empty for a window that is no tool.
    CString GetToolText(const QWidget* tool) const;
    BOOL HasTool(const QWidget* tool) const;
    int GetToolCount() const;
    void Activate(BOOL active) { m_active = active != 0; }
    BOOL IsActive() const { return m_active; }
    // Forgets every tool and its parent; the control can be created again.
    void DestroyWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct STool
    {
        QPointer<QWidget> window;
        CString text;
    };
    STool* Find(const QWidget* tool);
    const STool* Find(const QWidget* tool) const;

    QPointer<QWidget> m_parent;
    std::vector<STool> m_tools;
    bool m_active = false;
};
