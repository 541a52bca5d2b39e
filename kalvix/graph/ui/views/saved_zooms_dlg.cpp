/*
 * Shows a run's saved zooms as a column of clickable previews, where one can be picked or some
 * marked for removal. The slots are a window of m_slots entries, starting at m_firstVisible, over
 * m_kept, which holds the run's own zoom indices. m_selected is a position in m_kept, neither a
 * slot nor a run index. Deleting only moves indices from m_kept to m_deleted; the run itself
 * changes in OnOK. After a deletion LayoutSlots must come before UpdatePreviews, because it can
 * reset the m_firstVisible that the previews are filled from.
 */
#include "kalvix/graph/ui/views/saved_zooms_dlg.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/editors/g_probe_result_preview.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/qt_convert.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>

CSavedZoomsDlg::CSavedZoomsDlg(CVekfile* run, CProbeColors* colours, QWidget* parent)
    : CDialog(kTemplateId, parent), m_run(run), m_colours(colours)
{
    setWindowTitle(QStringLiteral("Saved Zooms"));
}

CSavedZoomsDlg::~CSavedZoomsDlg()
{
    // The slot widgets are children of the dialog and still exist here; Qt destroys them after
    // this body has run.
    for (int i = 0; i < static_cast<int>(m_previews.size()); ++i)
        DeletePreview(i);
}

// Below four zooms each gets a slot, whatever the screen. From four on, the height sets the limit:
// 7 zooms get 5 slots at 1080, 4 at 600 and 3 at 480. kMaximumSlots must not be less than 5, as
// the result is used to index the slot vectors.
int CSavedZoomsDlg::GetSlotCount(int zooms, int screenHeight)
{
    if (zooms < 4)
        return zooms;
    if (screenHeight > 600)
        return std::min(5, zooms);
    if (screenHeight > 480)
        return std::min(4, zooms);
    return 3;
}

// Gives null both for a slot out of range and for one with no preview yet, so DeletePreview
// accepts either.
CGVekZoomPreview* CSavedZoomsDlg::GetPreview(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_previews.size()) ? m_previews[static_cast<size_t>(slot)] : nullptr;
}

BOOL CSavedZoomsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* message = new QLabel(this);
    AddControl(message, kMessage);
    message->setGeometry(34, 4, 300, 18);
    // Both vectors are filled in step, so one slot number indexes either; UpdatePreviews creates
    // the previews when first needed.
    for (int i = 0; i < kMaximumSlots; ++i) {
        auto* slot = new QWidget(this);
        AddControl(slot, kFirstSlot + i);
        slot->hide();
        m_slotWidgets.push_back(slot);
        m_previews.push_back(nullptr);
    }
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    AddControl(m_scrollBar, kScrollBar);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) { ScrollTo(value); });
    // The thumb stands for one zoom, but a page up or down (a click beside
    // the thumb, the Page keys) moves by as many zooms as the slots show.
    connect(m_scrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // The value has not changed yet when this signal arrives, so the position set here
        // replaces the bar's own page step. From first zoom 2 with 4 slots, a page down asks for
        // 6, which the bar limits to its range.
        if (action == QAbstractSlider::SliderPageStepAdd)
            m_scrollBar->setSliderPosition(m_firstVisible + m_slots);
        else if (action == QAbstractSlider::SliderPageStepSub)
            m_scrollBar->setSliderPosition(m_firstVisible - m_slots);
    });
    auto button = [this](int id, const char* text, void (CSavedZoomsDlg::*handler)()) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        AddControl(b, id);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    button(kHelp, "Help", &CSavedZoomsDlg::OnHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [this] { OnHelp(); });
    button(kDelete, "Delete", &CSavedZoomsDlg::OnDeleteZoom);
    button(kDeleteAll, "Delete All", &CSavedZoomsDlg::OnDeleteAllZooms);
    button(IDOK, "OK", &CSavedZoomsDlg::OnOK);
    button(IDCANCEL, "Cancel", &CSavedZoomsDlg::OnCancel);
    if (!m_run || m_run->GetSavedZoomCount() == 0) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    const int count = m_run->GetSavedZoomCount();
    m_kept.clear();
    for (int i = 0; i < count; ++i)
        m_kept.push_back(i);
    m_deleted.clear();
    m_selected = -1;
    // Among equal saved zooms the first is selected; without a match the selection stays at -1.
    if (m_run->GetZoomMode() == 2)
        for (int i = 0; i < count; ++i)
            if (const CZoom* zoom = m_run->GetSavedZoom(i); zoom && *zoom == m_run->GetUserZoom()) {
                m_selected = i;
                break;
            }
    // A positive m_screenHeight takes precedence over the height of the primary screen.
    int screen = m_screenHeight;
    if (screen <= 0 && QGuiApplication::primaryScreen())
        screen = QGuiApplication::primaryScreen()->geometry().height();
    m_slots = GetSlotCount(count, screen);
    // Scrolls just far enough to put the selected zoom in the last slot: position 6 with 5 slots
    // starts at 2 and shows 2 to 6.
    m_firstVisible = m_selected < m_slots ? 0 : m_selected - m_slots + 1;
    LayoutSlots();
    UpdatePreviews();
    return TRUE;
}

void CSavedZoomsDlg::LayoutSlots()
{
    const int listed = GetListedCount();
    if (auto* message = GetDlgItemAs<QLabel>(kMessage))
        message->setText(listed == 0 ? kalvix::ui::ToQString(std::string_view(LoadStringText(478))) : QString());
    const bool scrolling = m_slots < listed;
    int extraWidth = 0;
    {
        // Without the blocker, setRange or setValue could call ScrollTo in mid-layout, which would
        // overwrite m_firstVisible and refresh the previews too early.
        const QSignalBlocker blocker(m_scrollBar);
        if (scrolling) {
            // The maximum is the last useful first position: 7 zooms in 5 slots scroll from 0 to
            // 2.
            m_scrollBar->setRange(0, listed - m_slots);
            m_scrollBar->setPageStep(1);
            m_scrollBar->setValue(m_firstVisible);
            extraWidth = 17;
        } else {
            m_firstVisible = 0;
        }
    }
    int width = m_previewWidth + extraWidth + 68;
    for (int g = 0; g < kMaximumSlots; ++g) {
        QWidget* slot = m_slotWidgets[static_cast<size_t>(g)];
        if (g < m_slots) {
            slot->setGeometry(34, 25 + g * (m_previewHeight + 10), m_previewWidth, m_previewHeight);
            slot->show();
        } else {
            slot->hide();
        }
    }
    // With no slots the formula gives -10, so the height is held to at least 1.
    m_scrollBar->setGeometry(m_previewWidth + 35, 25, 16, std::max(1, (m_previewHeight + 10) * m_slots - 10));
    m_scrollBar->setVisible(scrolling);
    const int y = (m_previewHeight + 10) * m_slots + 37;
    int x = 34;
    for (int id : {static_cast<int>(kHelp), static_cast<int>(kDeleteAll), static_cast<int>(kDelete), static_cast<int>(IDOK),
                   static_cast<int>(IDCANCEL)})
        if (QWidget* b = GetDlgItem(id)) {
            b->setGeometry(x, y, b->sizeHint().width(), b->sizeHint().height());
            x += b->width() + 6;
        }
    // The dialog holds the row of buttons whole, with the margin of its
    // left edge on the right (the previews alone left Cancel cut).
    width = std::max(width, x - 6 + 34);
    resize(width, (m_previewHeight + 10) * m_slots + 75);
}

void CSavedZoomsDlg::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(kTemplateId);
}

void CSavedZoomsDlg::DeletePreview(int slot)
{
    if (CGVekZoomPreview* preview = GetPreview(slot)) {
        delete preview;
        // The null lets UpdatePreviews build a new preview here and keeps the destructor from
        // deleting this one twice.
        m_previews[static_cast<size_t>(slot)] = nullptr;
    }
}

void CSavedZoomsDlg::UpdatePreviews()
{
    if (!m_colours || !m_run)
        return;
    for (int i = 0; i < m_slots; ++i) {
        const int position = m_firstVisible + i;
        if (position >= GetListedCount())
            break;
        // A reference, so that a newly created preview is stored in the vector; existing ones are
        // reused and only pointed at another zoom.
        CGVekZoomPreview*& preview = m_previews[static_cast<size_t>(i)];
        if (!preview) {
            preview = new CGVekZoomPreview(m_run, m_colours);
            preview->setObjectName(QString("VekZoom Preview %1").arg(i + 1));
            preview->SetShowAxes(0);
            preview->Create(m_slotWidgets[static_cast<size_t>(i)], CRect(0, 0, m_previewWidth, m_previewHeight));
        }
        // The handlers capture the slot, not the zoom; OnSlotClick adds the current
        // m_firstVisible, so they stay right after scrolling.
        preview->SetOnClick([this, i](CGraphPreview*) { OnSlotClick(i); });
        preview->SetOnDblClick([this, i](CGraphPreview*) { OnSlotDoubleClick(i); });
        preview->SelectZoom(m_kept[static_cast<size_t>(position)]);
        preview->SetSelected(position == m_selected);
    }
}

void CSavedZoomsDlg::OnSlotClick(int slot)
{
    // Every visible preview is refreshed, since the one selected before must lose its mark.
    m_selected = m_firstVisible + slot;
    UpdatePreviews();
}

void CSavedZoomsDlg::OnSlotDoubleClick(int slot)
{
    // The selection has to be set first, because OnOK applies m_selected.
    OnSlotClick(slot);
    OnOK();
}

void CSavedZoomsDlg::ScrollTo(int position)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    m_firstVisible = std::clamp(position, 0, std::max(0, GetListedCount() - m_slots));
    {
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setValue(m_firstVisible);
    }
    UpdatePreviews();
}

void CSavedZoomsDlg::OnDeleteZoom()
{
    if (m_selected < 0 || m_selected >= GetListedCount())
        return;
    // The run index must be saved before the erase, which moves later entries down to this
    // position.
    m_deleted.push_back(m_kept[static_cast<size_t>(m_selected)]);
    m_kept.erase(m_kept.begin() + m_selected);
    // A slot goes only when the list no longer fills them all: 5 zooms in 5 slots become 4 in 4,
    // while 7 become 6 and keep 5.
    if (m_slots > GetListedCount()) {
        DeletePreview(m_slots - 1);
        --m_slots;
    }
    m_selected = -1;
    // Closes a gap at the end of the list: with 6 zooms left, 5 slots and a first position of 2,
    // the window moves back to 1.
    if (m_firstVisible + m_slots > GetListedCount())
        m_firstVisible = std::max(0, GetListedCount() - m_slots);
    LayoutSlots();
    UpdatePreviews();
}

void CSavedZoomsDlg::OnDeleteAllZooms()
{
    m_deleted.insert(m_deleted.end(), m_kept.begin(), m_kept.end());
    m_kept.clear();
    // The previews go before m_slots is cleared, as the loop depends on the old count.
    for (int i = 0; i < m_slots; ++i)
        DeletePreview(i);
    m_slots = 0;
    m_selected = -1;
    LayoutSlots();
    UpdatePreviews();
}

void CSavedZoomsDlg::OnOK()
{
    if (m_run) {
        if (m_selected >= 0 && m_selected < GetListedCount()) {
            if (const CZoom* zoom = m_run->GetSavedZoom(m_kept[static_cast<size_t>(m_selected)])) {
                // The zoom is applied before any removal, while the indices in m_kept still match
                // the run's list.
                m_run->SetUserZoom(*zoom);
                m_run->SetZoomMode(2);
            }
        }
        std::vector<int> doomed = m_deleted;
        // Sorting through reverse iterators puts the highest index first, so a removal does not
        // shift those still to come: of 1 and 3, 3 goes first.
        std::sort(doomed.rbegin(), doomed.rend());
        for (int index : doomed)
            m_run->RemoveSavedZoom(index);
        // Mode 2 stays only if the user zoom still equals a remaining saved zoom; otherwise, as
        // when its zoom was just deleted, the mode becomes 3.
        if (m_run->GetZoomMode() == 2) {
            bool shown = false;
            for (int i = 0; i < m_run->GetSavedZoomCount(); ++i)
                if (const CZoom* zoom = m_run->GetSavedZoom(i); zoom && *zoom == m_run->GetUserZoom())
                    shown = true;
            if (!shown) {
                m_run->SetZoomMode(3);
            }
        }
    }
    EndDialog(IDOK);
}
