// How much of a run's set-up its editor may change, the same in the process
// sheet and in the one-page process dialog. A predicted profile and a
// line-speed copy keep their set-up (the oven, the product, the recipe's
// zone settings, the process file itself); their limits may still be
// edited. A line-speed copy keeps its password as well.
#pragma once

struct SRunSetUpAccess
{
    bool readOnly = false;
    bool lineSpeedCopy = false;

    bool IsSetUpEditable() const { return !readOnly; }
    bool IsPasswordChangeable() const { return !(readOnly && lineSpeedCopy); }
};
