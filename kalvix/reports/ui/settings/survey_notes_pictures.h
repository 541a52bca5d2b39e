#pragma once
// The pictures button of the survey notes pages: the run's pictures are
// edited as copies in the picture list and replace the run's only when the
// list ends with OK.

#include <functional>

class CVekfile;
class QWidget;

// The list's result; IDOK when the run took the edited pictures.
int EditSurveyNotesPictures(CVekfile& run, QWidget* parent);

// The row below the notes: a caption (5639) and the pictures button (5638),
// which calls clicked.
QWidget* MakeSurveyNotesPicturesRow(const std::function<void()>& clicked);
