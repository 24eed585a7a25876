// Writing an estimate and reading it back gives the same estimate: saving
// the read estimate again gives the same file, apart from the date line and
// the two checksums over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "core/Calculate.h"
#include "core/Clock.h"
#include "core/Results.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "models/Catalogue.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelFileWriter.h"

namespace {

using namespace estfiles_test;

class RoundTripTest : public StartedProgram {
 protected:
  std::vector<std::string> Save(const std::string& name) {
    EXPECT_EQ(Run("save \"" + PathOf(name) + "\""), -1);
    return CrLfLines(ReadBytes(PathOf(name)));
  }

  // Reads the file in a freshly started program, later by the clock.
  void ReadFresh(const std::string& name, bool estimateFile = true) {
    Restart();
    core::SetClock([] { return core::LocalTime{2031, 12, 24, 8, 30, 0, 0}; });
    if (estimateFile) {
      commands::ReadTextEstimateFile(PathOf(name));
    } else {
      commands::RealDoCommand("read \"" + PathOf(name) + "\"");
    }
    ASSERT_EQ(core::LastError, -1);
  }

  static void ExpectSameExceptTheDate(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      bool dated = i == 1 || a[i].rfind("913 ", 0) == 0 || a[i].rfind("914 ", 0) == 0;
      if (!dated) {
        EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
      }
    }
    EXPECT_NE(a[1], b[1]);
  }
};

TEST_F(RoundTripTest, RichCocomoEstimate) {
  ASSERT_EQ(RunAll(RichEstimateCommands()), -1);
  std::vector<std::string> first = Save("a.pmt");
  ReadFresh("a.pmt");
  ASSERT_EQ(core::curest->name.str(), "Source");
  EXPECT_EQ(core::curest->modified, 0);
  ExpectSameExceptTheDate(first, Save("b.pmt"));
}

TEST_F(RoundTripTest, CosysmoEstimateWithSizeDriversAndUserSchedule) {
  ASSERT_EQ(RunAll({"estname Sys", "dbselect \"COSYSMO 2005 Initial Calibration\"", "rename Top", "team high",
                    "subcomp Part", "wsszdist y 0 0 0 2 1 10", "wsszdist y 0 0 0 2 2 20",
                    "wsszdist y 0 0 0 2 3 40", "wssize 1 1 1 7", "goto .t", "subcomp Other",
                    "wsszdist y 2 1 0 4 1 30", "wsszdist y 2 1 0 4 2 3", "goto .t", "wsschedule t 150"}),
            -1);
  std::vector<std::string> first = Save("a.pmt");
  EXPECT_EQ(first[0].substr(0, 3), "997");
  // A schedule of 100 months or more is written wide enough to read back.
  EXPECT_NE(std::find(first.begin(), first.end(), "wsschedule t 150.0"), first.end());
  ReadFresh("a.pmt");
  ASSERT_EQ(core::curest->name.str(), "Sys");
  EXPECT_EQ(core::curest->schedule[0], 150.0f);
  ExpectSameExceptTheDate(first, Save("b.pmt"));
}

TEST_F(RoundTripTest, Cocomo81AndAdaEstimates) {
  struct Case {
    std::vector<std::string> commands;
    std::vector<std::string> lines;  // some of the lines the file must hold
  };
  const Case cases[] = {
      {{"dbselect COCOMO_87", "mode organic", "calcmodel detailed", "modp high (vh)", "rely high", "dsi 12000"},
       {"mode Organic     ", "calcmodel detailed", "MODP     high", "MODP (vh)", "RELY     high"}},
      {{"dbselect APM_88", "mode embedded", "wsapm 0 2", "wsapm 1 3", "mnapm 0.1", "acap low (hi)", "modp high",
        "dsi 12000", "subcomp Part", "dsi 300", "acap * (=)"},
       {"mode Embedded    ", "wsapm  0   2", "wsapm  1   3", "mnapm 0.10", "ACAP      low", "ACAP (hi)",
        "MODP     high", "ACAP (=)"}},
  };
  for (const Case& c : cases) {
    Restart();
    ASSERT_EQ(RunAll(c.commands), -1);
    std::vector<std::string> first = Save("a.pmt");
    for (const std::string& line : c.lines) {
      EXPECT_NE(std::find(first.begin(), first.end(), line), first.end()) << line;
    }
    ReadFresh("a.pmt");
    ExpectSameExceptTheDate(first, Save("b.pmt"));
  }
}

// A model file whose path pushes the model line past 255 characters: the
// line is written whole and names the same file when it is read.
TEST_F(RoundTripTest, LongModelPath) {
  models::ModelRecord model = *models::FindModelByName("COCOMO_II.2000_Waterfall");
  core::PadCopy("Far Away Model", model.ShortName);
  std::string path = PathOf("");
  path += std::string(250 - path.size() - 4, 'm') + ".mdl";
  ASSERT_EQ(path.size(), 250u);
  modelfiles::SetCurrentModel(&model);
  ASSERT_TRUE(modelfiles::SaveModelFile(path, true));
  modelfiles::SetCurrentModel(nullptr);
  ASSERT_EQ(RunAll({"dbload \"" + path + "\"", "dsi 1200"}), -1);
  std::vector<std::string> first = Save("a.pmt");
  ASSERT_GT(first.size(), 9u);
  EXPECT_EQ(first[9], "dbload \"" + path + "\"");
  ReadFresh("a.pmt");
  ASSERT_EQ(core::curest->name.str(), "Estimate1");
  EXPECT_EQ(core::curest->modelfilename.str().substr(0, path.size()), path);
  ExpectSameExceptTheDate(first, Save("b.pmt"));
}

// A model without the PDW start point moves an estimate's start point 2 to 3
// (and a milestone 2 to 1) after the selecting command: the delays that start
// point 3 rules out must go with it, or the saved file holds a line its reader
// refuses.
TEST_F(RoundTripTest, StartPointMovedByTheModel) {
  ASSERT_EQ(RunAll({"dbselect COCOMO_II.2000_Waterfall", "wsstartpoint 2", "wsmilestone 2 103",
                    "wsmilestone 3 102", "wsdelay 2 101 1.5", "wsdelay 2 102 2.0", "wsdelay 3 101 0.5",
                    "rename Top", "dsi 1000", "subcomp A", "dsi 500", "increment 2", "goto Top", "subcomp B",
                    "dsi 400", "increment 3", "dbselect COCOMO_II.2000_MBASE"}),
            -1);
  const core::EstimateRecord& moved = *core::curest;
  EXPECT_EQ(moved.startpoint, 3);
  EXPECT_EQ(moved.milestone[2], 3);
  EXPECT_EQ(moved.milestone[3], 1);
  EXPECT_EQ(moved.delay[1][2], 0.0f);
  EXPECT_EQ(moved.delay[2][2], 2.0f);
  EXPECT_EQ(moved.delay[1][3], 0.0f);
  std::vector<std::string> first = Save("a.pmt");
  EXPECT_NE(std::find(first.begin(), first.end(), "wsstartpoint 3"), first.end());
  ReadFresh("a.pmt");
  EXPECT_EQ(core::curest->startpoint, 3);
  EXPECT_EQ(core::curest->milestone[3], 1);
  EXPECT_EQ(core::curest->delay[2][2], 2.0f);
  ExpectSameExceptTheDate(first, Save("b.pmt"));
}

// WRITE in command-file form, then READ: the same estimate.
TEST_F(RoundTripTest, CommandFile) {
  ASSERT_EQ(RunAll(RichEstimateCommands()), -1);
  ASSERT_EQ(Run("write \"" + PathOf("a.cmd") + "\""), -1);
  std::vector<std::string> script = CrLfLines(ReadBytes(PathOf("a.cmd")));
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(script.front(), "set auto off");
  auto autoOn = std::find(script.begin(), script.end(), "set auto on");
  ASSERT_NE(autoOn, script.end());
  EXPECT_EQ(script.end() - autoOn - 1, 31);
  std::vector<std::string> saved = Save("a.pmt");
  // The same commands as the estimate file's.
  EXPECT_EQ(std::vector<std::string>(script.begin() + 1, autoOn + 1),
            std::vector<std::string>(saved.begin() + 8, saved.begin() + 8 + (autoOn - script.begin())));
  ReadFresh("a.cmd", false);
  ASSERT_EQ(core::curest->name.str(), "Source");
  ExpectSameExceptTheDate(saved, Save("b.pmt"));
}

// Random estimates (fixed seeds) of every model family: a tree of components
// and random settings, each kept when its command accepts it. SAVE, READ and
// SAVE give the same file apart from the date line and its checksums, and
// the same results to the last bit.
class RandomRoundTripTest : public RoundTripTest {
 protected:
  struct Results {
    float effort = 0;
    float duration = 0;
    bool operator==(const Results&) const = default;
  };

  static Results Calculated() {
    bool failed = false;
    core::CalculateEstimate(failed);
    EXPECT_FALSE(failed);
    float duration = 0;
    for (int p = 1; p <= 6; ++p) duration += core::PhaseDuration(p);
    return {core::PhaseRangeEffort(1, 5), duration};
  }

  // A typed real in [lo, hi] with 0 to 5 decimals.
  std::string Real(double lo, double hi) {
    std::uniform_real_distribution<double> number(lo, hi);
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", Pick(0, 5), number(random_));
    return text;
  }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  std::string Int(int lo, int hi) { return std::to_string(Pick(lo, hi)); }
  template <class T>
  const T& OneOf(const std::vector<T>& items) {
    return items[static_cast<size_t>(Pick(0, static_cast<int>(items.size()) - 1))];
  }

  // One random driver line of the current model.
  std::string DriverLine() {
    const models::ModelRecord& m = *core::curest->model;
    std::vector<std::string> abbrevs;
    for (int d = 0; d < core::kDriverSlots; ++d) {
      const auto& a = m.DriverAbbrevFixed[d];
      if (m.DriverEnabled[d]) abbrevs.emplace_back(a.Chars.data(), std::min<size_t>(a.Length, a.Chars.size()));
    }
    static const std::vector<std::string> ratings = {"very low", "low", "nominal", "high", "very high", "extra high"};
    static const std::vector<std::string> shortRatings = {"(vl)", "(lo)", "(no)", "(hi)", "(vh)", "(=)"};
    std::string line = OneOf(abbrevs) + " ";
    switch (Pick(0, 3)) {
      case 0: return line + OneOf(ratings);
      case 1: return line + Real(0.5, 2.5);
      case 2: return line + OneOf(shortRatings);
      default: return line + "(" + Real(0.5, 2.5) + ")";
    }
  }

  // One random component line for the family.
  std::string ComponentLine(bool cosysmo) {
    if (Pick(0, 2) == 0) return DriverLine();
    if (cosysmo) {
      switch (Pick(0, 2)) {
        case 0: return "wsszdist y " + Int(0, 3) + " " + Int(0, 2) + " " + Int(0, 3) + " 0 1 " + Real(1, 500);
        case 1: return "wssize " + Int(1, 4) + " " + Int(1, 3) + " 1 " + Int(1, 50);
        default: return "unfamiliar " + Real(0, 1);
      }
    }
    const std::vector<std::function<std::string()>> lines = {
        [&] { return "dsi " + Int(100, 90000); },
        [&] { return "adsi " + Int(100, 9000); },
        [&] { return OneOf<std::string>({"CM ", "DM ", "IM "}) + Int(0, 100); },
        [&] { return "brak " + Int(0, 50); },
        [&] { return "unfamiliar " + Real(0, 1); },
        [&] { return "mnunfamiliar " + Real(0, 1); },
        [&] { return "swunderstand " + Int(10, 50); },
        [&] { return "assessment " + Int(0, 8); },
        [&] { return OneOf<std::string>({"rqcost ", "pdcost ", "ddcost ", "ctcost "}) + Int(1000, 20000); },
        [&] { return "wspcaf " + Real(0.65, 1.35); },
        [&] { return "wsca " + Int(0, 3) + " " + Int(0, 2) + " " + Real(0, 5); },
        [&] { return "cpi " + Int(0, 100); },
        [&] { return "wsslocdist y 2 " + Int(1, 3) + " " + Int(100, 5000); },
    };
    return OneOf(lines)();
  }

  std::string EstimateLine(int kind) {
    std::vector<std::function<std::string()>> lines = {
        [&] { return "efilter 10" + Int(0, 6) + " 1 " + Int(50, 150); },
        [&] { return "sfilter 10" + Int(0, 6) + " 1 " + Int(50, 150); },
        [&] { return "estcomment \"" + Int(0, 99999) + " words\""; },
        [&] { return "wscost " + Int(0, 11) + " " + Int(0, 9) + " " + Int(1000, 999999); },
    };
    if (kind != 3) {
      lines.push_back([&] { return "sced " + Real(0.8, 1.6) + " " + Real(75, 160); });
      lines.push_back([&] { return "wsdelay " + Int(2, 3) + " 10" + Int(2, 5) + " " + Real(0, 9); });
      lines.push_back([&] { return "wsbreakage " + Int(2, 3) + " " + Int(0, 50); });
      lines.push_back([&] { return "calcmodel " + OneOf<std::string>({"intermediate", "detailed"}); });
    }
    if (kind <= 1) lines.push_back([&] { return "mode " + OneOf<std::string>({"organic", "semidetached", "embedded"}); });
    if (kind == 1) lines.push_back([&] { return OneOf<std::string>({"apm ", "mnapm "}) + Real(0, 0.3); });
    if (kind == 2) {
      lines.push_back([&] { return OneOf<std::string>({"prec ", "flex ", "resl ", "team ", "pmat "}) + Int(1, 6); });
    }
    if (kind == 3) lines.push_back([&] { return "wsschedule t " + Real(1, 60); });
    return OneOf(lines)();
  }

  // Runs the line; a refused line is left out of the estimate.
  void Try(const std::string& line) {
    if (Run(line) != -1) core::ClearLastErrorCode();
  }

  void BuildRandomEstimate(const std::string& select, int kind, unsigned seed) {
    random_.seed(seed);
    ASSERT_EQ(RunAll({select, "rename Top"}), -1);
    const bool cosysmo = kind == 3;
    std::vector<std::string> names = {"Top"};
    for (int c = 0; c < 5; ++c) {
      std::string parent = OneOf(names);
      std::string name = "C" + std::to_string(c);
      ASSERT_EQ(RunAll({"goto " + parent, "subcomp " + name}), -1);
      names.push_back(name);
      for (int k = 0; k < 6; ++k) Try(ComponentLine(cosysmo));
      if (!cosysmo) Try("increment " + Int(1, 3));
    }
    for (int k = 0; k < 10; ++k) Try(EstimateLine(kind));
    Try("goto Top");
  }

  std::mt19937 random_;
};

TEST_F(RandomRoundTripTest, EveryModelFamily) {
  struct Family {
    std::string select;
    int kind;
  };
  const Family families[] = {{"dbselect COCOMO_87", 0},
                             {"dbselect APM_88", 1},
                             {"dbselect COCOMO_II.2000_Waterfall", 2},
                             {"dbselect \"COSYSMO 2005 Initial Calibration\"", 3}};
  for (const Family& family : families) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(family.select + ", seed " + std::to_string(seed));
      Restart();
      for (const char* name : {"a.pmt", "b.pmt"}) std::filesystem::remove(PathOf(name));
      BuildRandomEstimate(family.select, family.kind, seed);
      Results before = Calculated();
      std::vector<std::string> first = Save("a.pmt");
      ReadFresh("a.pmt");
      EXPECT_TRUE(Calculated() == before);
      ExpectSameExceptTheDate(first, Save("b.pmt"));
    }
  }
}

// The schedule that a COSYSMO estimate is given keeps its last decimal, and
// so the duration stays what it was.
TEST_F(RoundTripTest, CosysmoScheduleKeepsItsDecimals) {
  ASSERT_EQ(RunAll({"dbselect \"COSYSMO 2005 Initial Calibration\"", "rename Top", "wssize 1 1 1 20",
                    "wsschedule t 7.25"}),
            -1);
  std::vector<std::string> first = Save("a.pmt");
  EXPECT_NE(std::find(first.begin(), first.end(), "wsschedule t 7.25"), first.end());
  ReadFresh("a.pmt");
  EXPECT_EQ(core::curest->schedule[0], 7.25f);
  ExpectSameExceptTheDate(first, Save("b.pmt"));
}

}  // namespace
