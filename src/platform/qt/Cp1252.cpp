#include "platform/qt/Cp1252.h"

#include "core/Cp1252.h"
#include "core/Utf8.h"

namespace platform {

namespace {

char ByteOf(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  for (int i = 0; i < 32; ++i) {
    if (core::kCp1252HighControls[i] == unit) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// The Windows-1252 bytes of the text; false when a character has none.
bool EncodeCp1252(const QString& text, std::string& out) {
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar c : text) {
    const char byte = c.isSurrogate() ? '?' : ByteOf(c.unicode());
    if (byte == '?' && c != QLatin1Char('?')) return false;
    out += byte;
  }
  return true;
}

bool HasHighByte(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

QString TextToQString(const std::string& text) { return QString::fromStdString(core::TextToUtf8(text)); }

std::string QStringToText(const QString& text) {
  std::string bytes;
  // Bytes that are valid UTF-8 would be read back as UTF-8: such a text is
  // stored as UTF-8 so that it reads back as typed.
  if (EncodeCp1252(text, bytes) && !(HasHighByte(bytes) && core::IsValidUtf8(bytes))) return bytes;
  return text.toStdString();
}

QString FromCp1252(const std::string& text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    out += QChar(core::Cp1252CodePoint(byte));
  }
  return out;
}

std::string ToCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    out += c.isSurrogate() ? '?' : ByteOf(c.unicode());
  }
  return out;
}

}  // namespace platform
