#pragma once
// The older estimate files that LOAD recognises by their first 12
// characters: ".PELMAR crud" and ".PELMAR 6.00" binary files.
#include <string>

namespace commands {

inline constexpr const char* kCrudSignature = ".PELMAR crud";
inline constexpr const char* kVersion6Signature = ".PELMAR 6.00";

bool IsOlderEstimateSignature(const std::string& signature);

// Loads an older binary estimate file (LOAD's argument names it).
void LoadOlderEstimateFile(const std::string& path, const std::string& signature);

// The message LOAD shows for a file it cannot read.
void ReportNotAnEstimateFile(const std::string& path);

}  // namespace commands
