// The breakage that the lines of a file keep for the components they resolve
// it for: a command file builds the chain Top -> A -> B -> Leaf, whose size
// line resolves (and keeps) the breakage of Leaf, B and A; a change of A's
// breakage or of its place follows; a last size line on Leaf then tests the
// estimate's total with what it resolves. The total the limit tests keep must
// be Leaf's size with the breakage it has now.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Scenario.h"
#include "commands/EstimateFileReader.h"
#include "core/Messages.h"
#include "core/SizeTotal.h"
#include "core/Sizes.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace {

using cmdset_test::Scenario;

class KeptBreakageTest : public Scenario {
 protected:
  // Runs the lines as a command file.
  void ReadLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    const std::string path = (folder_.Path() / "lines.cmd").string();
    test_support::WriteBytes(path, bytes);
    commands::ReadTextCommandFile(path);
  }

  test_support::TempDir folder_{"pelmar_kept_breakage_"};
};

TEST_F(KeptBreakageTest, ASizeLineAfterAChangeOfTheBreakageTestsTheNewSize) {
  const std::vector<std::string> build = {
      "rename Top", "subcomp A",      "subcomp B", "subcomp Leaf",   "dsi 1000", "goto Top",
      "subcomp Other", "brak 40", "goto Top",  "subcomp Source", "brak 70",
  };
  struct Case {
    const char* name;
    std::vector<std::string> change;
    double total;  // Leaf's developed size; the other leaves have none
  };
  const Case cases[] = {
      {"A sets its own", {"goto A", "brak 50"}, 1500},
      {"A inherits again after a size line kept its own",
       {"goto A", "brak 50", "goto Leaf", "dsi 1000", "goto A", "brak *"},
       1000},
      {"A moved under a parent with its own", {"goto Other", "move A"}, 1400},
      {"A takes another component's settings", {"goto A", "copy Source"}, 1700},
      {"a new leaf under B", {"goto B", "subcomp Leaf2", "goto A", "brak 20"}, 1200},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = {"estcreate Chain" + std::to_string(++made)};
    lines.insert(lines.end(), build.begin(), build.end());
    lines.insert(lines.end(), c.change.begin(), c.change.end());
    lines.insert(lines.end(), {"goto Leaf", "dsi 1000"});
    ReadLines(lines);
    ASSERT_EQ(core::LastError, -1);
    const std::optional<double> kept = core::KeptDevelopedSizeTotal(Est());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, c.total);
    EXPECT_EQ(core::SumDevelopedSizes(Top()), c.total) << "a roll-up after the file";
  }
}

}  // namespace
