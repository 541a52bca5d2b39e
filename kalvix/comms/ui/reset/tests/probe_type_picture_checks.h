// The pictures of the probes' types over a bank of probe buttons, as the
// logger programming windows show them: each cell above its own button and
// clear of every button.
#pragma once

#include "kalvix/controls/ui/buttons/probe_button.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>

#include <vector>

namespace probe_type_picture_checks {

// The pictures of the first `count` cells (cellOf(k) the cell of button k),
// each checked to stand above its button; a missing cell fails and gives a
// null picture.
template <class CellOf>
std::vector<QImage> PicturesAboveButtons(const CProbeButtonBank& bank, int count, CellOf cellOf)
{
    std::vector<QImage> pictures;
    for (int k = 0; k < count; ++k) {
        const QLabel* cell = cellOf(k);
        EXPECT_NE(cell, nullptr) << k;
        if (cell == nullptr) {
            pictures.emplace_back();
            continue;
        }
        const QRect button = bank.GetButton(k)->geometry().translated(bank.pos());
        EXPECT_EQ(cell->geometry().left(), button.left()) << k;
        EXPECT_LT(cell->geometry().bottom(), button.top()) << k;
        EXPECT_GE(cell->geometry().top(), 0) << k;
        for (int other = 0; other < count; ++other)
            EXPECT_FALSE(cell->geometry().intersects(bank.GetButton(other)->geometry().translated(bank.pos())))
                << k << " covers " << other;
        pictures.push_back(cell->pixmap(Qt::ReturnByValue).toImage());
    }
    return pictures;
}

} // namespace probe_type_picture_checks
