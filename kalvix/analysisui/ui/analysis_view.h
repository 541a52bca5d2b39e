// The analysis view: the results of the current run page by page. This view
// lists the probes of the run (number, label, peak); the result pages of the
// analysis kinds take its place when they land.
#pragma once

#include <QTreeWidget>

#include <functional>

class CVekfile;

class CAnalysisView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CAnalysisView(QWidget* parent = nullptr);

    void SetRunSource(std::function<const CVekfile*()> source) { m_runSource = std::move(source); }
    // Rebuilds the rows from the current run.
    void RefreshPages();

    int m_nStartPage = 0;
    bool m_bPageSettings = true;

private:
    std::function<const CVekfile*()> m_runSource;
};

// The combo-box font height: string 24140, outside 5..22 it becomes 10.
int GetComboFontHeight();
