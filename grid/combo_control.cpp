/*
 * Stores a combo cell's text, leaving combos without GXCOMBO_TEXTFIT to the base class. For the
 * others, the text is fitted to the choice list before it goes to the grid.
 */
#include "grid/combo_control.h"

#include "grid/cell_routines.h"
#include "platform/gridkit/gx_grid_core.h"
#include "platform/gridkit/gx_style.h"

#include <strings.h>

GRID_IMPLEMENT_CONTROL(CGXCombo, CGXComboBox)

BOOL CGXCombo::Store()
{
    if (!(m_nFlags & GXCOMBO_TEXTFIT))
        return CGXComboBox::Store();
    // The flag and text are taken before SetActive(FALSE), so ending the edit cannot alter them.
    const BOOL modified = GetModify();
    CString text = m_text;
    SetActive(FALSE);
    if (!m_pGrid || !modified)
        return TRUE;
    m_bModified = FALSE;
    const CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    if (m_bFillWithChoiceList && !text.IsEmpty() && style.GetIncludeChoiceList()) {
        const CString list = style.GetChoiceList();
        const int count = CountTextLines(list);
        int match = -1;
        for (int i = 0; i < count && match < 0; ++i)
            if (GetTextLine(list, i).CompareNoCase(text) == 0)
                match = i;
        // Runs only when no whole entry matched: "re" against "Green" and "Red" picks "Red".
        for (int i = 0; i < count && match < 0; ++i)
            if (strncasecmp(GetTextLine(list, i), text, static_cast<size_t>(text.GetLength())) == 0)
                match = i;
        if (match >= 0)
            text = GetTextLine(list, match);
    }
    CGXStyle changed;
    changed.SetValue(text);
    return m_pGrid->SetStyleRange(CGXRange(m_nRow, m_nCol), &changed, gxOverride, 0, nullptr, GX_INVALIDATE, 0);
}
