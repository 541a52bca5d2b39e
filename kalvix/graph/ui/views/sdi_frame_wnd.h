// The frame base of the main window: one view per document template, made all
// at once. The views of one splitter group stand in the panes of one splitter;
// a view without a group has the view area to itself. One group or lone view
// fills the view area at a time; switching between the views of one group
// only changes the active view.
#pragma once

#include <QMainWindow>

#include <map>
#include <vector>

class QSplitter;
class QStackedWidget;

struct SViewPlacement
{
    QWidget* view = nullptr;
    int group = -1;   // -1: the view fills the view area alone
    int row = 0;
    int column = 0;
};

class CSDIFrameWnd : public QMainWindow
{
    Q_OBJECT
public:
    explicit CSDIFrameWnd(QWidget* parent = nullptr);

    // Places the views (in template order) and shows the first one's group;
    // false when a view is missing.
    bool OnCreateClient(const std::vector<SViewPlacement>& views);
    // Shows the view (with the rest of its group) and makes it active; false
    // when the frame does not hold it.
    bool SwitchToView(QWidget* view);
    // The same for the first view of the class (or derived from it).
    bool SwitchToView(const QMetaObject* viewClass);
    QSplitter* GetSplitter(int group) const;
    QWidget* GetActiveView() const { return m_active; }
    // The view or splitter that fills the view area now.
    QWidget* GetShownPane() const;

protected:
    // The main window's activation goes to the active view.
    void changeEvent(QEvent* event) override;

private:
    const SViewPlacement* FindPlacement(const QWidget* view) const;
    // The group's splitter, or the lone view itself.
    QWidget* PaneOf(const SViewPlacement& placement) const;

    QStackedWidget* m_area = nullptr;
    std::map<int, QSplitter*> m_splitters;
    std::vector<SViewPlacement> m_views;
    QWidget* m_active = nullptr;
};
