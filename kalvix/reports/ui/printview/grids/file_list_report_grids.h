// The tables of the two list reports: the runs chosen for an SPC with their
// date and status, and the loggers of a survey measured by several loggers
// with the probes each carries and their corrections.
#pragma once

#include "platform/afx/types.h"

#include <memory>
#include <vector>

class CDC;
class CFont;
class CMultipleLoggerPrintData;
class CReportGrid;
class CUnitsFormatter;
struct SFileObject;

struct SListGridFonts
{
    CFont* text = nullptr;
    CFont* bold = nullptr;
    CFont* title = nullptr;
};

// The status picture of a run of the list (indexes of the list's five
// pictures): runs checked against a band of kind 2 by their state (2 within,
// 1 warning, else out), other runs within (state 2) or not.
int SpcFileListImage(int kind, int state);

// A row a run under one heading row; in monochrome a light symbol of the
// run's state instead of the picture. None without a list.
std::unique_ptr<CReportGrid> BuildSpcFileListGrid(CDC* dc, const std::vector<SFileObject*>* files,
                                                  const CUnitsFormatter* units, const SListGridFonts& fonts,
                                                  bool monochrome);
// The survey's correction (when it has one) and a block of five rows a
// logger, in two columns each half the width; none without loggers data.
std::unique_ptr<CReportGrid> BuildSurveyLoggerGrid(CDC* dc, const CMultipleLoggerPrintData* loggers,
                                                   const SListGridFonts& fonts, int width);
