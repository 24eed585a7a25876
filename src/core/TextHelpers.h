#pragma once
// Text routines used throughout: quoting, trimming, case-insensitive name
// comparison and file-name cleaning. Texts are 8-bit (Windows-1252); every
// character of code 32 or below counts as blank or control.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace core {

// The longest text QuoteText accepts: quoted, it fills a 255-character token.
inline constexpr size_t kMaxQuotedText = 253;

// Puts the text between double quotes. A text longer than 253 characters is
// refused with error 23 ("Invalid filename."): quoted is left empty and the
// answer is false, so that no caller goes on with a shortened name.
bool QuoteText(std::string_view text, std::string& quoted);

// "A".."Z" to "a".."z"; every other character unchanged.
std::string ToLowerAscii(std::string_view text);
// True when every character of the token equals the keyword's character at the
// same position, ASCII case ignored; true for an empty token.
bool IsKeywordPrefix(std::string_view token, std::string_view keyword);
// True when both texts, without trailing blanks and control characters, have
// the same characters with ASCII letters folded; characters above 127 compare
// exactly.
bool SameName(std::string_view a, std::string_view b);
// The key under which SameName compares: two names are the same exactly when
// their keys are equal (for sets and indexes of names).
std::string SameNameKey(std::string_view name);
// The rule for the names of estimates, components, models and histories: a
// letter A..Z or a..z first, then printable ASCII other than the double quote,
// the apostrophe, the backquote and the braces.
bool IsValidName(std::string_view name);

std::string TrimTrailing(std::string_view text);
std::string TrimLeading(std::string_view text);
std::string KeepDigits(std::string_view text);
// Each of  " * / : < > ? \ |  becomes a blank, then trailing blanks go.
std::string SanitizeFileName(std::string_view text);
// Every "&" doubled, so that a caption shows it literally.
std::string DoubleAmpersands(std::string_view text);
// The first 12 characters, blank-padded to exactly 12.
std::string PadTo12(std::string_view text);
// The texts one after another, appended in order. Where a text is put in
// front of a returned one ("(" + Name() + ")"), this is the form to use:
// inserting at the front of a temporary string is what gcc 12 at -O3 takes
// for an overflow and warns about.
std::string Concat(std::initializer_list<std::string_view> parts);

// The model editor's fixed-width copies: the first 4 (3) characters,
// blank-padded when shorter; the copy takes 4 (3) bytes, as the fields of the
// records it goes into, so it keeps the whole characters that fit.
std::string FixedChars4(std::string_view text);
std::string FixedChars3(std::string_view text);
// The text without any double-quote character.
std::string StripQuotes(std::string_view text);
// The phase code written in model files: phases 0..5 unchanged, 6 -> 100,
// 7 -> 200.
int16_t RatingIndexToCode(int phase);

}  // namespace core
