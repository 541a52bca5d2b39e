/*
 * Offers three large hover buttons and closes with the id of the one pressed. One table drives
 * both stages: the constructor lays out an empty placeholder for each row, and OnInitDialog reads
 * that placeholder's geometry back by control id and puts the real button in its place. Presses on
 * the hover buttons and on Help all arrive in OnChoice.
 */
#include "kalvix/dialogs/ui/selection/select_oven_product_recipe_dlg.h"

#include "kalvix/controls/ui/hover_choice.h"
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "platform/ui/qt_convert.h"

#include <QPainter>
#include <QPushButton>

namespace select_oven_product_recipe_dlg {
// The picture id goes through the industry mapping for each row, while title and description do so
// only where mappedTexts is set.
struct SNewSetUpButton
{
    int id;
    UINT picture;
    UINT title;
    UINT description;
    bool mappedTexts;
    int margin;
};
constexpr SNewSetUpButton kNewSetUpButtons[] = {
    {CSelectOvenProductRecipeDlg::IDC_NEW_OVEN, 1585, 917, 923, true, 10},
    {CSelectOvenProductRecipeDlg::IDC_NEW_PRODUCT, 988, 919, 925, false, 8},
    {CSelectOvenProductRecipeDlg::IDC_NEW_RECIPE, 980, 921, 927, false, 8},
};
} // namespace select_oven_product_recipe_dlg

CSelectOvenProductRecipeDlg::CSelectOvenProductRecipeDlg(QWidget* parent) : CDialog(IDD, parent)
{
    // The template: a white frame holding the three buttons' places.
    resize(420, 290);
    auto* panel = new QWidget(this);
    panel->setGeometry(8, 8, 404, 236);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddControl(panel, IDC_PANEL);
    int top = 16;
    // With a step of 74 the rows start at 16, 90 and 164. The last one ends at 232, inside the
    // panel, whose lower edge is at 244.
    for (const auto& row : select_oven_product_recipe_dlg::kNewSetUpButtons) {
        auto* placeholder = new QWidget(this);
        placeholder->setGeometry(16, top, 388, 68);
        AddControl(placeholder, row.id);
        top += 74;
    }
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setGeometry(332, 254, 80, 26);
    AddControl(help, IDC_HELP_BUTTON);
    connect(help, &QPushButton::clicked, this, [this] { OnChoice(IDC_HELP_BUTTON); });
}

CSelectOvenProductRecipeDlg::~CSelectOvenProductRecipeDlg()
{
    // Qt takes a deleted child off its parent, so the base destructor does not meet these buttons
    // a second time.
    for (CHoverControl* button : m_buttons)
        delete button;
    m_buttons.clear();
}

BOOL CSelectOvenProductRecipeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString caption;
    caption.LoadString(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(IDS_CAPTION), 0)));
    setWindowTitle(kalvix::ui::ToQString(caption));
    const QString face = font().family();
    for (const auto& row : select_oven_product_recipe_dlg::kNewSetUpButtons) {
        QWidget* placeholder = GetDlgItem(row.id);
        if (placeholder == nullptr)
            continue;
        const QRect r = placeholder->geometry();
        placeholder->hide();
        SHoverChoice choice{row.id, static_cast<UINT>(GetIndustryResourceId(static_cast<int>(row.picture), 1)),
                            row.title, row.description};
        if (row.mappedTexts) {
            choice.titleId = static_cast<UINT>(GetIndustryResourceId(static_cast<int>(row.title), 0));
            choice.textId = static_cast<UINT>(GetIndustryResourceId(static_cast<int>(row.description), 0));
        }
        // QRect's right() and bottom() name the last pixel inside, while CRect wants the edge just
        // past it. The first placeholder has right() 403 and bottom() 83, which become 404 and 84.
        CHoverControl* button =
            CreateHoverChoice(this, CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), choice, face);
        button->m_nMargin = row.margin;
        connect(button, &CHoverControl::CommandPosted, this, &CSelectOvenProductRecipeDlg::OnChoice);
        m_buttons.push_back(button);
    }
    return TRUE;
}

CHoverControl* CSelectOvenProductRecipeDlg::GetButton(int commandId) const
{
    return FindHoverChoice(m_buttons, commandId);
}

// Help leaves the dialog open, and an id that is neither Help nor one of the three choices is
// ignored.
void CSelectOvenProductRecipeDlg::OnChoice(int commandId)
{
    if (commandId == IDC_HELP_BUTTON) {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD);
        return;
    }
    if (commandId == IDC_NEW_OVEN || commandId == IDC_NEW_PRODUCT || commandId == IDC_NEW_RECIPE)
        EndDialog(commandId);
}

void CSelectOvenProductRecipeDlg::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    // The panel widget only holds the place. The dialog paints the white itself, under its child
    // widgets, so the buttons stay visible on top.
    if (QWidget* panel = GetDlgItem(IDC_PANEL)) {
        QPainter painter(this);
        painter.fillRect(panel->geometry(), Qt::white);
    }
}
