// In-process drags of the program's own items (the oven mimic list drags its
// mimic items onto the chart this way).
//
// A drag carries one registered clipboard format, as a MIME type named after
// the format's name. Its data never holds an address: the dragging side
// registers the item with the process's CDragTokenRegistry and the drag
// carries the token with the process id. A drop target resolves only tokens
// of its own process that are still registered, so a drop from elsewhere or
// of an item that has gone is refused (effect 0).
//
// Effects: 0 none, 1 copy, 2 move.
#pragma once


#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QMimeData;
class QWidget;

inline constexpr DWORD DROPEFFECT_NONE = 0;
inline constexpr DWORD DROPEFFECT_COPY = 1;
inline constexpr DWORD DROPEFFECT_MOVE = 2;

// A number for a clipboard format name (the same for the same name, case
// ignored), and the MIME type a drag of that format carries.
UINT RegisterClipboardFormat(LPCTSTR name);
QString ClipboardFormatMimeType(UINT format);

// The tokens of the items this process has handed to drags.
class CDragTokenRegistry
{
public:
    static CDragTokenRegistry& Instance();

    // A non-zero token for the item (the same one while it stays registered).
    std::uint32_t Register(void* item);
    void RevokeItem(void* item);
    // The item of a live token, else null.
    void* Resolve(std::uint32_t token) const;

    // The drag data of a token: the token and this process's id.
    static QByteArray Encode(std::uint32_t token);
    // The item the data stands for: null for data of another process, a
    // token no longer registered, or data of the wrong length.
    void* Decode(const QByteArray& data) const;

private:
    std::map<std::uint32_t, void*> m_items;
    std::uint32_t m_next = 1;
};

// The drag data for an item of this process in a format.
QMimeData* CreateDragData(UINT format, void* item);

class CCustomOleDropTarget;

// An item of this process dragged over the window: the target, its format,
// the resolved item and the point in the window.
struct SDragOverEvent {
    CCustomOleDropTarget* target = nullptr;
    UINT format = 0;
    void* item = nullptr;
    POINT point{};
};

// An item of this process dropped on the window, with the drop's default
// effect.
struct SDropEvent {
    CCustomOleDropTarget* target = nullptr;
    UINT format = 0;
    void* item = nullptr;
    DWORD defaultEffect = 0;
    POINT point{};
};

// The drop target of a window; its handlers receive the records above.
class CCustomOleDropTarget : public QObject
{
    Q_OBJECT

public:
    CCustomOleDropTarget();
    ~CCustomOleDropTarget() override;

    // Accepts drops on the window from now on.
    BOOL Register(QWidget* window);
    void SetFormat(UINT format) { m_nFormat = format; }
    UINT GetFormat() const { return m_nFormat; }
    void SetDragOverCallback(std::function<int(const SDragOverEvent&)> handler);
    void SetDropCallback(std::function<int(const SDropEvent&)> handler);

    // Copy with the left button and Ctrl, move with the left button alone.
    DWORD OnDragOver(const QMimeData* data, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     const QPoint& point);
    // The default effect when the data is a live item of this process and a
    // drop callback took it, else 0.
    DWORD OnDropEx(const QMimeData* data, DWORD defaultEffect, DWORD allowedEffects, const QPoint& point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void* ItemOf(const QMimeData* data) const;

    UINT m_nFormat = 0;
    std::function<int(const SDropEvent&)> m_pDropCallback;
    std::function<int(const SDragOverEvent&)> m_pDragOverCallback;
};
