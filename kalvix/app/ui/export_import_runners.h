// The windows behind the results export and data import requests: the
// results export dialog over the document's current run and the analysis
// pane of the main view, and the data import dialog.
#pragma once

class QWidget;
struct SDataImportRequest;
struct SResultsExportRequest;
struct SDownloadResultsExportRequest;

int RunResultsExport(SResultsExportRequest& request, QWidget* mainWindow);
// The results of the run as the analysis pane shows them, into the file.
int RunDownloadResultsExport(SDownloadResultsExportRequest& request, QWidget* mainWindow);
int RunDataImport(SDataImportRequest& request, QWidget* mainWindow);
