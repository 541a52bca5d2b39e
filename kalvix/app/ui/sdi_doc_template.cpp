#include "kalvix/app/ui/sdi_doc_template.h"

#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/graph/ui/views/graph_view.h"

CSDIDocTemplate::CSDIDocTemplate(UINT resourceId, const QMetaObject* viewClass, ViewFactory createView, int group,
                                 int row, int column)
    : m_resourceId(resourceId), m_viewClass(viewClass), m_createView(std::move(createView)), m_group(group),
      m_row(row), m_column(column)
{
}

QWidget* CSDIDocTemplate::CreateView(CKalvixDoc* document) const
{
    if (!m_createView)
        return nullptr;
    QWidget* view = m_createView(document);
    if (view != nullptr && m_viewClass != nullptr && !view->metaObject()->inherits(m_viewClass)) {
        delete view;
        return nullptr;
    }
    return view;
}

bool CSDIDocTemplate::HasViewOfClass(const QMetaObject* viewClass) const
{
    const QWidget* view = GetView();
    return view != nullptr && viewClass != nullptr && view->metaObject()->inherits(viewClass);
}

CSDIDocTemplate* CDocTemplateList::AddDocTemplate(std::unique_ptr<CSDIDocTemplate> docTemplate)
{
    if (!docTemplate)
        return nullptr;
    m_templates.push_back(std::move(docTemplate));
    return m_templates.back().get();
}

CSDIDocTemplate* CDocTemplateList::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_templates[static_cast<size_t>(index)].get() : nullptr;
}

CSDIDocTemplate* CDocTemplateList::FindTemplateOfView(const QObject* view) const
{
    if (view == nullptr)
        return nullptr;
    for (const auto& docTemplate : m_templates)
        if (docTemplate->GetView() == view)
            return docTemplate.get();
    return nullptr;
}

CSDIDocTemplate* CDocTemplateList::FindTemplateByViewClass(const QMetaObject* viewClass) const
{
    for (const auto& docTemplate : m_templates)
        if (docTemplate->HasViewOfClass(viewClass))
            return docTemplate.get();
    return nullptr;
}

void RegisterMainViewTemplates(CDocTemplateList& templates)
{
    templates.AddDocTemplate(std::make_unique<CSDIDocTemplate>(
        128, &CGraphView::staticMetaObject,
        [](CKalvixDoc* document) -> QWidget* {
            auto* view = new CGraphView;
            view->SetRunSource([document]() -> const CVekfile* {
                return document != nullptr ? document->GetVekfile() : nullptr;
            });
            return view;
        },
        0, 0, 0));
    templates.AddDocTemplate(std::make_unique<CSDIDocTemplate>(
        129, &CKalvixView::staticMetaObject, [](CKalvixDoc* document) -> QWidget* { return new CKalvixView(document); },
        0, 1, 0));
}
