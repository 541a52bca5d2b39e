// The program's assistant: a speech balloon with a title band, an optional
// picture and a message whose font grows to fill the balloon, and, when it
// is shown, the assistant's own picture beside the balloon. The graph view
// draws it in place of a chart while a live run has nothing to show yet.
#pragma once

#include "platform/afx/types.h"

#include <QImage>

#include <string>

class QPainter;
class QRect;

class CTuvelar
{
public:
    // Only the first call counts: the assistant's picture, the face name of
    // both fonts (null or empty: string 510's) and the message's picture.
    void Initialize(UINT pictureId, const char* faceName);
    bool IsInitialised() const { return m_initialised; }
    void SetFaceName(const std::string& face) { m_faceName = face; }
    const std::string& GetFaceName() const { return m_faceName; }
    // The title band's height (20, grown to hold the title).
    int GetTitleHeight() const { return m_titleHeight; }
    // The message font's height and width of the last draw.
    int GetMessageFontHeight() const { return m_messageFontHeight; }
    int GetMessageFontWidth() const { return m_messageFontWidth; }
    // No text, title or picture; the assistant hidden.
    void Reset();
    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }
    // The title band's text.
    void SetSubText(const std::string& title) { m_title = title; }
    const std::string& GetSubText() const { return m_title; }
    // A bitmap of the language pack left of the message; 0 none. The same id
    // again keeps the picture loaded.
    void SetPicture(UINT id);
    UINT GetPictureId() const { return m_pictureId; }
    bool HasPicture() const { return !m_picture.isNull(); }
    // The assistant's own picture beside the balloon.
    void SetEnabled(BOOL shown) { m_showCharacter = shown != 0; }
    bool IsEnabled() const { return m_showCharacter; }
    void Draw(QPainter& painter, const QRect& area);

    static constexpr UINT kCharacterBitmap = 2480;
    static constexpr COLORREF kBalloonColour = 0xBFFFFF;
    static constexpr COLORREF kTitleColour = 0xBFBFBF;

private:
    std::string m_text;
    std::string m_title;
    UINT m_pictureId = 0;
    QImage m_picture;
    QImage m_character;
    bool m_characterLoaded = false;
    bool m_showCharacter = false;
    bool m_initialised = false;
    std::string m_faceName;
    int m_titleHeight = 20;
    int m_messageFontHeight = 50;
    int m_messageFontWidth = 20;
};
