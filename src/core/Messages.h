#pragma once
// Numbered errors, numbered confirmation questions and plain messages.
// Every failure of a command is reported through Error(code); the code stays in
// LastError (-1 = none) for the caller of the command to read.
#include <cstdint>
#include <string>

namespace core {

extern int16_t LastError;

void Error(int code);
void ClearLastErrorCode();
void SetLastErrorCode(int code);
int16_t LastErrorCode();

// Asks question 1..10 (question 9 names `name`) with OK and Cancel; true for OK.
bool GetPermission(int question, const std::string& name = {});
void Message(const std::string& text);
void CantOpenFileError(const std::string& fileName);

}  // namespace core
