/*
 * Paints a rounded speech balloon with a title band, a message and an optional picture panel. The
 * setters store state; Draw measures the title, has LayOutBalloon place the parts and paints them
 * from back to front. The character bitmap is loaded once, by Initialize or by the first Draw.
 * Draw also stores the band height and message font size it used, which the getters then report.
 */
#include "kalvix/dialogs/ui/tuvelar.h"

#include "kalvix/dialogs/balloon_layout.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "platform/ui/qt_convert.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tuvelar {

QColor Colour(COLORREF colour)
{
    // The lowest byte is red: 0xBFFFFF becomes red 255, green 255, blue 191, a pale yellow.
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// A font of a height and an average character width in pixels.
QFont SizedFont(const QFont& base, const SBalloonFontSize& size)
{
    QFont font = base;
    font.setPixelSize(std::max(1, size.height));
    // Measured at the wanted height first: a natural width of 10 and a wanted 12 give a stretch of
    // 120 percent. The lower bound of 1 avoids a division by zero.
    const int natural = std::max(1, QFontMetrics(font).averageCharWidth());
    font.setStretch(std::clamp(100 * size.width / natural, 1, 4000));
    return font;
}

} // namespace tuvelar

void CTuvelar::Initialize(UINT pictureId, const char* faceName)
{
    if (m_initialised)
        return;
    if (!m_characterLoaded) {
        kalvix::ui::LoadBitmapResource(kCharacterBitmap, m_character);
        m_characterLoaded = true;
    }
    // The argument wins over a face set earlier with SetFaceName; string 510 is read when both are
    // empty.
    if (faceName != nullptr && *faceName != '\0')
        m_faceName = faceName;
    else if (m_faceName.empty())
        m_faceName = LoadStringText(510);
    SetPicture(pictureId);
    m_initialised = true;
}

void CTuvelar::Reset()
{
    m_text.clear();
    m_title.clear();
    // m_initialised stays set, so a later picture has to come through SetPicture, not Initialize.
    SetPicture(0);
    m_showCharacter = false;
}

void CTuvelar::SetPicture(UINT id)
{
    if (id == m_pictureId)
        return;
    // The id is kept even when loading leaves no image, so the same id is not tried again until
    // another one has been set.
    m_pictureId = id;
    m_picture = QImage();
    if (id != 0)
        kalvix::ui::LoadBitmapResource(id, m_picture);
}

void CTuvelar::Draw(QPainter& painter, const QRect& area)
{
    using tuvelar::Colour;
    if (!m_characterLoaded) {
        kalvix::ui::LoadBitmapResource(kCharacterBitmap, m_character);
        m_characterLoaded = true;
    }
    painter.save();
    const bool character = m_showCharacter && !m_character.isNull();
    QFont titleFont = painter.font();
    if (!m_faceName.empty())
        titleFont.setFamily(kalvix::ui::ToQString(m_faceName));
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    const int titleTextHeight =
        m_title.empty() ? 0 : QFontMetrics(titleFont).boundingRect(kalvix::ui::ToQString(m_title)).height();
    // The stored height goes in and the result replaces it, so the band's height carries over from
    // draw to draw.
    if (!m_title.empty())
        m_titleHeight = BalloonTitleBandHeight(m_titleHeight, titleTextHeight);
    const int titleHeight = m_titleHeight;
    // QRect::right() is the last pixel inside: an area from 0 of width 200 gives 199, and 1 is
    // added to pass 200.
    const SBalloonLayout l =
        LayOutBalloon(area.left(), area.top(), area.right() + 1, area.bottom() + 1, character, m_character.width(),
                      m_character.height(), titleHeight, m_picture.width(), m_picture.height());
    const QRect balloon(QPoint(l.left, l.top), QPoint(l.right, l.bottom));

    if (character)
        painter.drawImage(QPoint(l.characterX, l.characterY), m_character);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    outline.addRoundedRect(balloon, 15, 15);
    if (character) {
        QPainterPath pointer;
        pointer.moveTo(l.left, l.bottom - 50);
        pointer.lineTo(l.left - 30, l.bottom - 40);
        pointer.lineTo(l.left, l.bottom - 70);
        pointer.closeSubpath();
        // Uniting the shapes removes the line between balloon and pointer. With left 100 and
        // bottom 200 the tip lies at (70, 160).
        outline = outline.united(pointer);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Colour(kBalloonColour));
    painter.drawPath(outline);
    painter.save();
    // The clip keeps the square fills inside the rounded corners; the inner restore lifts it
    // before the texts are drawn.
    painter.setClipPath(outline);
    // The picture's side of the balloon is white.
    if (l.separatorX >= 0)
        painter.fillRect(QRect(QPoint(l.left, l.top), QPoint(l.separatorX, l.bottom)), Qt::white);
    painter.fillRect(QRect(balloon.left(), balloon.top(), balloon.width() + 1, titleHeight), Colour(kTitleColour));
    painter.restore();
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    const int titleTop = l.top + (titleHeight - titleTextHeight) / 2 + 1;
    painter.drawText(QRect(l.left + 15, titleTop, std::max(0, l.right - l.left - 30), titleTextHeight + 2),
                     Qt::AlignLeft | Qt::AlignTop, kalvix::ui::ToQString(m_title));
    const QRect room(QPoint(l.messageLeft, l.messageTop), QPoint(l.messageRight, l.messageBottom));
    if (!m_text.empty()) {
        const QString text = kalvix::ui::ToQString(m_text);
        QFont message = titleFont;
        message.setBold(false);
        const SBalloonFontSize size =
            FitBalloonMessageFont(room.width(), room.height(), true, [&](const SBalloonFontSize& tried) {
                const QFontMetrics metrics(tuvelar::SizedFont(message, tried));
                // The text is measured as one line with 5 percent to spare: 200 pixels count as
                // 210.
                return SBalloonTextExtent{metrics.horizontalAdvance(text) * 105 / 100, metrics.height() * 105 / 100};
            });
        m_messageFontHeight = size.height;
        m_messageFontWidth = size.width;
        painter.setFont(tuvelar::SizedFont(message, size));
        painter.drawText(room, Qt::AlignCenter, text);
    }
    // Last the picture and its separator.
    if (l.separatorX >= 0) {
        painter.drawImage(QPoint(l.pictureX, l.pictureY), m_picture);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(l.separatorX, l.top + titleHeight, l.separatorX, l.bottom);
    }
    painter.restore();
}
