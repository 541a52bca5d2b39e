/*
 * Carries an item of the program through a Qt drag as a token and finds it again at the drop.
 * CreateDragData registers the item and stores the encoded token under the format's MIME type.
 * CCustomOleDropTarget filters the events of its window, turns the data back into the item through
 * ItemOf and the same registry, and passes it to the callbacks. The registry keeps bare pointers,
 * so an item must be revoked before it is destroyed.
 */
#include "kalvix/controls/ui/ole_drag_drop.h"

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <cstring>

UINT RegisterClipboardFormat(LPCTSTR name)
{
    // Clipboard formats and window messages share the registered range.
    return RegisterWindowMessage(name);
}

// The type is built from the registered name, not the number, so the dragging side and the target
// must register their format under the same name to meet.
QString ClipboardFormatMimeType(UINT format)
{
    return QStringLiteral("application/x-kalvix-format;name=\"%1\"")
        .arg(kalvix::ui::ToQString(GetRegisteredMessageName(format)));
}

// --- token registry ------------------------------------------------------------

CDragTokenRegistry& CDragTokenRegistry::Instance()
{
    static CDragTokenRegistry registry;
    return registry;
}

// Searches by pointer first, so dragging an item again reuses its token. A null item gets 0, which
// Decode refuses.
std::uint32_t CDragTokenRegistry::Register(void* item)
{
    if (!item)
        return 0;
    for (const auto& [token, known] : m_items)
        if (known == item)
            return token;
    // When the counter wraps round it yields 0, the value kept for "no item", so that one is
    // skipped and 1 is taken.
    std::uint32_t token = m_next++;
    if (token == 0)
        token = m_next++;
    m_items[token] = item;
    return token;
}


// Drag data that still carries the item's token decodes to null from here on.
void CDragTokenRegistry::RevokeItem(void* item)
{
    for (auto it = m_items.begin(); it != m_items.end();)
        it = it->second == item ? m_items.erase(it) : std::next(it);
}

void* CDragTokenRegistry::Resolve(std::uint32_t token) const
{
    const auto it = m_items.find(token);
    return it == m_items.end() ? nullptr : it->second;
}

// Bytes 0 to 3 hold the token and bytes 4 to 11 the process id, both in the machine's own byte
// order. Decode reads the same layout, so the two must change together.
QByteArray CDragTokenRegistry::Encode(std::uint32_t token)
{
    const std::int64_t pid = QCoreApplication::applicationPid();
    QByteArray data(12, '\0');
    std::memcpy(data.data(), &token, 4);
    std::memcpy(data.data() + 4, &pid, 8);
    return data;
}

void* CDragTokenRegistry::Decode(const QByteArray& data) const
{
    // The copies below read exactly 12 bytes, so the length has to be checked before them.
    if (data.size() != 12)
        return nullptr;
    std::uint32_t token = 0;
    std::int64_t pid = 0;
    std::memcpy(&token, data.constData(), 4);
    std::memcpy(&pid, data.constData() + 4, 8);
    // Each process counts its tokens from 1, so token 1 of another running instance could
    // otherwise resolve to an unrelated item here.
    if (pid != QCoreApplication::applicationPid() || token == 0)
        return nullptr;
    return Resolve(token);
}

// The caller owns the result until it hands it on, for example to QDrag::setMimeData, which takes
// it over.
QMimeData* CreateDragData(UINT format, void* item)
{
    auto* data = new QMimeData;
    data->setData(ClipboardFormatMimeType(format),
                  CDragTokenRegistry::Encode(CDragTokenRegistry::Instance().Register(item)));
    return data;
}

// --- drop target -----------------------------------------------------------------------

CCustomOleDropTarget::CCustomOleDropTarget() = default;

CCustomOleDropTarget::~CCustomOleDropTarget() = default;

BOOL CCustomOleDropTarget::Register(QWidget* window)
{
    if (!window)
        return FALSE;
    // Qt delivers drag events only to widgets that accept drops, so the filter would see none
    // without this.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    return TRUE;
}

void CCustomOleDropTarget::SetDragOverCallback(std::function<int(const SDragOverEvent&)> handler)
{
    m_pDragOverCallback = std::move(handler);
}

void CCustomOleDropTarget::SetDropCallback(std::function<int(const SDropEvent&)> handler)
{
    m_pDropCallback = std::move(handler);
}

void* CCustomOleDropTarget::ItemOf(const QMimeData* data) const
{
    // A format of 0 means SetFormat has not been called yet, and no data is matched until then.
    if (!data || m_nFormat == 0)
        return nullptr;
    const QString type = ClipboardFormatMimeType(m_nFormat);
    if (!data->hasFormat(type))
        return nullptr;
    return CDragTokenRegistry::Instance().Decode(data->data(type));
}

DWORD CCustomOleDropTarget::OnDragOver(const QMimeData* data, Qt::MouseButtons buttons,
                                       Qt::KeyboardModifiers modifiers, const QPoint& point)
{
    DWORD effect = DROPEFFECT_NONE;
    if (buttons & Qt::LeftButton)
        effect = (modifiers & Qt::ControlModifier) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    // The callback only observes the drag: its return value is dropped and the effect stays as the
    // button and Ctrl set it.
    if (void* item = ItemOf(data); item && m_pDragOverCallback)
        m_pDragOverCallback(SDragOverEvent{this, m_nFormat, item, POINT{point.x(), point.y()}});
    return effect;
}

DWORD CCustomOleDropTarget::OnDropEx(const QMimeData* data, DWORD defaultEffect, DWORD, const QPoint& point)
{
    void* item = ItemOf(data);
    if (!item || !m_pDropCallback)
        return DROPEFFECT_NONE;
    m_pDropCallback(SDropEvent{this, m_nFormat, item, defaultEffect, POINT{point.x(), point.y()}});
    return defaultEffect;
}

bool CCustomOleDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const DWORD effect = OnDragOver(drag->mimeData(), drag->mouseButtons(), drag->keyboardModifiers(), drag->pos());
        if (effect == DROPEFFECT_NONE) {
            drag->ignore();
        } else {
            drag->setDropAction(effect == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
            drag->accept();
        }
        // Returning true ends the handling here, so the window's own drag handlers do not run.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const DWORD defaultEffect =
            (drop->keyboardModifiers() & Qt::ControlModifier) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
        const DWORD effect = OnDropEx(drop->mimeData(), defaultEffect, DROPEFFECT_COPY | DROPEFFECT_MOVE, drop->pos());
        if (effect == DROPEFFECT_NONE) {
            drop->ignore();
        } else {
            drop->setDropAction(effect == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
            drop->accept();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
