#include "platform/ui/property_sheet.h"

#include "platform/afx/afxstring.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

using kalvix::ui::ToCString;
using kalvix::ui::ToQString;

namespace {
// The area the pages scroll in where they need more room than the screen
// has. It asks for the pages' own size; its least size is set by the sheet
// (the pages' least size as far as the screen allows).
class CPageScroller : public QScrollArea
{
public:
    explicit CPageScroller(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }

    QSize sizeHint() const override { return widget() != nullptr ? widget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
};

// The least size a widget keeps in a layout.
QSize LeastSize(const QWidget& widget)
{
    return widget.minimumSizeHint().expandedTo(widget.minimumSize());
}
} // namespace

// ---------------------------------------------------------------- CPropertyPage

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId)
    : QWidget(nullptr), m_templateId(templateId), m_captionId(captionId), m_caption(new QString)
{
    if (captionId)
        *m_caption = ToQString(kalvix::ui::LoadKitString(captionId));
}

CPropertyPage::~CPropertyPage()
{
    if (m_sheet)
        m_sheet->RemovePage(this);
    delete m_caption;
}

CString CPropertyPage::GetCaption() const
{
    return ToCString(*m_caption);
}

void CPropertyPage::SetCaption(const CString& caption)
{
    *m_caption = ToQString(caption);
    if (m_sheet) {
        const int index = m_sheet->GetPageIndex(this);
        if (index >= 0 && m_sheet->GetTabBar())
            m_sheet->GetTabBar()->setTabText(index, *m_caption);
    }
}

void CPropertyPage::EnsureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    OnInitDialog();
}

BOOL CPropertyPage::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnSetActive()
{
    EnsureBuilt();
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnOK()
{
}

void CPropertyPage::OnCancel()
{
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

void CPropertyPage::SetModified(BOOL changed)
{
    m_modified = changed != FALSE;
    if (m_sheet)
        m_sheet->PageModified();
}

BOOL CPropertyPage::UpdateData(BOOL saveAndValidate)
{
    return kalvix::ui::RunDataExchange(
        this, saveAndValidate,
        [](void* self, CDataExchange* pDX) { static_cast<CPropertyPage*>(self)->DoDataExchange(pDX); },
        this);
}

void CPropertyPage::DoDataExchange(CDataExchange*)
{
}

QWidget* CPropertyPage::GetDlgItem(int id) const
{
    return kalvix::ui::FindControl(this, id);
}

QWidget* CPropertyPage::AddControl(QWidget* control, int id)
{
    kalvix::ui::SetControlId(control, id);
    if (control && !control->parentWidget())
        control->setParent(this);
    return control;
}

// ---------------------------------------------------------------- CPropertySheet

CPropertySheet::CPropertySheet(const CString& caption, QWidget* parent, UINT selectPage)
    : CDialog(0, parent)
{
    setWindowTitle(ToQString(caption));
    Build(selectPage);
}

CPropertySheet::CPropertySheet(UINT captionId, QWidget* parent, UINT selectPage) : CDialog(0, parent)
{
    setWindowTitle(ToQString(kalvix::ui::LoadKitString(captionId)));
    Build(selectPage);
}

CPropertySheet::~CPropertySheet()
{
    // The pages belong to the caller: take them out of the widget tree.
    for (CPropertyPage* page : m_pages) {
        page->m_sheet = nullptr;
        if (m_stack)
            m_stack->removeWidget(page);
        page->setParent(nullptr);
    }
}

void CPropertySheet::Build(UINT selectPage)
{
    m_startPage = selectPage;
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_tabs->setExpanding(false);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    auto* buttons = new QDialogButtonBox(this);
    m_buttonBox = buttons;
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    m_apply = buttons->addButton(QDialogButtonBox::Apply);
    m_help = buttons->addButton(QDialogButtonBox::Help);
    m_back = buttons->addButton(QStringLiteral("< &Back"), QDialogButtonBox::ActionRole);
    m_next = buttons->addButton(QStringLiteral("&Next >"), QDialogButtonBox::ActionRole);
    m_finish = buttons->addButton(QStringLiteral("Finish"), QDialogButtonBox::ActionRole);
    for (QPushButton* wizardButton : {m_back, m_next, m_finish})
        wizardButton->setVisible(false);
    kalvix::ui::SetControlId(m_back, ID_WIZBACK);
    kalvix::ui::SetControlId(m_next, ID_WIZNEXT);
    kalvix::ui::SetControlId(m_finish, ID_WIZFINISH);
    m_help->setVisible(false);
    m_apply->setEnabled(false);
    m_ok->setDefault(true);
    kalvix::ui::SetControlId(m_ok, IDOK);
    kalvix::ui::SetControlId(m_cancelButton, IDCANCEL);
    kalvix::ui::SetControlId(m_help, IDHELP);
    layout->addWidget(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { PressButton(PSBTN_OK); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { PressButton(PSBTN_CANCEL); });
    connect(m_apply, &QPushButton::clicked, this, [this] { PressButton(PSBTN_APPLYNOW); });
    connect(m_back, &QPushButton::clicked, this, [this] { PressButton(PSBTN_BACK); });
    connect(m_next, &QPushButton::clicked, this, [this] { PressButton(PSBTN_NEXT); });
    connect(m_finish, &QPushButton::clicked, this, [this] { PressButton(PSBTN_FINISH); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { OnTabClicked(index); });
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page || GetPageIndex(page) >= 0)
        return;
    page->m_sheet = this;
    m_pages.push_back(page);
    m_switching = true;
    m_stack->addWidget(page);
    m_tabs->addTab(*page->m_caption);
    m_tabs->setCurrentIndex(m_active < 0 ? 0 : m_active);
    m_switching = false;
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    m_switching = true;
    m_pages.erase(m_pages.begin() + index);
    m_stack->removeWidget(page);
    m_tabs->removeTab(index);
    page->setParent(nullptr);
    page->m_sheet = nullptr;
    if (m_active == index) {
        m_active = -1;
        if (!m_pages.empty() && IsInitialised())
            ShowPage(std::min(index, GetPageCount() - 1));
    } else if (m_active > index) {
        --m_active;
    }
    if (m_active >= 0)
        m_tabs->setCurrentIndex(m_active);
    m_switching = false;
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return m_pages[static_cast<size_t>(index)];
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(m_active);
}

void CPropertySheet::SetTitle(const CString& title)
{
    setWindowTitle(ToQString(title));
}

BOOL CPropertySheet::OnInitDialog()
{
    if (!m_pages.empty()) {
        const int start = static_cast<int>(std::min<size_t>(m_startPage, m_pages.size() - 1));
        ShowPage(start);
    }
    return TRUE;
}

void CPropertySheet::ShowPage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return;
    page->EnsureBuilt();
    if (!page->OnSetActive() && m_active >= 0) {
        m_switching = true;
        m_tabs->setCurrentIndex(m_active);
        m_switching = false;
        return;
    }
    m_active = index;
    m_switching = true;
    m_tabs->setCurrentIndex(index);
    m_stack->setCurrentWidget(page);
    m_switching = false;
    // A page built only now may ask for more room than the sheet has.
    if (isVisible()) {
        FitToPages(true);
        kalvix::ui::KeepWholeOnScreen(*this);
    }
}

void CPropertySheet::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    // Grown while shown (its layout takes up a page's new least size at
    // once), the sheet stays whole on its screen.
    if (isVisible())
        kalvix::ui::KeepWholeOnScreen(*this);
}

void CPropertySheet::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    FitToPages(true);
}

QSize CPropertySheet::PageRoom(const QSize& room) const
{
    QSize pages = room;
    if (const QLayout* sheetLayout = layout()) {
        const QMargins margins = sheetLayout->contentsMargins();
        const int spacing = std::max(0, sheetLayout->spacing());
        pages.rwidth() -= margins.left() + margins.right();
        pages.rheight() -= margins.top() + margins.bottom() + m_buttonBox->sizeHint().height() + spacing;
        if (!m_tabs->isHidden())
            pages.rheight() -= m_tabs->sizeHint().height() + spacing;
    }
    return pages;
}

bool CPropertySheet::event(QEvent* event)
{
    // The layout has taken up a page's new least size by now (an analysis
    // shown in a page, say): the sheet keeps it within the screen.
    const bool handled = CDialog::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible()) {
        FitToPages(false);
        kalvix::ui::KeepWholeOnScreen(*this);
    }
    return handled;
}

void CPropertySheet::FitToPages(bool relayout)
{
    QLayout* sheetLayout = layout();
    if (sheetLayout == nullptr)
        return;
    const QSize room = kalvix::ui::RoomOnScreen(*this);
    if (relayout) {
        m_stack->updateGeometry();
        sheetLayout->invalidate();
        sheetLayout->activate();
    }
    // Pages that need more than the screen has scroll from now on, in as
    // much of the screen as the sheet can take.
    if (m_scroller == nullptr && (minimumWidth() > room.width() || minimumHeight() > room.height())) {
        m_scroller = new CPageScroller(this);
        delete sheetLayout->replaceWidget(m_stack, m_scroller);
        m_scroller->setWidget(m_stack);
    }
    if (m_scroller != nullptr) {
        const QSize pageRoom = PageRoom(room);
        const QSize least = LeastSize(*m_stack);
        QSize shown = least.boundedTo(pageRoom);
        // A side cut short takes a scroll bar across the other.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroller);
        if (least.width() > pageRoom.width())
            shown.setHeight(std::min(pageRoom.height(), shown.height() + bar));
        if (least.height() > pageRoom.height())
            shown.setWidth(std::min(pageRoom.width(), shown.width() + bar));
        if (shown != m_scroller->minimumSize()) {
            m_scroller->setMinimumSize(shown);
            sheetLayout->activate();
        }
    }
    // The size it was given or took as it was shown, no less than what
    // its pages need, no more than the screen has.
    const QSize size = this->size().expandedTo(minimumSize()).boundedTo(room).expandedTo(minimumSize());
    if (size != this->size())
        resize(size);
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return FALSE;
    if (!IsInitialised()) {
        m_startPage = static_cast<UINT>(index);
        return TRUE;
    }
    if (index == m_active)
        return TRUE;
    if (CPropertyPage* current = GetActivePage(); current && !current->OnKillActive()) {
        m_switching = true;
        m_tabs->setCurrentIndex(m_active);
        m_switching = false;
        return FALSE;
    }
    const int before = m_active;
    ShowPage(index);
    return m_active != before || index == before ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

void CPropertySheet::OnTabClicked(int index)
{
    if (m_switching || index == m_active)
        return;
    SetActivePage(index);
}

bool CPropertySheet::ApplyAll()
{
    if (CPropertyPage* current = GetActivePage(); current && !current->OnKillActive())
        return false;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* page = m_pages[i];
        if (!page->IsBuilt())
            continue;
        if (!page->OnApply()) {
            if (static_cast<int>(i) != m_active)
                ShowPage(static_cast<int>(i));
            return false;
        }
    }
    for (CPropertyPage* page : m_pages)
        page->m_modified = false;
    m_apply->setEnabled(false);
    return true;
}

void CPropertySheet::SetWizardMode()
{
    m_wizard = true;
    m_tabs->setVisible(false);
    m_ok->setVisible(false);
    m_apply->setVisible(false);
    m_back->setVisible(true);
    m_next->setVisible(true);
    m_finish->setVisible(false);
    SetWizardButtons(m_wizardButtons);
}

void CPropertySheet::SetWizardButtons(DWORD flags)
{
    m_wizardButtons = flags;
    if (!m_wizard)
        return;
    m_back->setEnabled((flags & PSWIZB_BACK) != 0);
    // Finish takes the place of Next on the last page, as in the wizards the
    // program was designed with.
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    m_next->setVisible(!finish);
    m_next->setEnabled((flags & PSWIZB_NEXT) != 0);
    m_finish->setVisible(finish);
    m_finish->setEnabled((flags & PSWIZB_FINISH) != 0);
    (finish ? m_finish : m_next)->setDefault(true);
}


int CPropertySheet::IndexOfTemplate(LRESULT templateId) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (static_cast<LRESULT>(m_pages[i]->GetTemplateId()) == templateId)
            return static_cast<int>(i);
    return -1;
}

void CPropertySheet::WizardMove(bool forward)
{
    CPropertyPage* current = GetActivePage();
    if (!current)
        return;
    const LRESULT answer = forward ? current->OnWizardNext() : current->OnWizardBack();
    if (answer == -1)
        return;
    const int target = answer == 0 ? m_active + (forward ? 1 : -1) : IndexOfTemplate(answer);
    if (!GetPage(target))
        return;
    if (!current->OnKillActive())
        return;
    ShowPage(target);
}

void CPropertySheet::WizardFinish()
{
    CPropertyPage* current = GetActivePage();
    if (current && (!current->OnKillActive() || !current->OnWizardFinish()))
        return;
    EndDialog(ID_WIZFINISH);
}

BOOL CPropertySheet::PressButton(int button)
{
    switch (button) {
    case PSBTN_BACK:
        if (!m_wizard || !m_back->isEnabled())
            return FALSE;
        WizardMove(false);
        return TRUE;
    case PSBTN_NEXT:
        if (!m_wizard || !m_next->isEnabled() || m_next->isHidden())
            return FALSE;
        WizardMove(true);
        return TRUE;
    case PSBTN_FINISH:
        if (!m_wizard || !m_finish->isEnabled() || m_finish->isHidden())
            return FALSE;
        WizardFinish();
        return TRUE;
    case PSBTN_OK:
        OnOK();
        return TRUE;
    case PSBTN_CANCEL:
        OnCancel();
        return TRUE;
    case PSBTN_APPLYNOW:
        if (!m_apply->isEnabled())
            return FALSE;
        return ApplyAll() ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

void CPropertySheet::OnOK()
{
    if (m_wizard) {
        // Enter presses the default button of the wizard.
        PressButton(!m_finish->isHidden() ? PSBTN_FINISH : PSBTN_NEXT);
        return;
    }
    if (ApplyAll())
        EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    if (CPropertyPage* current = GetActivePage(); current && !current->OnQueryCancel())
        return;
    for (CPropertyPage* page : m_pages)
        if (page->IsBuilt())
            page->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::PageModified()
{
    const bool any = std::any_of(m_pages.begin(), m_pages.end(),
                                 [](const CPropertyPage* page) { return page->IsModified(); });
    m_apply->setEnabled(any);
}
