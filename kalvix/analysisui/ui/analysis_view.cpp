#include "kalvix/analysisui/ui/analysis_view.h"

#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include <QHeaderView>

#include <algorithm>
#include <cstdlib>

CAnalysisView::CAnalysisView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderLabels({tr("Probe"), tr("Label"), tr("Peak")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
}

void CAnalysisView::RefreshPages()
{
    clear();
    const CVekfile* run = m_runSource ? m_runSource() : nullptr;
    if (run == nullptr)
        return;
    QList<QTreeWidgetItem*> rows;
    for (int p = 0; p < run->GetProbeCount(); ++p) {
        const CProbeResult* probe = run->GetProbeResult(p);
        if (probe == nullptr)
            continue;
        const CMeasurements* values = probe->GetMeasurements();
        QString peak;
        if (values != nullptr && values->GetCount() > 0) {
            const double* v = values->GetValuePointer(0);
            peak = QString::number(*std::max_element(v, v + values->GetCount()), 'f', 1);
        }
        rows << new QTreeWidgetItem(QStringList{QString::number(probe->GetProbeNumber()),
                                                kalvix::ui::ToQString(run->GetProbeLabel(p)), peak});
    }
    addTopLevelItems(rows);
}

int GetComboFontHeight()
{
    const int height = std::atoi(static_cast<const char*>(kalvix::ui::LoadKitString(24140)));
    return height < 5 || height > 22 ? 10 : height;
}
