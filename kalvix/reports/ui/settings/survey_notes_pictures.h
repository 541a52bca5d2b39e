#pragma once
// The pictures button of the survey notes pages: the run's pictures are
// edited as copies in the picture list and replace the run's only when the
// list ends with OK.

#include <functional>

class CDataExchange;
class CVekfile;
class QWidget;

// The notes text of the survey pages: loaded from the run's survey notes;
// stored (at most maxChars, longer is refused) into the survey notes and
// the run's notes alike.
void ExchangeSurveyNotes(CDataExchange* pDX, int control, int maxChars, CVekfile& run);

// The list's result; IDOK when the run took the edited pictures.
int EditSurveyNotesPictures(CVekfile& run, QWidget* parent);

// The row below the notes: a caption (5639) and the pictures button (5638),
// which calls clicked.
QWidget* MakeSurveyNotesPicturesRow(const std::function<void()>& clicked);
