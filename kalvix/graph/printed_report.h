// The kind of report whose page is being printed, for the charts that draw
// themselves onto it: the graph view places its legend and header texts by
// it. -1 while no report page is printed.
#pragma once

int GetPrintedReportKind();

// The report kind for as long as the scope lives; the kind before it comes
// back at its end (scopes nest).
class CPrintedReportScope
{
public:
    explicit CPrintedReportScope(int kind);
    ~CPrintedReportScope();
    CPrintedReportScope(const CPrintedReportScope&) = delete;
    CPrintedReportScope& operator=(const CPrintedReportScope&) = delete;

private:
    int m_previous;
};
