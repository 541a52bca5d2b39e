#include "kalvix/prediction/ui/prediction_select_dlg.h"

#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CPredictionSelectDlg::CPredictionSelectDlg(QWidget* view) : CDialog(IDD, nullptr), m_view(view) {}

CPredictionSelectDlg::~CPredictionSelectDlg() = default;

BOOL CPredictionSelectDlg::Create(QWidget* parent)
{
    if (m_list != nullptr)
        return FALSE;
    // A pane inside the view, not a window of its own.
    setParent(parent != nullptr ? parent : m_view, Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_runLabel = new QLabel(this);
    m_runLabel->setWordWrap(true);
    AddControl(m_runLabel, IDC_PREDICTION_RUN);
    m_list = new QListWidget(this);
    AddControl(m_list, IDC_PREDICTION_LIST);
    layout->addWidget(m_runLabel);
    layout->addWidget(m_list, 1);
    // Choosing a prediction tells the view, which shows its profile.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_busy && row >= 0 && m_view != nullptr)
            SendMessage(m_view, RegisterWindowMessage(kMsgRecipeSelected), static_cast<WPARAM>(row), 0);
    });
    hide();
    return TRUE;
}

void CPredictionSelectDlg::SetContent(CPredictor* predictor, CVekfile* run, int mode,
                                      std::vector<CRecipe*>* predictions)
{
    m_predictor = predictor;
    m_run = run;
    m_mode = mode;
    m_predictions = predictor != nullptr ? predictions : nullptr;
    Update();
}

bool CPredictionSelectDlg::HasPredictionContent() const
{
    return m_predictor != nullptr && m_predictions != nullptr && !m_predictions->empty();
}

int CPredictionSelectDlg::GetListCount() const
{
    return m_list != nullptr ? m_list->count() : 0;
}

void CPredictionSelectDlg::Update()
{
    if (m_list == nullptr)
        return;
    m_busy = true;
    m_list->clear();
    if (HasPredictionContent()) {
        int number = 0;
        for (const CRecipe* recipe : *m_predictions) {
            ++number;
            QString name = recipe != nullptr ? kalvix::ui::ToQString(recipe->GetName()) : QString();
            if (name.isEmpty())
                name = QStringLiteral("Prediction %1").arg(number);
            m_list->addItem(name);
        }
        const int selected = m_predictor->GetSelectedRecipe();
        if (selected >= 0 && selected < m_list->count())
            m_list->setCurrentRow(selected);
    }
    m_runLabel->setText(m_run != nullptr ? kalvix::ui::ToQString(m_run->GetFilename()) : QString());
    m_busy = false;
}
