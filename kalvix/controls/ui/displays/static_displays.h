// Small painted windows that show a picture, a text or both: a bitmap
// resource stretched over the whole window (CStaticBitmap), a static that
// hands its keys to its parent (CSubclassedStatic), and a framed white panel
// with a small picture and a wrapped text beside it (CSimpleControlStatic),
// and the assistant character with a speech bubble (CSmallTuvelWnd).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <vector>

class CDC;

inline constexpr UINT IDS_SIMPLE_CONTROL_FONT_HEIGHT = 33228;
inline constexpr UINT IDS_ASSISTANT_BUBBLE_FACE = 33223;
inline constexpr UINT IDS_ASSISTANT_BUBBLE_FONT_HEIGHT = 33241;
inline constexpr UINT IDB_ASSISTANT_CHARACTER = 24507;

class CStaticBitmap : public QWidget
{
    Q_OBJECT

public:
    explicit CStaticBitmap(QWidget* parent = nullptr);
    ~CStaticBitmap() override;

    // Loads the bitmap resource (once for the same id); returns 1. A
    // missing resource leaves the window without picture.
    int SetBitmap(UINT id);
    // The same with one colour of the picture shown as another (a picture's
    // keyed ground given the colour of the window behind it).
    int SetBitmap(UINT id, COLORREF replaced, COLORREF replacement);
    UINT GetBitmapId() const { return m_nBitmapId; }
    const QImage& GetPicture() const { return m_picture; }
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

class CSmallTuvelWnd : public QLabel
{
    Q_OBJECT

public:
    explicit CSmallTuvelWnd(QWidget* parent = nullptr);
    ~CSmallTuvelWnd() override;

    void PaintTo(CDC* target);
    // The speech bubble's outline for a text box (left, top, right, bottom
    // of the text): rounded corners of radius 10 round it and a tail to the
    // left, towards the character.
    static std::vector<POINT> BubbleOutline(int left, int top, int right, int bottom);
    // The text box of the last paint.
    CRect GetTextBox() const { return m_textBox; }

    // Written by the owner.
    CString m_strText;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CRect m_textBox;
};

// Passes a key press to a widget's parent as a copy of the event; true when
// there was a parent.
bool ForwardKeyToParent(QWidget* widget, QKeyEvent* event);
