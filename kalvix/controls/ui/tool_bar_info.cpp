#include "kalvix/controls/ui/tool_bar_info.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "platform/ui/command.h"
#include "platform/ui/qt_convert.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

bool CButtonInfo::operator==(const CButtonInfo& o) const
{
    return m_nCommandId == o.m_nCommandId && m_nStyle == o.m_nStyle && m_nState == o.m_nState &&
           m_nSmallBitmapId == o.m_nSmallBitmapId && m_strSmallBitmapFile == o.m_strSmallBitmapFile &&
           m_nLargeBitmapId == o.m_nLargeBitmapId && m_strLargeBitmapFile == o.m_strLargeBitmapFile &&
           m_nSpare == o.m_nSpare && m_strTooltip == o.m_strTooltip && m_nTooltipId == o.m_nTooltipId &&
           m_strLabel == o.m_strLabel && m_nLabelId == o.m_nLabelId;
}

int CButtonInfo::GetLargeBitmapId()
{
    if (m_nLargeBitmapId == 0 && m_strLargeBitmapFile.IsEmpty())
        m_nLargeBitmapId = m_nSmallBitmapId;
    return m_nLargeBitmapId;
}

CString CButtonInfo::GetLargeBitmapFile()
{
    if (m_strLargeBitmapFile.IsEmpty())
        m_strLargeBitmapFile = m_strSmallBitmapFile;
    return m_strLargeBitmapFile;
}

CToolBarInfo::CToolBarInfo(int buttonCount) : m_nButtonCount(buttonCount) {}

CToolBarInfo::~CToolBarInfo() = default;

void CToolBarInfo::SetFloating(int style, int x, int y)
{
    m_nFloatStyle = style;
    m_nFloatX = x;
    m_nFloatY = y;
}


void CToolBarInfo::SetSmallImageSize(int width, int height)
{
    m_nSmallImage[0] = width;
    m_nSmallImage[1] = height;
}

void CToolBarInfo::GetSmallImageSize(int& width, int& height) const
{
    width = m_nSmallImage[0];
    height = m_nSmallImage[1];
}

void CToolBarInfo::SetSmallButtonSize(int width, int height)
{
    m_nSmallButton[0] = width;
    m_nSmallButton[1] = height;
}

void CToolBarInfo::GetSmallButtonSize(int& width, int& height) const
{
    width = m_nSmallButton[0];
    height = m_nSmallButton[1];
}


void CToolBarInfo::GetLargeImageSize(int& width, int& height)
{
    for (int i = 0; i < 2; ++i)
        if (m_nLargeImage[i] == 0)
            m_nLargeImage[i] = 2 * m_nSmallImage[i];
    width = m_nLargeImage[0];
    height = m_nLargeImage[1];
}


void CToolBarInfo::GetLargeButtonSize(int& width, int& height)
{
    for (int i = 0; i < 2; ++i)
        if (m_nLargeButton[i] == 0)
            m_nLargeButton[i] = 2 * m_nSmallButton[i];
    width = m_nLargeButton[0];
    height = m_nLargeButton[1];
}


int CToolBarInfo::AddButton(const CButtonInfo& button)
{
    m_buttons.push_back(button);
    ++m_nButtonCount;
    return static_cast<int>(m_buttons.size()) - 1;
}

int CToolBarInfo::InsertButton(int index, const CButtonInfo& button)
{
    if (index < 0 || index > static_cast<int>(m_buttons.size()))
        return 0;
    m_buttons.insert(m_buttons.begin() + index, button);
    ++m_nButtonCount;
    return 1;
}

int CToolBarInfo::RemoveButton(int index)
{
    if (!IsValidButtonIndex(index))
        return 0;
    m_buttons.erase(m_buttons.begin() + index);
    --m_nButtonCount;
    return 1;
}

int CToolBarInfo::SetButtonCount(int count)
{
    m_buttons.resize(static_cast<size_t>(std::max(count, 0)));
    m_nButtonCount = static_cast<int>(m_buttons.size());
    return 1;
}

bool CToolBarInfo::IsValidButtonIndex(int index) const
{
    return index >= 0 && index < static_cast<int>(m_buttons.size());
}

CButtonInfo* CToolBarInfo::GetButton(int index)
{
    return IsValidButtonIndex(index) ? &m_buttons[static_cast<size_t>(index)] : nullptr;
}

int CToolBarInfo::SetButton(int index, const CButtonInfo& button)
{
    if (!IsValidButtonIndex(index))
        return 0;
    m_buttons[static_cast<size_t>(index)] = button;
    return 1;
}

int CToolBarInfo::MoveButton(int from, int to)
{
    const int count = static_cast<int>(m_buttons.size());
    if (!IsValidButtonIndex(from) || to == count || to < -1)
        return 0;
    if (to == -1) {
        std::rotate(m_buttons.begin(), m_buttons.begin() + from, m_buttons.begin() + from + 1);
    } else if (to < count) {
        std::swap(m_buttons[static_cast<size_t>(from)], m_buttons[static_cast<size_t>(to)]);
    } else {
        std::rotate(m_buttons.begin() + from, m_buttons.begin() + from + 1, m_buttons.end());
    }
    return 1;
}

void CToolBarInfo::ResolvePicture(int index, int& bitmapId, CString& file)
{
    bitmapId = 0;
    file = CString();
    CButtonInfo* button = GetButton(index);
    if (!button || button->GetCommandId() == 0)
        return;
    if (m_bSmallButtons) {
        bitmapId = button->GetSmallBitmapId();
        if (bitmapId == 0)
            file = button->GetSmallBitmapFile();
    } else {
        bitmapId = button->GetLargeBitmapId();
        if (bitmapId == 0)
            file = button->GetLargeBitmapFile();
    }
}

namespace tool_bar_info {

constexpr const char* kRowsName = "ToolBarRows";
constexpr int kSeparatorWidth = 6;

// The buttons of a floating bar in rows: one entry per button or separator
// of the description, in bar order, about as many buttons in each row; a
// separator that would open a row is left out. Resizing the floating bar
// lays them out again in as many rows as its height holds.
class CToolBarRows : public QWidget
{
public:
    CToolBarRows(QToolBar* bar, int rows) : QWidget(bar), m_bar(bar), m_rows(std::max(1, rows))
    {
        setObjectName(kRowsName);
        m_layout = new QGridLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        bar->installEventFilter(this);
    }
    void AddEntry(QWidget* entry) { m_entries.push_back(entry); }
    const std::vector<QWidget*>& GetEntries() const { return m_entries; }
    int GetRows() const { return m_rows; }

    void Flow(int rows)
    {
        while (QLayoutItem* item = m_layout->takeAt(0))
            delete item;
        const auto isButton = [](const QWidget* entry) { return dynamic_cast<const QToolButton*>(entry) != nullptr; };
        const int buttons = static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), isButton));
        m_rows = std::clamp(rows, 1, std::max(buttons, 1));
        const int perRow = (buttons + m_rows - 1) / m_rows;
        int row = 0, column = 0, inRow = 0, placed = 0;
        for (QWidget* entry : m_entries) {
            if (!isButton(entry)) {
                entry->setVisible(column > 0);
                if (column > 0)
                    m_layout->addWidget(entry, row, column++);
                continue;
            }
            if (inRow == perRow && placed < buttons) {
                ++row;
                column = 0;
                inRow = 0;
            }
            m_layout->addWidget(entry, row, column++);
            entry->show();
            ++inRow;
            ++placed;
        }
        // The rows stand at the top left of the bar, however it is sized;
        // the bar may be drawn as low as one row: its height chooses them.
        m_layout->setRowStretch(row + 1, 1);
        m_layout->setColumnStretch(perRow + static_cast<int>(m_entries.size()), 1);
        setMinimumHeight(RowHeight());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Floating, the bar's height chooses the rows; docked again (dragged
        // back into the frame), it holds its buttons on one line.
        if (watched == m_bar && event->type() == QEvent::Resize) {
            const int height = RowHeight();
            int rows = 1;
            if (m_bar->isWindow())
                rows = height > 0 ? std::max(1, m_bar->contentsRect().height() / height) : m_rows;
            if (rows != m_rows)
                Flow(rows);
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    int RowHeight() const
    {
        int height = 0;
        for (const QWidget* entry : m_entries)
            if (dynamic_cast<const QToolButton*>(entry) != nullptr)
                height = std::max(height, std::max(entry->minimumHeight(), entry->sizeHint().height()));
        return height;
    }

    QToolBar* m_bar;
    QGridLayout* m_layout;
    std::vector<QWidget*> m_entries;
    int m_rows;
};

CToolBarRows* FindRows(QToolBar* toolBar)
{
    return toolBar != nullptr ? dynamic_cast<CToolBarRows*>(toolBar->findChild<QWidget*>(kRowsName, Qt::FindDirectChildrenOnly))
                              : nullptr;
}

// Every button of a bar in bar order, in either layout.
std::vector<QWidget*> BarButtons(QToolBar* toolBar)
{
    std::vector<QWidget*> buttons;
    if (CToolBarRows* rows = FindRows(toolBar)) {
        for (QWidget* entry : rows->GetEntries())
            if (dynamic_cast<QToolButton*>(entry) != nullptr)
                buttons.push_back(entry);
        return buttons;
    }
    if (toolBar != nullptr)
        for (QAction* action : toolBar->actions())
            if (!action->isSeparator())
                if (QWidget* button = toolBar->widgetForAction(action))
                    buttons.push_back(button);
    return buttons;
}

const QAction* ButtonAction(const QWidget* button)
{
    const auto* tool = dynamic_cast<const QToolButton*>(button);
    return tool != nullptr ? tool->defaultAction() : nullptr;
}

} // namespace tool_bar_info

BOOL CToolBarInfo::BuildToolBar(QToolBar* toolBar)
{
    if (!toolBar)
        return FALSE;
    toolBar->hide();
    // The rows of the bar built before go with their buttons.
    if (tool_bar_info::CToolBarRows* previous = tool_bar_info::FindRows(toolBar)) {
        for (QAction* action : toolBar->actions())
            if (auto* held = qobject_cast<QWidgetAction*>(action); held != nullptr && held->defaultWidget() == previous)
                toolBar->removeAction(held);
        delete previous;
    }
    toolBar->clear();
    // A floating bar lying (not upright) holds its buttons in rows of its
    // own, as many as the description asks.
    const bool upright = (m_nFloatStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0 &&
                         (m_nFloatStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) == 0;
    tool_bar_info::CToolBarRows* rows =
        !m_bDocked && !upright ? new tool_bar_info::CToolBarRows(toolBar, m_nRows) : nullptr;
    int imageWidth = 0, imageHeight = 0, buttonWidth = 0, buttonHeight = 0;
    if (m_bSmallButtons) {
        GetSmallImageSize(imageWidth, imageHeight);
        GetSmallButtonSize(buttonWidth, buttonHeight);
    } else {
        GetLargeImageSize(imageWidth, imageHeight);
        GetLargeButtonSize(buttonWidth, buttonHeight);
    }
    if (imageWidth > 0 && imageHeight > 0)
        toolBar->setIconSize(QSize(imageWidth, imageHeight));
    toolBar->setToolButtonStyle(m_bLabelMode ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    CCommandRouter& router = CCommandRouter::Instance();
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        CButtonInfo& button = m_buttons[static_cast<size_t>(i)];
        if (button.GetCommandId() == 0 || (button.GetStyle() & TBSTYLE_SEP)) {
            if (rows != nullptr) {
                auto* separator = new QFrame(rows);
                separator->setFrameShape(QFrame::VLine);
                separator->setFrameShadow(QFrame::Sunken);
                separator->setFixedWidth(tool_bar_info::kSeparatorWidth);
                rows->AddEntry(separator);
            } else {
                toolBar->addSeparator();
            }
            continue;
        }
        // A button is its command's action, the one its menu item shares:
        // pressing it runs the command.
        const UINT command = static_cast<UINT>(button.GetCommandId());
        QAction* action = router.Action(command);
        if (m_bLabelMode) {
            CString label = button.GetLabelText();
            if (label.IsEmpty() && button.GetLabelStringId() != 0)
                label = CString(LoadStringText(static_cast<std::uint32_t>(button.GetLabelStringId())).c_str());
            if (!label.IsEmpty())
                action->setText(kalvix::ui::ToQString(label));
        }
        // A command that already has its picture keeps it; otherwise the
        // description's bitmap or file gives one.
        if (action->icon().isNull()) {
            int bitmapId = 0;
            CString file;
            ResolvePicture(i, bitmapId, file);
            QImage picture;
            if (bitmapId != 0)
                kalvix::ui::LoadBitmapResource(static_cast<UINT>(bitmapId), picture);
            else if (!file.IsEmpty())
                picture.load(kalvix::ui::ToQString(file));
            if (!picture.isNull())
                action->setIcon(QIcon(QPixmap::fromImage(picture)));
        }
        CString tip = button.GetTooltipText();
        if (tip.IsEmpty() && button.GetTooltipStringId() != 0)
            tip = CString(LoadStringText(static_cast<std::uint32_t>(button.GetTooltipStringId())).c_str());
        if (!tip.IsEmpty())
            action->setToolTip(kalvix::ui::ToQString(tip));
        QWidget* widget = nullptr;
        if (rows != nullptr) {
            auto* tool = new QToolButton(rows);
            tool->setDefaultAction(action);
            tool->setAutoRaise(true);
            tool->setIconSize(toolBar->iconSize());
            tool->setToolButtonStyle(toolBar->toolButtonStyle());
            rows->AddEntry(tool);
            widget = tool;
        } else {
            toolBar->addAction(action);
            widget = toolBar->widgetForAction(action);
        }
        // The state is the button's own; the menu item keeps its state.
        if (widget != nullptr) {
            widget->setEnabled((button.GetState() & TBSTATE_ENABLED) != 0);
            if (buttonWidth > 0 && buttonHeight > 0)
                widget->setMinimumSize(buttonWidth, buttonHeight);
            // A button with no picture shows its caption, never narrower
            // than the caption needs: sized for a picture, or squeezed on a
            // full bar, it would cut the text at both ends. What does not
            // fit on the bar goes to its overflow menu.
            auto* tool = qobject_cast<QToolButton*>(widget);
            if (tool != nullptr && !m_bLabelMode && action->icon().isNull()) {
                tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
                tool->setMinimumWidth(std::max(buttonWidth, tool->sizeHint().width()));
            }
        }
    }
    if (rows != nullptr) {
        rows->Flow(m_nRows);
        toolBar->addWidget(rows);
    }
    // Docking: at the description's side, or floating at its place.
    auto* frame = qobject_cast<QMainWindow*>(toolBar->parentWidget());
    if (frame != nullptr) {
        if (m_bDocked) {
            const Qt::ToolBarArea area = m_nDockSide == CBRS_ALIGN_LEFT     ? Qt::LeftToolBarArea
                                         : m_nDockSide == CBRS_ALIGN_RIGHT  ? Qt::RightToolBarArea
                                         : m_nDockSide == CBRS_ALIGN_BOTTOM ? Qt::BottomToolBarArea
                                                                            : Qt::TopToolBarArea;
            toolBar->setAllowedAreas(m_bDockAnywhere ? Qt::AllToolBarAreas : area);
            if (toolBar->isWindow())
                toolBar->setParent(frame, Qt::Widget);
            if (frame->toolBarArea(toolBar) != area)
                frame->addToolBar(area, toolBar);
        } else {
            // Out of the frame's layout, a tool window of its own, at its
            // place from the frame's corner; a bar floating with a left or
            // right alignment stands upright.
            if (!toolBar->isWindow()) {
                frame->removeToolBar(toolBar);
                toolBar->setParent(frame, Qt::Tool);
            }
            toolBar->setOrientation(upright ? Qt::Vertical : Qt::Horizontal);
            toolBar->move(frame->geometry().topLeft() + QPoint(m_nFloatX, m_nFloatY));
        }
    }
    toolBar->setVisible(m_bVisible != 0);
    return TRUE;
}

void CToolBarInfo::EnableAllButtons(QToolBar* toolBar, BOOL enable)
{
    for (QWidget* button : tool_bar_info::BarButtons(toolBar))
        button->setEnabled(enable != 0);
}

void CToolBarInfo::EnableButtons(QToolBar* toolBar, BOOL enable, const std::vector<int>& commands)
{
    for (QWidget* button : tool_bar_info::BarButtons(toolBar)) {
        // A bar's button is its action's button in either layout.
        const QAction* action = tool_bar_info::ButtonAction(button);
        if (action != nullptr && std::find(commands.begin(), commands.end(), action->data().toInt()) != commands.end())
            button->setEnabled(enable != 0);
    }
}

QWidget* CToolBarInfo::GetButtonWidget(QToolBar* toolBar, const QAction* action)
{
    if (toolBar == nullptr || action == nullptr)
        return nullptr;
    if (tool_bar_info::CToolBarRows* rows = tool_bar_info::FindRows(toolBar)) {
        for (QWidget* entry : rows->GetEntries())
            if (tool_bar_info::ButtonAction(entry) == action)
                return entry;
        return nullptr;
    }
    return toolBar->widgetForAction(const_cast<QAction*>(action));
}

int CToolBarInfo::GetButtonIndex(QToolBar* toolBar, const QAction* action)
{
    if (toolBar == nullptr || action == nullptr)
        return -1;
    if (tool_bar_info::CToolBarRows* rows = tool_bar_info::FindRows(toolBar)) {
        const std::vector<QWidget*>& entries = rows->GetEntries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (tool_bar_info::ButtonAction(entries[i]) == action)
                return static_cast<int>(i);
        return -1;
    }
    return static_cast<int>(toolBar->actions().indexOf(const_cast<QAction*>(action)));
}

int CToolBarInfo::GetBarRows(QToolBar* toolBar)
{
    const tool_bar_info::CToolBarRows* rows = tool_bar_info::FindRows(toolBar);
    return rows != nullptr ? rows->GetRows() : 1;
}
