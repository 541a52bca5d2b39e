// The document templates of the main window: one per main view, all over the
// one document and the main frame. A template names its resource, the class
// of its view and how that view is made, and where the view stands: alone in
// the frame's view area (splitter group -1) or in the pane (row, column) of
// its group's splitter. The frame makes the views of all templates at once
// and fills each template's view in.
#pragma once

#include "platform/afx/types.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CKalvixDoc;
struct SGraphViewContext;

namespace sdi_doc_template {
// What the graph view reads of the document and the application, and what
// it tells the document.
SGraphViewContext GraphViewContext(CKalvixDoc* document);
} // namespace sdi_doc_template

class CSDIDocTemplate
{
public:
    using ViewFactory = std::function<QWidget*(CKalvixDoc* document)>;

    CSDIDocTemplate(UINT resourceId, const QMetaObject* viewClass, ViewFactory createView, int group, int row,
                    int column);

    UINT GetResourceId() const { return m_resourceId; }
    const QMetaObject* GetViewClass() const { return m_viewClass; }
    int GetSplitterGroup() const { return m_group; }
    int GetSplitterRow() const { return m_row; }
    int GetSplitterColumn() const { return m_column; }

    // The view the frame made for this template; null before that and after
    // the view went.
    QWidget* GetView() const { return m_view.data(); }
    void SetView(QWidget* view) { m_view = view; }
    // A new view of the template's class for the document; null without a
    // factory or when the factory made a view of another class.
    QWidget* CreateView(CKalvixDoc* document) const;
    // Whether the template's view exists and is of the class or derived from it.
    bool HasViewOfClass(const QMetaObject* viewClass) const;

private:
    UINT m_resourceId;
    const QMetaObject* m_viewClass;
    ViewFactory m_createView;
    int m_group;
    int m_row;
    int m_column;
    QPointer<QWidget> m_view;
};

// The registered templates in the order of registration, and the look-ups the
// frame's view switching uses.
class CDocTemplateList
{
public:
    CSDIDocTemplate* AddDocTemplate(std::unique_ptr<CSDIDocTemplate> docTemplate);
    int GetCount() const { return static_cast<int>(m_templates.size()); }
    CSDIDocTemplate* GetAt(int index) const;
    // The first registered template, null when there is none.
    CSDIDocTemplate* GetFirstTemplate() const { return GetAt(0); }
    // The template whose view is the object, or null.
    CSDIDocTemplate* FindTemplateOfView(const QObject* view) const;
    // The first template whose view exists and is of the class (or derived).
    CSDIDocTemplate* FindTemplateByViewClass(const QMetaObject* viewClass) const;

private:
    std::vector<std::unique_ptr<CSDIDocTemplate>> m_templates;
};

// The program's two main views: resource 128 the graph view above, 129 the
// main view below it, both in the panes of splitter group 0.
void RegisterMainViewTemplates(CDocTemplateList& templates);
