#pragma once
// The command lines that rebuild an estimate: the estimate's own settings,
// then every component in pre-order. Executing them in order from an empty
// start gives the estimate back. Also the result lines that follow the
// script in a file.
#include <cstdint>
#include <string>
#include <vector>

namespace core {
struct ComponentRecord;
struct EstimateRecord;
}  // namespace core

namespace commands {

// The estimate's lines (its name, model, settings, labour, phasing, filters
// and user schedule), for the current estimate.
void AppendEstimateCommands(std::vector<std::string>& lines);
// One component's lines, for a component of the current estimate; nothing
// for none.
void AppendComponentCommands(const core::ComponentRecord* component, std::vector<std::string>& lines);
// The estimate's lines, then each component's in pre-order.
std::vector<std::string> EstimateScriptLines();

// The 31 result lines (codes 1000 to 1031 without 1005) of the current
// estimate as last calculated.
std::vector<std::string> EstimateResultLines();

// A text between double quotes, whole: a line holding it is never cut.
std::string QuotedWhole(const std::string& text);

}  // namespace commands
