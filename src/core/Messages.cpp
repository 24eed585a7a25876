#include "core/Messages.h"

namespace core {

int16_t LastError = -1;

void Error(int code) {
  if (code == 62) return;
  LastError = static_cast<int16_t>(code);
}
void ClearLastErrorCode() { LastError = -1; }
void SetLastErrorCode(int code) { LastError = static_cast<int16_t>(code & 0x7FFF); }
int16_t LastErrorCode() { return LastError; }
bool GetPermission(int, const std::string&) { return false; }
void Message(const std::string&) {}
void CantOpenFileError(const std::string&) { LastError = 24; }

}  // namespace core
