// The export of a bake chart: a picture of the chart, taken when the user
// confirms. By default the picture goes to the clipboard.
#pragma once

#include "platform/ui/dialog.h"

#include <QPointer>

#include <functional>

class CBakeChartExportDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 3094;

    CBakeChartExportDlg(QWidget* chart, QWidget* parent = nullptr);

    // Runs the dialog; on IDOK the chart is exported (when it still exists).
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    // What the export does with the chart (the clipboard copy unless
    // replaced).
    std::function<void(QWidget* chart)> m_export;

private:
    QPointer<QWidget> m_chart;
};
