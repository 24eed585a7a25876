// Writing an estimate and reading it back gives the same estimate: saving
// the read estimate again gives the same file, apart from the date line and
// the two checksums over it, whichever way the file is read back (opened,
// named at start, replayed; a command file also typed and by READ).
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
#include "core/DisplayNames.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "models/Catalogue.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelFileWriter.h"
#include "support/EveryWay.h"

namespace {

using namespace estfiles_test;

class RoundTripTest : public StartedProgram {
 protected:
  // The program as it writes its files, with the version text its window
  // code gives it.
  void SetUp() override {
    StartedProgram::SetUp();
    test_support::GiveProgramVersion();
  }
  void Restart() {
    StartedProgram::Restart();
    test_support::GiveProgramVersion();
  }

  std::vector<std::string> Save(const std::string& name) {
    EXPECT_EQ(Run("save \"" + PathOf(name) + "\""), -1);
    return CrLfLines(ReadBytes(PathOf(name)));
  }

  // Reads the file back each way a user reads one and saves it again: the
  // same file each way. Last it is read in a freshly started program, later by
  // the clock, as the main window opens an estimate file (or as READ reads a
  // command file), and stays in memory.
  void ReadFresh(const std::string& name, bool estimateFile = true) {
    if (estimateFile) {
      ExpectEveryWaySavesItAgain(name);
    } else {
      ExpectEveryWayRunsTheCommands(name);
    }
    Restart();
    core::SetClock([] { return core::LocalTime{2031, 12, 24, 8, 30, 0, 0}; });
    if (estimateFile) {
      commands::ReadTextEstimateFile(PathOf(name));
    } else {
      commands::RealDoCommand("read \"" + PathOf(name) + "\"");
    }
    ASSERT_EQ(core::LastError, -1);
  }

  // The estimate file opened, named at start and replayed, each saving it
  // again.
  void ExpectEveryWaySavesItAgain(const std::string& name) {
    const std::string original = ReadBytes(PathOf(name));
    for (test_support::OpenWay way : test_support::kEveryOpenWay) {
      SCOPED_TRACE(test_support::OpenWayName(way));
      const std::string folder = Folder(name + "_" + std::to_string(static_cast<int>(way)));
      const std::string again = folder + "/again.pmt";
      std::filesystem::remove(again);
      ASSERT_EQ(test_support::OpenSaved(way, PathOf(name), {"save \"" + again + "\""}, folder), "");
      EXPECT_EQ(test_support::SavedFilesDiffer(ReadBytes(again), original), "");
    }
  }

  // The commands of a command file the program wrote, through "set auto on",
  // given each way with a SAVE before that line: the estimate file each way
  // saves is the one the program saved beside it, under the same stem, from
  // the estimate the file was written from.
  void ExpectEveryWayRunsTheCommands(const std::string& name) {
    const std::string saved = ReadBytes(std::filesystem::path(PathOf(name)).replace_extension(".pmt").string());
    std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf(name)));
    lines.erase(std::find(lines.begin(), lines.end(), "set auto on"), lines.end());
    for (test_support::Way way : test_support::kEveryWay) {
      SCOPED_TRACE(test_support::WayName(way));
      Restart();
      const std::string folder = Folder(name + "_" + std::to_string(static_cast<int>(way)));
      std::vector<std::string> given = lines;
      given.insert(given.end(), {"save \"" + folder + "/again.pmt\"", "set auto on"});
      ASSERT_EQ(test_support::GiveLines(way, given, folder), "");
      EXPECT_EQ(test_support::SavedFilesDiffer(ReadBytes(folder + "/again.pmt"), saved), "");
    }
  }

  std::string Folder(const std::string& name) {
    std::filesystem::create_directories(PathOf(name));
    return PathOf(name);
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

// ---- Every line of the file with every index it takes ------------------------
// Each line of the estimate and component tables is given by its command (a
// rating that the model leaves undefined straight into the record, as a file
// may hold one), the estimate is saved and read in a freshly started program,
// and what was read is compared with the values given, written out here: a
// line the writer leaves out fails even when a second save leaves it out too.
class EveryLineTest : public RoundTripTest {
 protected:
  // Runs the lines, saves, and reads the file back in a fresh program.
  const core::EstimateRecord& ReadBack(const std::vector<std::string>& lines) {
    EXPECT_EQ(RunAll(lines), -1);
    Save("a.pmt");
    ReadFresh("a.pmt");
    return *core::curest;
  }

  static const core::ComponentRecord* Named(const std::string& name) {
    const int count = core::ListComponentsPreOrder();
    for (int i = 1; i <= count; ++i) {
      if (core::PreOrderList[i]->name.str() == name) return core::PreOrderList[i];
    }
    ADD_FAILURE() << "no component " << name;
    return core::curest->topcomponent;
  }

  static std::string Text(const char* format, double value) {
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    return text;
  }
  static float Single(const std::string& text) { return std::stof(text); }

  static std::vector<std::string> EnabledAbbrevs(std::vector<int>& slots) {
    const models::ModelRecord& m = *core::curest->model;
    std::vector<std::string> abbrevs;
    for (int d = 0; d < core::kDriverSlots; ++d) {
      if (!m.DriverEnabled[d] || d == 9) continue;
      const auto& a = m.DriverAbbrevFixed[d];
      abbrevs.emplace_back(a.Chars.data(), std::min<size_t>(a.Length, a.Chars.size()));
      slots.push_back(d);
    }
    return abbrevs;
  }
  // RELY, RUSE and SCED have no maintenance setting (nor MODP under Ada).
  static bool HasMaintenance(int d) { return d != 7 && d != 8 && d != 9; }

  // The parameters of each distribution shape, in the order of their lines.
  static constexpr int kParameters[] = {1, 2, 3, 4, 2};
  static std::vector<double> Parameters(const core::DistributionRecord& d) {
    switch (d.shape) {
      case core::kShapePoint: return {d.pointValue};
      case core::kShapeUniform: return {d.uniformMin, d.uniformMax};
      case core::kShapeTriangular: return {d.triangularMin, d.triangularLikely, d.triangularMax};
      case core::kShapeTrapezoidal: return {d.trapezoidMin, d.trapezoidLower, d.trapezoidUpper, d.trapezoidMax};
      default: return {d.normalMean, d.normalSd};
    }
  }
};

// Estimate lines 1 to 17 of a COCOMO II estimate: labour classes and rates,
// SCED by value, the start point that admits every delay row, and the
// milestone (0 to the model's last, 6), breakage, delay and filter of every
// increment and phase row.
TEST_F(EveryLineTest, EstimateLinesOfEveryIndex) {
  std::vector<std::string> lines = {"estname \"Every Line\"", "estid E57", "estcomment \"all of it\"",
                                    "prec 1", "flex 2", "resl 4", "team 5", "pmat 0", "sced 1.2 130",
                                    "pact *", "wsstartpoint 0", "efilter -", "efilter e", "efilter 107 1 57"};
  auto delay = [](int i, int r) { return Text("%.1f", r + 1 + (i % 10) / 10.0); };
  for (int c = 0; c < 12; ++c) {
    lines.push_back("wsname " + std::to_string(c) + " \"Class " + std::string(1, char('A' + c)) + "\"");
    for (int k = 0; k < 10; ++k) {
      lines.push_back("wscost " + std::to_string(c) + " " + std::to_string(k) + " " +
                      std::to_string(1000 * c + 10 * k + 7));
    }
  }
  for (int i = 1; i <= 20; ++i) {
    const std::string inc = std::to_string(i) + " ";
    if (i >= 2) {
      lines.push_back("wsmilestone " + inc + std::to_string(100 + i % 7));
      lines.push_back("wsbreakage " + inc + std::to_string(5 * i - 9));
    }
    for (int r = 0; r <= 6; ++r) {
      lines.push_back("wsdelay " + inc + std::to_string(100 + r) + " " + delay(i, r));
      lines.push_back("efilter " + std::to_string(100 + r) + " " + inc + std::to_string(101 + 7 * (i - 1) + r));
      lines.push_back("sfilter " + std::to_string(100 + r) + " " + inc + std::to_string(300 + 7 * (i - 1) + r));
    }
  }
  const core::EstimateRecord& e = ReadBack(lines);
  EXPECT_EQ(e.name.str(), "Every Line");
  EXPECT_EQ(e.id.str(), "E57");
  EXPECT_EQ(e.comment.str(), "all of it");
  EXPECT_EQ(std::string(e.model->ShortName.data(), e.model->ShortName.size()).rfind("COCOMO_II.2000_Waterfall", 0), 0u);
  EXPECT_EQ((std::vector<int>{e.prec, e.flex, e.resl, e.team, e.pmat}), (std::vector<int>{1, 2, 4, 5, 0}));
  EXPECT_EQ(e.topcomponent->drivers->devinherit[9], 0);
  EXPECT_EQ(e.topcomponent->drivers->devrated[9], 0);
  EXPECT_EQ(e.topcomponent->drivers->devvalue[9], 1.2f);
  EXPECT_EQ(e.scedfactor, 130.0f / 100.0f);
  EXPECT_EQ(e.useamcf, 0);
  EXPECT_EQ(e.startpoint, 0);
  EXPECT_EQ(e.filterson, 0);
  EXPECT_EQ(e.modelfilters, 0);
  EXPECT_EQ(e.efilter[7][1], 57);
  EXPECT_EQ(e.modellabor, 0);
  for (int c = 1; c <= 12; ++c) {
    EXPECT_EQ(e.laborname[c].str(), "Class " + std::string(1, char('A' + c - 1))) << c;
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(e.laborrate[c][k], 1000 * (c - 1) + 10 * (k - 1) + 7) << c << " " << k;
  }
  for (int i = 1; i <= 20; ++i) {
    SCOPED_TRACE("increment " + std::to_string(i));
    if (i >= 2) {
      EXPECT_EQ(e.milestone[i], i % 7);
      EXPECT_EQ(e.breakage[i], 5 * i - 9);
    }
    for (int r = 0; r <= 6; ++r) {
      EXPECT_EQ(e.delay[r][i], Single(delay(i, r))) << "row " << r;
      EXPECT_EQ(e.efilter[r][i], 101 + 7 * (i - 1) + r) << "row " << r;
      EXPECT_EQ(e.sfilter[r][i], 300 + 7 * (i - 1) + r) << "row " << r;
    }
  }
}

// The estimate lines that depend on the model family, and the maintenance
// style, which the component lines PACT and AMCF must not turn over.
TEST_F(EveryLineTest, EstimateLinesOfEachFamily) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::function<void(const core::EstimateRecord&)> check;
  };
  const Case cases[] = {
      {"COCOMO 81, detailed, embedded, SCED rated",
       {"dbselect COCOMO_87", "calcmodel detailed", "mode embedded", "sced high", "amcf *"},
       [](const core::EstimateRecord& e) {
         EXPECT_EQ(e.calcmodel, 1);
         EXPECT_EQ(e.mode, 2);
         EXPECT_EQ(e.topcomponent->drivers->devrated[9], 1);
         EXPECT_EQ(e.topcomponent->drivers->devrating[9], 4);
         EXPECT_EQ(e.useamcf, 1);
         EXPECT_EQ(e.modellabor, 1);
       }},
      {"COCOMO 81, organic", {"dbselect COCOMO_87", "mode organic"},
       [](const core::EstimateRecord& e) { EXPECT_EQ(e.mode, 0); }},
      {"COCOMO 81, semidetached", {"dbselect COCOMO_87", "mode semidetached"},
       [](const core::EstimateRecord& e) { EXPECT_EQ(e.mode, 1); }},
      {"Ada, both worksheets",
       {"dbselect APM_88", "wsapm 0 2", "wsapm 1 3", "wsapm 2 1", "wsapm 3 4", "wsapm 4 5", "wsapm 5 0"},
       [](const core::EstimateRecord& e) {
         EXPECT_EQ(e.apmworksheet, 1);
         EXPECT_EQ(e.mnapmworksheet, 1);
         EXPECT_EQ((std::vector<int>(e.apmrating.begin(), e.apmrating.end())), (std::vector<int>{2, 3, 1, 4, 5, 0}));
       }},
      {"Ada, typed values", {"dbselect APM_88", "apm 0.125", "mnapm 0.25"},
       [](const core::EstimateRecord& e) {
         EXPECT_EQ(e.apmworksheet, 0);
         EXPECT_EQ(e.mnapmworksheet, 0);
         EXPECT_EQ(e.apm, 0.125f);
         EXPECT_EQ(e.mnapm, 0.25f);
       }},
      {"COSYSMO, months per phase",
       {"dbselect \"COSYSMO 2005 Initial Calibration\"", "wsschedule p", "wsschedule 101 1.5", "wsschedule 102 2.5",
        "wsschedule 103 3.5", "wsschedule 104 4.5", "wsschedule 105 5.5"},
       [](const core::EstimateRecord& e) {
         EXPECT_EQ(e.schedmode, 2);
         EXPECT_EQ((std::vector<float>(e.schedule.begin() + 1, e.schedule.end())),
                   (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f, 5.5f}));
       }},
      {"PACT style, the top component with its own AMCF", {"amcf 15", "pact *"},
       [](const core::EstimateRecord& e) {
         EXPECT_EQ(e.useamcf, 0);
         EXPECT_EQ(e.topcomponent->amcfinherit, 0);
         EXPECT_EQ(e.topcomponent->amcf, 15);
       }},
      {"AMCF style, the top component with its own PACT", {"pact 12", "amcf *"},
       [](const core::EstimateRecord& e) {
         EXPECT_EQ(e.useamcf, 1);
         EXPECT_EQ(e.topcomponent->pactinherit, 0);
         EXPECT_EQ(e.topcomponent->pact, 12);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    c.check(ReadBack(c.lines));
  }
}

// The component lines of a COCOMO II estimate: a tree three levels deep whose
// leaves L1..L20 take increments 1 to 20, every cost driver by typed values,
// by every rating level and as "* (=)", the reuse settings by every setting
// byte, every distribution shape, sizes, phase costs and labour mixes,
// degrees of influence and function points of every cell.
class ComponentLinesTest : public EveryLineTest {
 protected:
  void SetUp() override {
    EveryLineTest::SetUp();
    abbrevs_ = EnabledAbbrevs(slots_);
    for (int p = 0; p < core::kPhaseSlots; ++p) {
      if (core::PhaseEnabled(p)) phases_.push_back(p);
    }
  }

  // Multiples of 1/16 (which every reading of the text gives exactly) near 1,
  // so that the calculation after each line stays within its limits.
  static std::string DevValue(int d) { return Text("%.4f", 0.8125 + (d % 7) / 16.0); }
  static std::string MnValue(int d) { return Text("%.4f", 1.1875 - (d % 7) / 16.0); }
  // Labour class k's share of the mix of an odd phase p (even phases have a cost).
  static int MixPercent(int p, int k) { return k == p ? 60 : k == 12 - p ? 40 : 0; }
  static float Influence(int s, int j) { return (s + 5 * j) / 4.0f; }

  std::vector<std::string> TopLines() const {
    std::vector<std::string> lines = {"rename Top", "id T1", "comment \"top note\"", "brak 11", "amcf 13", "pact 12",
                                      "assessment 7", "swunderstand 35", "mnunderstand 45", "unfamiliar 0.3",
                                      "mnunfamiliar 0.7", "CM 21", "DM 22", "IM 23", "cpi 4", "wslang 7"};
    for (size_t k = 0; k < slots_.size(); ++k) {
      const int d = slots_[k];
      lines.push_back(abbrevs_[k] + " " + DevValue(d) + (HasMaintenance(d) ? " (" + MnValue(d) + ")" : ""));
    }
    for (int p : phases_) {
      if (p % 2 == 0) {
        lines.push_back(core::PhaseCostKeyword(p) + " " + std::to_string(5000 + p));
        continue;
      }
      std::string mix = "wsdistrib " + std::to_string(200 + p);
      for (int k = 1; k <= 12; ++k) mix.append(" ").append(std::to_string(MixPercent(p, k)));
      lines.push_back(mix);
    }
    for (int s = 0; s <= 4; ++s) {
      for (int j = 0; j <= (s < 4 ? 2 : 1); ++j) {
        lines.push_back("wsca " + std::to_string(s) + " " + std::to_string(j) + " " + Text("%.2f", Influence(s, j)));
      }
    }
    return lines;
  }

  // Lines of leaf Ln: L5..L9 a distribution of shape n - 5, L11..L18 the
  // reuse settings by setting byte n - 10.
  std::vector<std::string> LeafLines(int n) const {
    switch (n) {
      case 1: return {"wspcaf 1.15", "wsdsipfp 53"};
      case 2: return {"adsi 1234", "ndsi 567"};
      case 3: {
        std::vector<std::string> same;
        for (size_t k = 0; k < slots_.size(); ++k) {
          if (HasMaintenance(slots_[k])) same.push_back(abbrevs_[k] + " * (=)");
        }
        return same;
      }
      case 4: {
        std::vector<std::string> fp;
        for (int t = 0; t <= 4; ++t) {
          for (int c = 0; c <= 2; ++c) {
            fp.push_back("wsfp " + std::to_string(t) + " " + std::to_string(c) + " " + std::to_string(10 * t + c + 1));
          }
        }
        return fp;
      }
      default: break;
    }
    if (n >= 5 && n <= 9) {
      const int shape = n - 5;
      std::vector<std::string> dist;
      for (int q = 1; q <= kParameters[shape]; ++q) {
        dist.push_back("wsslocdist y " + std::to_string(shape) + " " + std::to_string(q) + " " +
                       std::to_string(1000 * n + 100 * q));
      }
      return dist;
    }
    return n >= 11 && n <= 18 ? SettingLines(n - 10) : std::vector<std::string>{};
  }

  // Setting 1 is "=", 2 a typed value, 3 to 8 the letters a to f, each line
  // where its word has that setting.
  static std::vector<std::string> SettingLines(int k) {
    if (k == 1) return {"mnunderstand =", "mnunfamiliar ="};
    if (k == 2) return {"assessment 5", "swunderstand 25", "mnunderstand 15", "unfamiliar 0.2", "mnunfamiliar 0.9"};
    const std::string letter(1, static_cast<char>('a' + k - 3));
    std::vector<std::string> lines;
    if (k <= 7) lines.push_back("assessment " + letter);
    if (k >= 4) lines.insert(lines.end(), {"swunderstand " + letter, "mnunderstand " + letter});
    lines.insert(lines.end(), {"unfamiliar " + letter, "mnunfamiliar " + letter});
    return lines;
  }

  // Every rating level, development and maintenance, straight into L10.
  void RateEveryLevel() {
    ASSERT_EQ(RunAll({"goto L10"}), -1);
    core::DriverSettings& rated = core::curest->curcomponent->drivers.Edit();
    for (int d : slots_) {
      rated.devinherit[d] = 0;
      rated.devrated[d] = 1;
      rated.devrating[d] = static_cast<uint8_t>(d % 7);
      if (!HasMaintenance(d)) continue;
      rated.mninherit[d] = 0;
      rated.mnsameasdev[d] = 0;
      rated.mnrated[d] = 1;
      rated.mnrating[d] = static_cast<uint8_t>((d + 3) % 7);
    }
    ASSERT_EQ(RunAll({"goto Top"}), -1);
    // As the rating commands leave it: to be calculated, and not saved.
    core::curest->needscalc = 1;
    core::curest->modified = 1;
  }

  void ExpectTopSettings(const core::ComponentRecord& top) const {
    EXPECT_EQ(top.id.str(), "T1");
    EXPECT_EQ(top.comment.str(), "top note");
    EXPECT_EQ((std::vector<int>{top.brakinherit, top.brak, top.pactinherit, top.pact, top.amcfinherit, top.amcf}),
              (std::vector<int>{0, 11, 0, 12, 0, 13}));
    EXPECT_EQ((std::vector<int>{top.aasetting, top.aa, top.susetting, top.su, top.mnsusetting, top.mnsu}),
              (std::vector<int>{2, 7, 2, 35, 2, 45}));
    EXPECT_EQ((std::vector<float>{float(top.unfmsetting), top.unfm, float(top.mnunfmsetting), top.mnunfm}),
              (std::vector<float>{2, 0.3f, 2, 0.7f}));
    EXPECT_EQ((std::vector<int>{top.adaptinherit[0], top.adaptpercent[0], top.adaptinherit[1], top.adaptpercent[1],
                                top.adaptinherit[2], top.adaptpercent[2], top.cpiinherit, top.cpi}),
              (std::vector<int>{0, 21, 0, 22, 0, 23, 0, 4}));
    EXPECT_EQ((std::vector<int>{top.langinherit, top.bylanguage, top.language}), (std::vector<int>{0, 1, 8}));
    EXPECT_EQ(top.pcafinherit, 0);
    EXPECT_EQ(top.pcaffromdi, 1);
    for (int s = 0; s <= 4; ++s) {
      for (int j = 0; j <= (s < 4 ? 2 : 1); ++j) EXPECT_EQ(top.degreeofinfluence[j][s], Influence(s, j)) << s << j;
    }
  }

  void ExpectTopDriversAndCosts(const core::ComponentRecord& top) const {
    for (int d : slots_) {
      SCOPED_TRACE("driver " + std::to_string(d));
      EXPECT_EQ((std::vector<int>{top.drivers->devinherit[d], top.drivers->devrated[d]}), (std::vector<int>{0, 0}));
      EXPECT_EQ(top.drivers->devvalue[d], Single(DevValue(d)));
      if (!HasMaintenance(d)) continue;
      EXPECT_EQ((std::vector<int>{top.drivers->mninherit[d], top.drivers->mnsameasdev[d], top.drivers->mnrated[d]}),
                (std::vector<int>{0, 0, 0}));
      EXPECT_EQ(top.drivers->mnvalue[d], Single(MnValue(d)));
    }
    EXPECT_GE(phases_.size(), 6u);
    for (int p : phases_) {
      SCOPED_TRACE("phase " + std::to_string(p));
      EXPECT_EQ(top.costinherit[p], 0);
      EXPECT_EQ(top.labormix[p], p % 2);
      if (p % 2 == 0) {
        EXPECT_EQ(top.costperpm[p], 5000 + p);
      }
      for (int k = 1; k <= 12; ++k) EXPECT_EQ(top.labormixpercent[p][k], p % 2 == 0 ? 0 : MixPercent(p, k)) << k;
    }
  }

  void ExpectDriverLeaves(const core::ComponentRecord& same, const core::ComponentRecord& rated) const {
    for (int d : slots_) {
      SCOPED_TRACE("driver " + std::to_string(d));
      EXPECT_EQ(same.drivers->devinherit[d], 1);
      EXPECT_EQ(rated.drivers->devrated[d], 1);
      EXPECT_EQ(rated.drivers->devrating[d], d % 7);
      if (!HasMaintenance(d)) continue;
      EXPECT_EQ((std::vector<int>{same.drivers->mninherit[d], same.drivers->mnsameasdev[d]}), (std::vector<int>{0, 1}));
      EXPECT_EQ(rated.drivers->mnrated[d], 1);
      EXPECT_EQ(rated.drivers->mnrating[d], (d + 3) % 7);
    }
  }

  static void ExpectSizeLeaves() {
    const core::ComponentRecord& pcaf = *Named("L1");
    EXPECT_EQ((std::vector<float>{float(pcaf.pcafinherit), float(pcaf.pcaffromdi), pcaf.pcaf}),
              (std::vector<float>{0, 0, 1.15f}));
    EXPECT_EQ((std::vector<int>{pcaf.langinherit, pcaf.bylanguage, pcaf.dsiperfp}), (std::vector<int>{0, 0, 53}));
    EXPECT_EQ((std::vector<double>{Named("L2")->adsi, Named("L2")->ndsi}), (std::vector<double>{1234, 567}));
    const core::ComponentRecord& fp = *Named("L4");
    EXPECT_EQ(fp.fpsizing, 1);
    for (int t = 0; t <= 4; ++t) {
      for (int c = 0; c <= 2; ++c) EXPECT_EQ(fp.fpcount[t][c], 10 * t + c + 1) << t << " " << c;
    }
    for (int n = 5; n <= 9; ++n) {
      const core::DistributionRecord& d = Named("L" + std::to_string(n))->slocdist;
      EXPECT_EQ(d.shape, n - 5);
      std::vector<double> expected;
      for (int q = 1; q <= kParameters[n - 5]; ++q) expected.push_back(1000 * n + 100 * q);
      EXPECT_EQ(Parameters(d), expected) << "shape " << n - 5;
    }
  }

  static void ExpectSettingLeaves() {
    for (int k = 1; k <= 8; ++k) {
      SCOPED_TRACE("setting " + std::to_string(k));
      const core::ComponentRecord& c = *Named(std::string("L").append(std::to_string(10 + k)));
      if (k >= 2 && k <= 7) {
        EXPECT_EQ(c.aasetting, k);
      }
      if (k >= 2 && k != 3) {
        EXPECT_EQ(c.susetting, k);
      }
      if (k != 3) {
        EXPECT_EQ(c.mnsusetting, k);
      }
      if (k != 1) {
        EXPECT_EQ(c.unfmsetting, k);
      }
      EXPECT_EQ(c.mnunfmsetting, k);
      if (k != 2) continue;
      EXPECT_EQ((std::vector<float>{float(c.aa), float(c.su), float(c.mnsu), c.unfm, c.mnunfm}),
                (std::vector<float>{5, 25, 15, 0.2f, 0.9f}));
    }
  }

  std::vector<int> slots_;
  std::vector<std::string> abbrevs_;
  std::vector<int> phases_;
};

TEST_F(ComponentLinesTest, EveryLineOfEveryIndex) {
  std::vector<std::string> lines = TopLines();
  lines.insert(lines.end(), {"subcomp Mid", "id M2", "comment \"middle\""});
  for (int n = 1; n <= 20; ++n) {
    lines.push_back(n <= 10 ? "goto Top" : "goto Mid");
    lines.push_back("subcomp L" + std::to_string(n));
    for (const std::string& line : LeafLines(n)) lines.push_back(line);
    lines.push_back("increment " + std::to_string(n));
  }
  ASSERT_EQ(RunAll(lines), -1);
  RateEveryLevel();
  ReadBack({});

  const core::ComponentRecord& top = *Named("Top");
  EXPECT_EQ(&top, core::curest->topcomponent);
  ExpectTopSettings(top);
  ExpectTopDriversAndCosts(top);
  const core::ComponentRecord& mid = *Named("Mid");
  EXPECT_EQ(mid.parent, &top);
  EXPECT_EQ(mid.id.str(), "M2");
  EXPECT_EQ(mid.comment.str(), "middle");
  for (int n = 1; n <= 20; ++n) {
    const core::ComponentRecord& leaf = *Named("L" + std::to_string(n));
    EXPECT_EQ(leaf.parent, n <= 10 ? &top : &mid) << n;
    EXPECT_EQ(int(leaf.increment), n);
  }
  ExpectDriverLeaves(*Named("L3"), *Named("L10"));
  ExpectSizeLeaves();
  ExpectSettingLeaves();
}

// The size-driver lines of a COSYSMO estimate: every driver, complexity and
// reuse class of the model, each cell a distribution of another shape.
TEST_F(EveryLineTest, SizeDriverLinesOfEveryCell) {
  ASSERT_EQ(RunAll({"dbselect \"COSYSMO 2005 Initial Calibration\"", "rename Top", "subcomp Sized"}), -1);
  const models::ModelRecord& m = *core::curest->model;
  const int drivers = m.ProxyCount, classes = m.ComplexityCount, reuse = m.ReuseClassCount;
  ASSERT_GT(drivers * classes * reuse, 1);
  auto shapeOf = [](int d, int c, int r) { return (d + c + r) % 5; };
  auto values = [&](int d, int c, int r) {
    std::vector<double> v;
    for (int q = 1; q <= kParameters[shapeOf(d, c, r)]; ++q) v.push_back(100 * d + 20 * c + 3 * r + q + 0.25);
    return v;
  };
  std::vector<std::string> lines;
  for (int d = 1; d <= drivers; ++d) {
    for (int c = 1; c <= classes; ++c) {
      for (int r = 1; r <= reuse; ++r) {
        const std::string cell = "wsszdist y " + std::to_string(d - 1) + " " + std::to_string(c - 1) + " " +
                                 std::to_string(r - 1) + " " + std::to_string(shapeOf(d, c, r)) + " ";
        const std::vector<double> v = values(d, c, r);
        for (size_t q = 0; q < v.size(); ++q) lines.push_back(cell + std::to_string(q + 1) + " " + Text("%.2f", v[q]));
      }
    }
  }
  ReadBack(lines);
  const core::ComponentRecord& sized = *Named("Sized");
  EXPECT_EQ(sized.sizedriversizing, 1);
  for (int d = 1; d <= drivers; ++d) {
    for (int c = 1; c <= classes; ++c) {
      for (int r = 1; r <= reuse; ++r) {
        const core::DistributionRecord& dist = sized.sizedriverdist[d][c][r];
        EXPECT_EQ(dist.shape, shapeOf(d, c, r)) << d << c << r;
        EXPECT_EQ(Parameters(dist), values(d, c, r)) << d << c << r;
      }
    }
  }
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
        [&] { return "efilter 10" + Int(0, 6) + " " + Int(1, 20) + " " + Int(50, 150); },
        [&] { return "sfilter 10" + Int(0, 6) + " " + Int(1, 20) + " " + Int(50, 150); },
        [&] { return OneOf<std::string>({"efilter e", "efilter -", "efilter 107 1 " + Int(50, 150)}); },
        [&] { return "estcomment \"" + Int(0, 99999) + " words\""; },
        [&] { return "wscost " + Int(0, 11) + " " + Int(0, 9) + " " + Int(1000, 999999); },
    };
    if (kind != 3) {
      lines.push_back([&] { return "sced " + Real(0.8, 1.6) + " " + Real(75, 160); });
      lines.push_back([&] { return "wsdelay " + Int(1, 20) + " 10" + Int(0, 6) + " " + Real(0, 9); });
      lines.push_back([&] { return "wsbreakage " + Int(2, 20) + " " + Int(0, 50); });
      lines.push_back([&] { return "wsmilestone " + Int(2, 20) + " 10" + Int(0, 8); });
      lines.push_back([&] { return "wsstartpoint " + Int(0, 3); });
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

struct RandomFamily {
  const char* name;
  const char* select;
  int kind;
};

const RandomFamily kRandomFamilies[] = {{"COCOMO81", "dbselect COCOMO_87", 0},
                                        {"Ada", "dbselect APM_88", 1},
                                        {"COCOMOII", "dbselect COCOMO_II.2000_Waterfall", 2},
                                        {"COSYSMO", "dbselect \"COSYSMO 2005 Initial Calibration\"", 3}};

// One model family at a time, so that the suite's shards share them out.
class RandomFamilyRoundTripTest : public RandomRoundTripTest, public ::testing::WithParamInterface<RandomFamily> {};

INSTANTIATE_TEST_SUITE_P(Families, RandomFamilyRoundTripTest, ::testing::ValuesIn(kRandomFamilies),
                         [](const ::testing::TestParamInfo<RandomFamily>& info) { return info.param.name; });

TEST_P(RandomFamilyRoundTripTest, SixSeeds) {
  const RandomFamily& family = GetParam();
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(std::string(family.select) + ", seed " + std::to_string(seed));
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
