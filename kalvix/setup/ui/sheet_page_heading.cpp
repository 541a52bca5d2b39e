/*
 * Puts a label and a sunken line side by side in a nested layout, where the line's stretch of 1
 * gives it the width the label leaves over.
 */
#include "kalvix/setup/ui/sheet_page_heading.h"

#include "platform/ui/property_sheet.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

void AddSheetPageHeading(CPropertyPage* page, QGridLayout* layout, int row, int labelId, int lineId)
{
    auto* heading = new QHBoxLayout;
    heading->addWidget(page->AddControl(new QLabel, labelId));
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    heading->addWidget(page->AddControl(line, lineId), 1);
    layout->addLayout(heading, row, 0, 1, 4);
}
