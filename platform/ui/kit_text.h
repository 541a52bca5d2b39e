// Texts by string id for the kit itself (the exchange prompts, box captions).
// The program registers where texts come from (its string table, filled from
// the language pack); without a source, or for an id the source does not
// know, the kit's own English text is used.
#pragma once

#include "platform/afx/types.h"

#include <functional>
#include <string>

class CString;

namespace kalvix::ui {

// Returns false when it has no text for the id.
using TextSource = std::function<bool(UINT id, std::string& text)>;

TextSource SetTextSource(TextSource source);
CString LoadKitString(UINT id);

} // namespace kalvix::ui
