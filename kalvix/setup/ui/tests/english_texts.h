// The program's own English texts for the set-up pages' tests.
#pragma once

#include "kalvix/foundation/ui/tests/english_texts.h"

namespace setup_ui_test {

using kalvix::ui::test::EnglishTexts;
using kalvix::ui::test::SScopedEnglishTexts;

} // namespace setup_ui_test
