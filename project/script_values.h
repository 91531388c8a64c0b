// Reading and writing the values of script entries: the quote-aware argument splitting of list
// entries, the quoting that makes a value read back, and the number and word conversions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs::script_values {

// Splits a script value into arguments. Arguments are separated by characters of code 32 or
// less; one that begins with a double quote runs to the next lone double quote (or the end),
// blanks included, and a doubled quote inside it stands for one quote; a pair of quotes with
// nothing between gives an empty argument; text right after a closing quote starts the next
// argument. A quote inside an argument that does not begin with one is an ordinary character.
std::vector<std::string> SplitArgs(std::string_view value);
// The same into `args`, whose strings are reused: for loops over many lines.
void SplitArgsInto(std::string_view value, std::vector<std::string>& args);

// Whether `text` must be written quoted to come back from SplitArgs as this one argument:
// it is empty, holds a character of code 32 or less, or begins with a double quote.
bool NeedsQuotes(std::string_view text);
// `text` in double quotes with every double quote inside doubled.
std::string Quoted(std::string_view text);
// The plain text when it reads back as one argument, otherwise Quoted(text).
std::string ArgText(std::string_view text);

// Folds only A to Z.
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
// Removes one final "\\" unless the text is "\\" alone or a drive root like "C:\\". Only the
// backslash separates levels in a script's directory text; "/" and blanks are kept.
std::string StripTrailingBackslash(std::string_view path);

// Whether `text` holds a control character (code below 32, or 127). Names found on disks are
// refused for any of them; a value a publisher typed may hold all but the line ends and NUL.
bool HasControlCharacter(std::string_view text);

// What in `text` cannot stand inside a line of a script: "a line end" for a CR or LF (it would
// end the line there) or "a zero byte" for a NUL (it would end the text); null when nothing.
// A TAB and the other control characters read back unchanged.
const char* LineBreakingByte(std::string_view text);

// Whether `name` is a DOS 8.3 file name: one to eight name characters, optionally a dot and one
// to three more, from the characters DOS allows in names (letters, digits, $%'-_@{}~`!#()&^).
bool IsDosName(std::string_view name);
// Whether `c` is one of those characters.
bool IsDosNameChar(char c);

// `text` left-aligned (pad on the right) or right-aligned in `width` columns; never cut.
std::string PadRight(std::string_view text, std::size_t width);
std::string PadLeft(std::string_view text, std::size_t width);

} // namespace qs::script_values
