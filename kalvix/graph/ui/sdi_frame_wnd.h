// The frame base of the main window: one view per document template, the
// views of one splitter group in the panes of one splitter, and switching
// between the views of a group.
#pragma once

#include <QMainWindow>

#include <map>
#include <vector>

class QSplitter;

struct SViewPlacement
{
    QWidget* view = nullptr;
    int group = -1;   // -1: the view fills the client area
    int row = 0;
    int column = 0;
};

class CSDIFrameWnd : public QMainWindow
{
    Q_OBJECT
public:
    explicit CSDIFrameWnd(QWidget* parent = nullptr);

    // Places the views (in template order) and activates the first.
    bool OnCreateClient(const std::vector<SViewPlacement>& views);
    // Shows the view (hiding the others of its group) and makes it active.
    bool SwitchToView(QWidget* view);
    QSplitter* GetSplitter(int group) const;
    QWidget* GetActiveView() const { return m_active; }

private:
    std::map<int, QSplitter*> m_splitters;
    std::vector<SViewPlacement> m_views;
    QWidget* m_active = nullptr;
};
