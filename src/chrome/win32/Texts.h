// The texts of the interface in the chosen language, read from the string tables of the
// resources (res/Texts.rc, ids IDS_... in res/resource.h).
#pragma once

#include <optional>
#include <string>

#include "chrome/Language.h"

namespace nesk {

// One of the IDS_ numbers of res/resource.h.
using TextId = unsigned;

// Japanese when the user's Windows speaks Japanese, English otherwise.
Language SystemLanguage();
// Chosen once at start-up, before the first window; until then the system's language counts.
void SetTextLanguage(Language language);
Language TextLanguage();

// The text in the chosen language, read once; an id the table lacks in that language gives
// the other language's text, and one it lacks in both an empty text.
const std::wstring& Text(TextId id);
// The text as the table holds it for `language`, without falling back; nothing when missing.
std::optional<std::wstring> LoadText(TextId id, Language language);

}  // namespace nesk
