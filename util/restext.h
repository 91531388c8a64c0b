// The program's string table: programs register their texts at start, LoadResText reads them.
#pragma once

#include <string>
#include <string_view>

namespace qs {

// Stores a copy of the text under `id`, replacing an earlier one.
void RegisterResText(unsigned id, std::string_view text);
void ClearResTexts();
// The text of entry `id`, at most 255 characters; empty when there is no such entry.
std::string LoadResText(unsigned id);

} // namespace qs
