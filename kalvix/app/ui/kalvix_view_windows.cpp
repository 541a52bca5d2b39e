// The main view's side windows: the prediction pane, the two probe windows,
// the scanner-data window and the probe and logger tool bars.
#include "kalvix/app/ui/kalvix_view.h"

void CKalvixView::CreatePredictionPane() {}
bool CKalvixView::ShouldShowPredictionPane() const { return false; }
void CKalvixView::SetPredictionPaneContent() {}
void CKalvixView::ClearPredictionPaneContent() {}
void CKalvixView::HidePredictionPane() {}
int CKalvixView::GetPredictionPaneWidth() const { return 0; }
bool CKalvixView::PredictionPaneHasContent() const { return false; }
bool CKalvixView::IsPredictionPaneVisible() const { return false; }
bool CKalvixView::IsPredictionPaneBusy() const { return false; }
void CKalvixView::ShowPredictionPane(const QRect&) {}
void CKalvixView::RefreshSideWindows(BOOL) {}
void CKalvixView::OpenFirstProbeWindow() {}
void CKalvixView::OpenSecondProbeWindow() {}
void CKalvixView::CloseProbeWindow(int) {}
void CKalvixView::ClearProbeWindowRequests() {}
void CKalvixView::RefreshProbeWindow(int) {}
void CKalvixView::SetProbeWindowTime(int, const CMilliseconds&) {}
void* CKalvixView::GetOtherProbeWindowData(const CProbeWindowDlg*) const { return nullptr; }
void CKalvixView::SyncOtherProbeWindows(const CProbeWindowDlg*, const CMilliseconds&) {}
void CKalvixView::StopOtherProbeWindowTimers(const CProbeWindowDlg*) {}
LRESULT CKalvixView::NotifyOtherProbeWindows(const CProbeWindowDlg*, WPARAM, LPARAM) { return 0; }
void CKalvixView::RedrawProbeWindows() {}
void CKalvixView::UpdateScannerDataWindow() {}
void CKalvixView::RefreshProbeToolBar() {}
void CKalvixView::RefreshLoggerToolBar() {}
int CKalvixView::OnProbeWindowClosed(int, va_list) { return 0; }
int CKalvixView::OnProbeToolBarChange(int, va_list) { return 0; }
int CKalvixView::OnLoggerToolBarChange(int, va_list) { return 0; }
