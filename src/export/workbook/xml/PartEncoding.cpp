#include "export/workbook/xml/PartEncoding.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "core/Cp1252.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "export/workbook/xml/XmlParts.h"

namespace exports {

namespace {

using namespace std::string_view_literals;

// The names of UTF-8, of ISO-8859-1 and of windows-1252 that the XML
// parsers of spreadsheet programs and of scripting languages alike take for
// them (their registered names and aliases, and those of Python's codecs),
// as Folded() gives them.
constexpr std::string_view kUtf8Names[] = {"utf_8", "utf8"};
constexpr std::string_view kLatin1Names[] = {"iso_8859_1", "iso8859_1",   "iso_8859_1_1987", "latin_1", "latin1",
                                             "latin",      "l1",          "ibm819",          "cp819",   "csisolatin1",
                                             "iso_ir_100", "iso8859",     "8859"};
constexpr std::string_view kWindows1252Names[] = {"windows_1252", "cp1252", "1252", "cswindows1252"};

constexpr const char* kNotPaired = "holds a UTF-16 surrogate that is not paired";
constexpr const char* kLyingMark = "has a byte-order mark that does not match its text";
constexpr const char* kNotUtf8 = "holds a byte that is not UTF-8 and names no other encoding";

bool Refused(std::string& fault, std::string why) {
  fault = std::move(why);
  return false;
}

bool Ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An encoding's name as the names above are compared: in lower case, each
// run of other characters than letters, digits and dots one "_" (as Python
// takes them: "ISO-8859-1", "iso_8859_1" and "ISO 8859-1" are one name).
std::string Folded(std::string_view declared) {
  std::string folded;
  bool apart = false;
  for (const char c : declared) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '.') {
      if (apart && !folded.empty()) folded += '_';
      folded += static_cast<char>(std::tolower(byte));
      apart = false;
    } else {
      apart = true;
    }
  }
  return folded;
}

template <size_t N>
bool Names(const std::string_view (&names)[N], std::string_view declared) {
  return std::find(std::begin(names), std::end(names), Folded(declared)) != std::end(names);
}

// The bytes windows-1252 leaves without a character.
bool UndefinedInWindows1252(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// The encoding the declaration at the start of a text of single bytes
// names, in lower case; empty where it names none.
std::string DeclaredEncoding(std::string_view text) {
  if (!text.starts_with("<?xml")) return {};
  const std::string_view declaration = text.substr(0, text.find("?>"));
  const size_t at = declaration.find("encoding");
  const size_t quote = at == std::string_view::npos ? at : declaration.find_first_of("\"'", at);
  const size_t close = quote == std::string_view::npos ? quote : declaration.find(declaration[quote], quote + 1);
  if (close == std::string_view::npos) return {};
  return core::ToLowerAscii(declaration.substr(quote + 1, close - quote - 1));
}

template <typename Out>
void PutUtf8(unsigned long code, Out& out) {
  static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  const size_t length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  char encoded[4];
  for (size_t k = length - 1; k > 0; --k, code >>= 6) encoded[k] = static_cast<char>(0x80 | (code & 0x3F));
  encoded[0] = static_cast<char>(kLead[length] | code);
  out.append(encoded, length);
}

// The code of the character of well-formed UTF-8 at `at`, which it passes.
unsigned long NextCode(std::string_view utf8, size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  unsigned long code = length == 1 ? lead : lead & (0x7Fu >> length);
  for (size_t k = 1; k < length && at + k < utf8.size(); ++k) {
    code = code << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
  }
  at += length;
  return code;
}

// The unit of UTF-16 at `at` of that byte order.
unsigned long Unit(std::string_view bytes, size_t at, bool big) {
  const auto a = static_cast<unsigned char>(bytes[at]), b = static_cast<unsigned char>(bytes[at + 1]);
  return big ? (a << 8 | b) : (b << 8 | a);
}

// What an XML document may start with: a tag or white space.
bool StartsDocument(unsigned long code) { return code == '<' || code == ' ' || code == '\t' || code == '\n' || code == '\r'; }

// UTF-16 of an even number of bytes as UTF-8; false where a surrogate is not
// paired.
bool Utf16ToUtf8(std::string_view units, bool big, ReadText& out) {
  for (size_t at = 0; at < units.size(); at += 2) {
    unsigned long code = Unit(units, at, big);
    if (code >= 0xDC00 && code < 0xE000) return false;
    if (code >= 0xD800 && code < 0xDC00) {
      if (at + 2 >= units.size()) return false;
      const unsigned long low = Unit(units, at + 2, big);
      if (low < 0xDC00 || low >= 0xE000) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      at += 2;
    }
    PutUtf8(code, out);
  }
  return true;
}

// The part in UTF-16, past its mark of `mark` bytes (none or 2), whose
// order the form gives: a mark must be followed by what a document starts
// with in that order.
bool TakeUtf16(const ZipReader& zip, ReadText& text, PartForm& form, std::string& fault, size_t mark) {
  const std::string_view units = std::string_view(text).substr(mark);
  const bool big = form.encoding == PartEncoding::Utf16Big;
  if (mark != 0 && units.size() >= 2 && !StartsDocument(Unit(units, 0, big))) return Refused(fault, kLyingMark);
  if (units.size() % 2 != 0) return Refused(fault, "is UTF-16 of an odd number of bytes");
  // The UTF-8 text takes at most three bytes for each two of UTF-16.
  if (!zip.Charge(units.size() / 2 * 3)) return false;
  ReadText utf8(zip.Memory());
  if (!Utf16ToUtf8(units, big, utf8)) return Refused(fault, kNotPaired);
  form.mark = std::string(std::string_view(text).substr(0, mark));
  text = std::move(utf8);
  return true;
}

// The part in ISO-8859-1, past its mark of `mark` bytes: each byte is the
// character of its code.
bool TakeLatin1(const ZipReader& zip, ReadText& text, size_t mark) {
  const std::string_view bytes = std::string_view(text).substr(mark);
  const auto past = static_cast<size_t>(
      std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
  if (!zip.Charge(bytes.size() + past)) return false;
  ReadText utf8(zip.Memory());
  utf8.reserve(bytes.size() + past);
  for (const char c : bytes) PutUtf8(static_cast<unsigned char>(c), utf8);
  text = std::move(utf8);
  return true;
}

// The part in windows-1252, past its mark of `mark` bytes: each byte is the
// character its table gives; a byte it leaves without one is damage.
bool TakeWindows1252(const ZipReader& zip, ReadText& text, std::string& fault, size_t mark) {
  const std::string_view bytes = std::string_view(text).substr(mark);
  const auto past = static_cast<size_t>(
      std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
  if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return UndefinedInWindows1252(static_cast<unsigned char>(c)); })) {
    return Refused(fault, "holds a byte that windows-1252 gives no character");
  }
  // A character past ASCII takes three bytes of UTF-8 at most.
  if (!zip.Charge(bytes.size() + 2 * past)) return false;
  ReadText utf8(zip.Memory());
  utf8.reserve(bytes.size() + 2 * past);
  for (const char c : bytes) PutUtf8(core::Cp1252CodePoint(static_cast<unsigned char>(c)), utf8);
  text = std::move(utf8);
  return true;
}

// A part of single bytes (past the mark of UTF-8 it may start with) in the
// encoding its declaration names; the mark is kept whatever it names, as
// XML parsers read such a part.
bool TakeSingleBytes(const ZipReader& zip, ReadText& text, PartForm& form, std::string& fault) {
  const size_t mark = std::string_view(text).starts_with(core::kByteOrderMark) ? core::kByteOrderMark.size() : 0;
  const std::string_view bytes = std::string_view(text).substr(mark);
  const std::string declared = DeclaredEncoding(bytes);
  if (declared.empty() || Names(kUtf8Names, declared)) {
    if (!core::IsValidUtf8(bytes)) return Refused(fault, kNotUtf8);
  } else if (Names(kLatin1Names, declared)) {
    form.encoding = PartEncoding::Latin1;
  } else if (Names(kWindows1252Names, declared)) {
    form.encoding = PartEncoding::Windows1252;
  } else if (Ascii(bytes)) {
    form.encoding = PartEncoding::AsciiOfOther;
    form.declared = declared;
  } else {
    return Refused(fault, "is in a form the export cannot edit (the encoding " + declared + ")");
  }
  form.mark = std::string(std::string_view(text).substr(0, mark));
  if (form.encoding == PartEncoding::Latin1) return TakeLatin1(zip, text, mark);
  if (form.encoding == PartEncoding::Windows1252) return TakeWindows1252(zip, text, fault, mark);
  text.erase(0, mark);
  return true;
}

std::string InLatin1(std::string out, std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    const unsigned long code = NextCode(utf8, at);
    if (code < 0x100) out += static_cast<char>(code);
    else out += "&#" + std::to_string(code) + ";";
  }
  return out;
}

std::string InWindows1252(std::string out, std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    const unsigned long code = NextCode(utf8, at);
    char byte = 0;
    if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
      byte = static_cast<char>(code);
    } else {
      for (unsigned k = 0x80; k <= 0x9F && byte == 0; ++k) {
        if (code >= 0x100 && core::Cp1252CodePoint(static_cast<unsigned char>(k)) == code) byte = static_cast<char>(k);
      }
    }
    if (byte != 0 || code == 0) out += byte;
    else out += "&#" + std::to_string(code) + ";";
  }
  return out;
}

std::string InUtf16(std::string out, std::string_view utf8, bool big) {
  const auto put = [&](unsigned long unit) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += big ? high : low;
    out += big ? low : high;
  };
  for (size_t at = 0; at < utf8.size();) {
    const unsigned long code = NextCode(utf8, at);
    if (code >= 0x10000) {
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      put(code);
    }
  }
  return out;
}

}  // namespace

bool TakeToUtf8(const ZipReader& zip, ReadText& text, PartForm& form, std::string& fault) {
  form = PartForm{};
  const std::string_view held = text;
  if (held.starts_with("\0\0\xFE\xFF"sv) || held.starts_with("\xFF\xFE\0\0"sv) || held.starts_with("\0\0\0<"sv) ||
      held.starts_with("<\0\0\0"sv)) {
    return Refused(fault, "is in a form the export cannot edit (UTF-32)");
  }
  const bool marked = held.starts_with("\xFF\xFE"sv) || held.starts_with("\xFE\xFF"sv);
  const bool big = held.starts_with("\xFE\xFF"sv) || held.starts_with("\0<\0?"sv);
  if (!marked && !big && !held.starts_with("<\0?\0"sv)) return TakeSingleBytes(zip, text, form, fault);
  form.encoding = big ? PartEncoding::Utf16Big : PartEncoding::Utf16Little;
  return TakeUtf16(zip, text, form, fault, marked ? 2 : 0);
}

std::optional<std::string> InForm(const PartForm& form, std::string_view utf8) {
  switch (form.encoding) {
    case PartEncoding::Latin1: return InLatin1(form.mark, utf8);
    case PartEncoding::Windows1252: return InWindows1252(form.mark, utf8);
    case PartEncoding::Utf16Little: return InUtf16(form.mark, utf8, false);
    case PartEncoding::Utf16Big: return InUtf16(form.mark, utf8, true);
    case PartEncoding::AsciiOfOther:
      if (!Ascii(utf8)) return std::nullopt;
      [[fallthrough]];
    case PartEncoding::Utf8: break;
  }
  return form.mark + std::string(utf8);
}

}  // namespace exports
