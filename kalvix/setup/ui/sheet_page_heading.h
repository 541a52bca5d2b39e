// A heading on a page of the process sheet: its label, with an etched line
// running on to the page's right edge.
#pragma once

class CPropertyPage;
class QGridLayout;

// The heading's label gets labelId and its line lineId; the two take the
// layout's row across its first four columns.
void AddSheetPageHeading(CPropertyPage* page, QGridLayout* layout, int row, int labelId, int lineId);
