// Small text routines shared by the whole kit. Blanks are the space character (20h) only;
// case-insensitive comparisons fold only the letters a to z.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qs {

// Replaces the first occurrence of `pattern` (searched from the start); false, with the text
// unchanged, when it does not occur.
bool ReplaceFirst(std::string& text, std::string_view pattern, std::string_view replacement);
std::string& ReplaceChar(std::string& text, char from, char to);
// Removes leading and trailing blanks (20h only; tabs stay).
std::string& TrimBlanks(std::string& text);
std::string_view TrimmedBlanks(std::string_view text);

// The one case fold of the kit: A to Z and a to z only; every other byte stays as it is.
char FoldCase(char c); // to upper case
char LowerCase(char c);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The parsing routines read a text up to its first NUL, as the zero-terminated texts they
// were made for did.
std::string_view UpToNul(std::string_view text);

// Decimal text with a leading "-" for negative values, no padding.
std::string IntToText(std::int32_t value);
// Leading blanks, an optional sign, then decimal digits or "$" and hexadecimal digits. Any
// other character (trailing blanks too), an empty text or a value outside the signed 32-bit
// range gives 0.
std::int32_t TextToInt(std::string_view text);
// "1", "TRUE", "YES" true; "0", "FALSE", "NO" false (words in any case); else `fallback`.
bool ParseBool(std::string_view text, bool fallback);

} // namespace qs
