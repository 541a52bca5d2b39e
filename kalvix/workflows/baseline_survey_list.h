#pragma once
// The baseline surveys an operator may judge a run against: the run files of
// run type 4 (baseline survey) or 6 (reflow baseline survey) under the
// run-file folder and its sub-folders, with what the selection list shows of
// them (oven, recipe, file title), read without their readings; and the
// list's sorting, byte by byte.

#include "platform/afx/afxstring.h"

#include <vector>

class CVekfile;

struct SBaselineSurveyItem
{
    CString oven;
    CString recipe;
    CString title;
    CString path;
};

bool IsBaselineSurveyRunType(int runType);
// Whether a run can be judged against the survey at all: for the reflow
// operator wizard (kind 9) its recipe needs a tolerance curve, for the
// baseline-survey operator wizard (kind 12) temperature or time limits. A
// survey made from a plain run file, without oven or recipe, has neither.
bool SurveyCanJudgeRuns(const CVekfile& survey, int wizardKind);
// wizardKind 12 (baseline-survey operator wizard) lists surveys with an
// oven, by the oven's maker; 9 (reflow operator wizard) those with an oven
// and a recipe, by their file titles (their names, else noneText).
std::vector<SBaselineSurveyItem> ScanBaselineSurveys(const CString& folder, int wizardKind, const CString& noneText);

// Unsigned byte order, case-sensitive: "ABC" before "abc", "Zeta" before
// "alpha".
int CompareSurveyTexts(const CString& a, const CString& b);
// The list's columns: kind 12 oven, title; kind 9 title, oven, recipe.
// false for a column the kind does not have.
bool SortBaselineSurveys(std::vector<SBaselineSurveyItem>& items, int wizardKind, int column, bool descending);
// The column of the file titles.
int BaselineSurveyTitleColumn(int wizardKind);
