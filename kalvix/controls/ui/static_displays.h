// Small painted windows that show a picture, a text or both: a bitmap
// resource stretched over the whole window (CStaticBitmap), a static that
// hands its keys to its parent (CSubclassedStatic), and a framed white panel
// with a small picture and a wrapped text beside it (CSimpleControlStatic).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

class CDC;

inline constexpr UINT IDS_SIMPLE_CONTROL_FONT_HEIGHT = 33228;

class CStaticBitmap : public QWidget
{
    Q_OBJECT

public:
    explicit CStaticBitmap(QWidget* parent = nullptr);
    ~CStaticBitmap() override;

    // Loads the bitmap resource (once for the same id); returns 1. A
    // missing resource leaves the window without picture.
    int SetBitmap(UINT id);
    UINT GetBitmapId() const { return m_nBitmapId; }
    int GetBitmapWidth() const { return m_picture.width(); }
    int GetBitmapHeight() const { return m_picture.height(); }
    // How many times a resource was read.
    int GetLoadCount() const { return m_nLoads; }
    void PaintTo(CDC* target);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UINT m_nBitmapId = 0;
    QImage m_picture;
    int m_nLoads = 0;
};

class CSubclassedStatic : public QLabel
{
    Q_OBJECT

public:
    explicit CSubclassedStatic(QWidget* parent = nullptr);
    ~CSubclassedStatic() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CSimpleControlStatic : public QWidget
{
    Q_OBJECT

public:
    explicit CSimpleControlStatic(UINT bitmapId = 0, QWidget* parent = nullptr);
    ~CSimpleControlStatic() override;

    void PaintTo(CDC* target);
    // Where the last paint put the text.
    int GetTextLeft() const { return m_nTextLeft; }

    CString m_strText;
    CString m_strFaceName;
    int m_nFontHeight = 15;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UINT m_nBitmapId;
    int m_nTextLeft = 0;
};

// Passes a key press to a widget's parent as a copy of the event; true when
// there was a parent.
bool ForwardKeyToParent(QWidget* widget, QKeyEvent* event);
