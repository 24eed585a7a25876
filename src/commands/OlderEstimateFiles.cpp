/*
 * Matches a file's signature exactly against the two older ones and passes such a file to the
 * old-format loader, along with Argv[2], which must still hold the command's first argument.
 */
#include "commands/OlderEstimateFiles.h"

#include "commands/OldEstimateFiles.h"
#include "commands/Tokenizer.h"
#include "core/DisplayNames.h"
#include "core/Messages.h"

namespace commands {

bool IsOlderEstimateSignature(const std::string& signature) {
  return signature == kCrudSignature || signature == kVersion6Signature;
}

void LoadOlderEstimateFile(const std::string& path, const std::string& signature) {
  LoadOldEstimateFile(path, signature, Argv[2]);
}

void ReportNotAnEstimateFile(const std::string& path) {
  core::Message("The file is not a " + core::ProductNameAndVersion() + " file:\n" + path);
}

}  // namespace commands
