/*
 * Sends both painting paths of a QComboBox to the one virtual DrawItem. The entries of the open
 * list arrive through an item delegate and the closed field through paintEvent; each path wraps
 * its QPainter in a CDC and fills an SDrawItem with rectangle and state flags. A derived class
 * tells the field from the list by ODS_COMBOBOXEDIT.
 */
#include "kalvix/controls/ui/owner_draw_combo.h"

#include "platform/ui/dc.h"
#include "platform/ui/qt_convert.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// Hands the list's entries to the combo's DrawItem.
class COwnerDrawDelegate : public QStyledItemDelegate
{
public:
    // The combo is also the parent, so Qt deletes the delegate along with it.
    explicit COwnerDrawDelegate(COwnerDrawComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        CDC dc(painter);
        SDrawItem item;
        item.index = index.row();
        item.rect = kalvix::ui::ToCRect(option.rect);
        if (option.state & QStyle::State_Selected)
            item.state |= ODS_SELECTED_ENTRY;
        if (!(option.state & QStyle::State_Enabled))
            item.state |= ODS_DISABLED_ENTRY;
        if (option.state & QStyle::State_HasFocus)
            item.state |= ODS_FOCUS_ENTRY;
        m_combo->DrawItem(&dc, item);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width comes from Qt's own measure of the entry, the height from the derived class.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_combo->MeasureItem());
    }

private:
    COwnerDrawComboBox* m_combo;
};

} // namespace

COwnerDrawComboBox::COwnerDrawComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new COwnerDrawDelegate(this));
}

COwnerDrawComboBox::~COwnerDrawComboBox() = default;

void COwnerDrawComboBox::paintEvent(QPaintEvent*)
{
    // The frame and arrow of the platform, the selection field drawn here.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    CDC dc(&painter);
    SDrawItem item;
    // With nothing selected this is -1, so DrawItem must cope with an index that names no entry.
    item.index = currentIndex();
    item.rect = kalvix::ui::ToCRect(field);
    // Focus is reported as selection here, so a focused field is painted in the same way as a
    // highlighted list entry.
    item.state = ODS_COMBOBOXEDIT | (isEnabled() ? 0 : ODS_DISABLED_ENTRY) | (hasFocus() ? ODS_SELECTED_ENTRY : 0);
    DrawItem(&dc, item);
}
