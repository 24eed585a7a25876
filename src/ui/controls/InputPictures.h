#pragma once
// The input pictures of the edit fields: which characters a field's key
// filter lets through and which texts it keeps. No window code: the edit
// fields and their tests ask these routines.
#include <string>
#include <string_view>

namespace ui {

// Control characters every picture lets through besides its own characters.
inline constexpr char kBackspace = 8;
inline constexpr char kCopyKey = 3;
inline constexpr char kPasteKey = 22;
inline constexpr char kCutKey = 24;

// "I", "5" and the decimal pictures ("X.XX" ... "PX.X").
bool IsNumericPicture(std::string_view picture);
// One of the fifteen pictures ("N", "T" and the numeric ones).
bool IsKnownPicture(std::string_view picture);
// The key filter: true when the typed character may reach the field.
bool PictureAcceptsKey(std::string_view picture, char c);
// The text check after each keystroke or paste; the empty text always passes
// and a field of an unknown picture keeps any text. A double quote is never
// kept in a text field: the command line could not carry it.
bool PictureAcceptsText(std::string_view picture, std::string_view text);
// The text without its blanks (numeric fields are edited so).
std::string DeblankText(std::string_view text);

}  // namespace ui
