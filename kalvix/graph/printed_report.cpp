#include "kalvix/graph/printed_report.h"

namespace {

// Pages are printed on the user-interface thread only.
int g_printedReportKind = -1;

} // namespace

int GetPrintedReportKind()
{
    return g_printedReportKind;
}

CPrintedReportScope::CPrintedReportScope(int kind) : m_previous(g_printedReportKind)
{
    g_printedReportKind = kind;
}

CPrintedReportScope::~CPrintedReportScope()
{
    g_printedReportKind = m_previous;
}
