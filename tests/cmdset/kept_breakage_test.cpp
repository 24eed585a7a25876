// The breakage that the lines of a file, or lines typed one at a time, keep
// for the components they resolve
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
#include "commands/CommandQueue.h"
#include "core/InheritedSettings.h"
#include "core/Messages.h"
#include "core/Params.h"
#include "core/SizeTotal.h"
#include "core/Sizes.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace {

using cmdset_test::Scenario;

class KeptBreakageTest : public Scenario {
 protected:
  // Runs the lines as a command file, or typed one at a time as the command
  // window and pelmar_replay run them.
  void ReadLines(const std::vector<std::string>& lines) {
    if (typed_) {
      for (const std::string& line : lines) {
        commands::RealDoCommand(line);
        if (core::LastError != -1) return;
      }
      return;
    }
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    const std::string path = (folder_.Path() / "lines.cmd").string();
    test_support::WriteBytes(path, bytes);
    commands::ReadTextCommandFile(path);
  }

  bool typed_ = false;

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
    for (bool typed : {false, true}) {
      typed_ = typed;
      SCOPED_TRACE(std::string(c.name) + (typed ? ", typed" : ", read from a file"));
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
}

// Lines typed one at a time keep what they resolve as the lines of a file
// do: a deep leaf's next look-up stops at its parent's kept breakage instead
// of walking up to the top (which made a chain built line by line cost the
// square of its depth). What a command changes it tells, so the kept value
// is right; a change written past the commands is not seen until they are
// told, which shows that the value was kept.
TEST_F(KeptBreakageTest, LinesTypedOneAtATimeKeepTheBreakageTheyResolve) {
  typed_ = true;
  ReadLines({"estcreate Typed", "rename Top", "brak 30", "subcomp A", "subcomp B", "subcomp Leaf", "dsi 1000"});
  ASSERT_EQ(core::LastError, -1);
  core::ComponentRecord* leaf = core::FindComponent("Leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(core::ComponentBrak(Est(), leaf), 30);
  Top()->brak = 60;  // past the commands: nothing is told
  EXPECT_EQ(core::ComponentBrak(Est(), leaf), 30) << "the breakage was walked up for, not kept";
  core::BreakageSettingChanged(Top());
  EXPECT_EQ(core::ComponentBrak(Est(), leaf), 60);
  ReadLines({"goto Top", "brak 10"});
  EXPECT_EQ(core::ComponentBrak(Est(), leaf), 10);
}

}  // namespace
