/*
 * Runs command lines for the tests and turns the resulting state into values that are easy to
 * compare. Lines go through Run, which RunAll and Build repeat, while Shape, Levels and
 * EstimateNames write the tree and the estimate list as text. LinksConsistent checks the stored
 * links and increment ranges against a fresh walk of the tree. The helpers work on the current
 * estimate, so SetUp has to come first.
 */
#include "Scenario.h"

#include <algorithm>
#include <utility>

#include "commands/CommandQueue.h"
#include "core/UiState.h"
#include "models/Catalogue.h"

namespace cmdtree_test {

std::string Code(int error) { return commands::EchoCode(error); }

void Scenario::SetUp() {
  StartedProgram::SetUp();
  core::AutomaticEstimation = false;
  core::EnsureEstimate();
  // Cleared last, so that boxes recorded while starting up don't count as the test's own.
  boxes_.Clear();
}

std::string Scenario::Run(const std::string& line) {
  const long long before = commands::LastCommands().echoed;
  const std::string code = test_support::RunLine(line);
  // The last recorded command is compared only if this line raised the echo count; otherwise it
  // would belong to an earlier line.
  if (commands::LastCommands().echoed != before) {
    EXPECT_EQ(commands::LastCommands().commands.back(), line);
  }
  return code;
}

std::vector<std::string> Scenario::RunAll(const std::vector<std::string>& lines) {
  std::vector<std::string> codes;
  for (const std::string& line : lines) codes.push_back(Run(line));
  return codes;
}

void Scenario::Build(const std::vector<std::string>& lines) {
  // A failed assertion leaves only Build, so the calling test carries on after it.
  for (const std::string& line : lines) ASSERT_EQ(Run(line), kOk) << line;
}

void Scenario::Answer(bool ok) { boxes_.Answer(ok ? platform::mrOk : platform::mrCancel); }

core::ComponentRecord* Scenario::Named(const std::string& name) const { return core::FindComponent(name); }

void Scenario::UseModel(const std::string& shortName) {
  models::ModelRecord* m = models::FindModelByName(shortName);
  ASSERT_NE(m, nullptr) << shortName;
  // The model must be set before CopyModelSettings, which is handed nothing but the estimate.
  core::curest->model = m;
  core::curest->modellabor = 1;
  core::curest->startpoint = m->DefaultStartPoint;
  core::CopyModelSettings(core::curest);
}

std::string Shape(const core::ComponentRecord* c) {
  if (c == nullptr) return "";
  std::string text = c->name.str();
  if (c->firstchild != nullptr) {
    text += "(";
    for (const core::ComponentRecord* k = c->firstchild; k != nullptr; k = k->nextsibling) {
      if (k != c->firstchild) text += ",";
      text += Shape(k);
    }
    text += ")";
  }
  return text;
}

std::string Levels(const core::ComponentRecord* top) {
  std::string text;
  // PreOrder takes a non-const pointer; the components are only read here.
  for (core::ComponentRecord* c : core::PreOrder(const_cast<core::ComponentRecord*>(top))) {
    if (!text.empty()) text += " ";
    text += c->name.str() + std::to_string(c->level);
  }
  return text;
}

namespace {
// The lowest and highest increment among the leaves of c's subtree, walked.
std::pair<int, int> WalkedIncrements(const core::ComponentRecord* c) {
  // Only leaves count: a parent's own increment is ignored, and leaves at 2, 5 and 3 give {2, 5}.
  if (c->firstchild == nullptr) return {c->increment, c->increment};
  std::pair<int, int> range = WalkedIncrements(c->firstchild);
  for (const core::ComponentRecord* k = c->firstchild->nextsibling; k != nullptr; k = k->nextsibling) {
    const auto [low, high] = WalkedIncrements(k);
    range = {std::min(range.first, low), std::max(range.second, high)};
  }
  return range;
}
}  // namespace

bool LinksConsistent(const core::ComponentRecord* c) {
  const core::ComponentRecord* previous = nullptr;
  for (const core::ComponentRecord* k = c->firstchild; k != nullptr; k = k->nextsibling) {
    if (k->parent != c || k->prevsibling != previous || !LinksConsistent(k)) return false;
    previous = k;
  }
  const auto [low, high] = WalkedIncrements(c);
  // Without children, previous is still null, so lastchild must be null too and both bounds must
  // equal the component's own increment.
  return c->lastchild == previous && core::LowestIncrementOf(c) == low && core::HighestIncrementOf(c) == high;
}

std::string EstimateNames() {
  std::string text;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    if (!text.empty()) text += " ";
    text += e->name.str();
  }
  return text;
}

}  // namespace cmdtree_test
