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
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// A font of a height and an average character width in pixels.
QFont SizedFont(const QFont& base, const SBalloonFontSize& size)
{
    QFont font = base;
    font.setPixelSize(std::max(1, size.height));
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
    SetPicture(0);
    m_showCharacter = false;
}

void CTuvelar::SetPicture(UINT id)
{
    if (id == m_pictureId)
        return;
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
    const int characterWidth = character ? m_character.width() : 0;
    const int characterHeight = character ? m_character.height() : 0;
    // The balloon: 40 % of the area's height in the middle, never lower than
    // the assistant, right of it.
    const int height = std::max(area.height() * 40 / 100, characterHeight);
    const int top = area.top() + (area.height() - height) / 2;
    const int left = area.left() + (character ? characterWidth + 61 : 31);
    const int right = std::max(left + 200, area.right() - 31);
    QFont titleFont = painter.font();
    if (!m_faceName.empty())
        titleFont.setFamily(kalvix::ui::ToQString(m_faceName));
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    if (!m_title.empty())
        m_titleHeight = BalloonTitleBandHeight(
            m_titleHeight, QFontMetrics(titleFont).boundingRect(kalvix::ui::ToQString(m_title)).height());
    const int titleHeight = m_titleHeight;
    const int pictureWidth = m_picture.isNull() ? 0 : m_picture.width();
    const int bottom = std::max(top + height, top + titleHeight + 20 + (m_picture.isNull() ? 0 : m_picture.height()));
    const QRect balloon(QPoint(left, top), QPoint(right, bottom));

    if (character)
        painter.drawImage(QPoint(area.left(), bottom - characterHeight), m_character);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    outline.addRoundedRect(balloon, 15, 15);
    if (character) {
        QPainterPath pointer;
        pointer.moveTo(left, bottom - 50);
        pointer.lineTo(left - 30, bottom - 40);
        pointer.lineTo(left, bottom - 70);
        pointer.closeSubpath();
        outline = outline.united(pointer);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Colour(kBalloonColour));
    painter.drawPath(outline);
    painter.save();
    painter.setClipPath(outline);
    painter.fillRect(QRect(balloon.left(), balloon.top(), balloon.width() + 1, titleHeight), Colour(kTitleColour));
    painter.restore();
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRect(left + 15, top, balloon.width() - 30, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     kalvix::ui::ToQString(m_title));
    int messageLeft = left + 10;
    if (!m_picture.isNull()) {
        painter.drawImage(QPoint(left + 10, top + titleHeight + 10), m_picture);
        painter.drawLine(left + pictureWidth + 20, top + titleHeight, left + pictureWidth + 20, bottom);
        messageLeft = left + pictureWidth + 30;
    }
    const QRect room(QPoint(messageLeft, top + titleHeight + 8), QPoint(right - 10, bottom - 8));
    if (!m_text.empty()) {
        const QString text = kalvix::ui::ToQString(m_text);
        QFont message = titleFont;
        message.setBold(false);
        const SBalloonFontSize size =
            FitBalloonMessageFont(room.width(), room.height(), true, [&](const SBalloonFontSize& tried) {
                const QFontMetrics metrics(tuvelar::SizedFont(message, tried));
                return SBalloonTextExtent{metrics.horizontalAdvance(text) * 105 / 100, metrics.height() * 105 / 100};
            });
        m_messageFontHeight = size.height;
        m_messageFontWidth = size.width;
        painter.setFont(tuvelar::SizedFont(message, size));
        painter.drawText(room, Qt::AlignCenter, text);
    }
    painter.restore();
}
