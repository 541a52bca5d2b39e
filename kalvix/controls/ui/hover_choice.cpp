/*
 * Builds a ready-to-show hover tile from ids in an SHoverChoice, and finds a tile again in a
 * caller's list by its command id.
 */
#include "kalvix/controls/ui/hover_choice.h"

#include "kalvix/controls/ui/hover_control.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_convert.h"

CHoverControl* CreateHoverChoice(QWidget* parent, const CRect& rect, const SHoverChoice& choice,
                                 const QString& fontFace, int textSize)
{
    auto* tile = new CHoverControl(parent);
    if (!fontFace.isEmpty())
        tile->m_strFontFace = kalvix::ui::ToCString(fontFace);
    // Size and margin must be set before CreatePicture, which reads both to scale and place the
    // picture once.
    tile->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    kalvix::ui::SetControlId(tile, choice.commandId);
    tile->m_nMargin = 10;
    tile->SetPictureLeft(1);
    tile->SetExtraColour(0x808080);
    tile->SetTextColour(0);
    tile->SetBackgroundColour(0xFFFFFF);
    // One bitmap id fills all four state slots, so the picture itself looks alike in each state.
    tile->CreatePicture(choice.bitmapId, choice.bitmapId, choice.bitmapId, choice.bitmapId, choice.commandId);
    CString title, text;
    title.LoadString(choice.titleId);
    text.LoadString(choice.textId);
    tile->SetTitle(title);
    tile->SetText(text);
    if (textSize > 0)
        tile->m_nTextFontHeight = textSize;
    tile->show();
    return tile;
}

// Entries must not be null, since each is dereferenced until a match. With duplicate ids the first
// tile wins.
CHoverControl* FindHoverChoice(const std::vector<CHoverControl*>& tiles, int commandId)
{
    for (CHoverControl* tile : tiles)
        if (tile->GetCommandId() == commandId)
            return tile;
    return nullptr;
}
