// The report engine behind the document's print commands: printing,
// the preview and PDF files of the current run or trend analysis, and the
// PDF dialog's choice of file.
#pragma once

class QWidget;
struct SPrintRequest;
struct SPrintSetupRequest;
struct SCalibrationCertificateRequest;
struct SPrintToPdfRequest;
struct SReportWindowRequest;

int RunPrintRequest(SPrintRequest& request, QWidget* mainWindow);
int RunPrintToPdfRequest(SPrintToPdfRequest& request, QWidget* mainWindow);
// The print settings sheet of the current run on a copy of the program's
// settings; OK keeps the copy.
int RunPrintSetupRequest(SPrintSetupRequest& request, QWidget* mainWindow);
// The certificate print dialog: certificates of the run or of the logger
// read now. Printing on paper is started here once the dialog closed; a PDF
// is left to the caller (request.createPdf, request.pdfPath).
int RunCalibrationCertificateRequest(SCalibrationCertificateRequest& request, QWidget* mainWindow);
// The report windows: the report template wizard on a new template or on a
// template file, and the furnace survey report wizard on the current run;
// the wizard made goes to request.wizard.
int RunReportWindowRequest(SReportWindowRequest& request, QWidget* mainWindow);
