// The program's own English texts for the set-up pages' tests.
#pragma once

#include "kalvix/foundation/tests/english_texts.h"

namespace setup_ui_test {

using kalvix::test::EnglishTexts;
using kalvix::test::SScopedEnglishTexts;

} // namespace setup_ui_test
