// The worksheet commands run as command lines: labour classes, increment
// phasing, the COSYSMO schedule, the Ada process model, function points, size
// drivers and distributions, and the labour mix.
#include <functional>
#include <string>
#include <vector>

#include "Scenario.h"
#include "commands/Tokenizer.h"
#include "commands/WorksheetCommands.h"
#include "core/Enumerations.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "models/Catalogue.h"

namespace cmdtree_test {
namespace {

using core::ComponentRecord;
using core::EstimateRecord;

// The fixture clears the needscalc and modified marks before it runs a line, so a test can tell a
// stored change from a refused one by the marks alone, besides the answered code.
class WorksheetCommands : public Scenario {
 protected:
  // Gives each case of a table a fresh program within one test. Pointers taken from Est() or
  // Current() before it belong to the old state, so the tests fetch them again afterwards.
  void Restart() {
    TearDown();
    SetUp();
  }
  // Runs a line that must be refused with the code, and checks that it left
  // the estimate unmarked.
  void ExpectRefused(const std::string& line, const std::string& code) {
    // An accepted line leaves both marks at 1, so without this reset a refusal that follows one
    // would fail here.
    Est()->needscalc = 0;
    Est()->modified = 0;
    EXPECT_EQ(Run(line), code) << line;
    EXPECT_EQ(Est()->needscalc, 0) << line;
    EXPECT_EQ(Est()->modified, 0) << line;
  }
  // The code parameter serves lines that store their value and still report something: "wssize 7 4
  // 5 99999" answers 86 and yet sets both marks.
  void ExpectAccepted(const std::string& line, const std::string& code = kOk) {
    Est()->needscalc = 0;
    Est()->modified = 0;
    EXPECT_EQ(Run(line), code) << line;
    EXPECT_EQ(Est()->needscalc, 1) << line;
    EXPECT_EQ(Est()->modified, 1) << line;
  }
  // The catalogue keeps a name as a character array, so it is read by its size and its trailing
  // blanks are cut to compare with the estimate's own string. k counts from 1.
  std::string ModelLaborName(int k) const {
    const auto& name = Est()->model->LaborClassNames[static_cast<size_t>(k)];
    return core::TrimTrailing(std::string_view(name.data(), name.size()));
  }
};

TEST_F(WorksheetCommands, ArgumentCounts) {
  const std::pair<std::string, std::string> cases[] = {
      {"wscost 1 2", Code(53)},          {"wscost 1 2 3 4", Code(12)},
      {"wscstph 1", Code(53)},           {"wscstph 1 2 3", Code(12)},
      {"wsstartpoint 1 2", Code(12)},    {"wsmilestone 2", Code(53)},
      {"wsmilestone 2 3 4", Code(12)},   {"wsbreakage 2", Code(53)},
      {"wsbreakage 2 3 4", Code(12)},    {"wsdelay 2 1", Code(53)},
      {"wsdelay 2 1 1 1", Code(12)},     {"apm 0.1 0.2", Code(12)},
      {"mnapm 0.1 0.2", Code(12)},       {"wsapm 1", Code(53)},
      {"wsapm 1 2 3", Code(12)},         {"wspcaf 1 2", Code(12)},
      {"wsca 1 1", Code(53)},            {"wsca 1 1 1 1", Code(12)},
      {"wsdsipfp 1 2", Code(12)},        {"wslanguage 1 2", Code(12)},
      {"wsfp 1 1", Code(53)},            {"wsfp 1 1 1 1", Code(12)},
      {"wsproxy 1 1", Code(53)},         {"wsproxy 1 1 1 1", Code(12)},
      {"wssize 1 1 1", Code(53)},        {"wssize 1 1 1 1 1", Code(12)},
      {"wsszdist y 0 0 0 0 1", Code(53)}, {"wsszdist y 0 0 0 0 1 5 6", Code(12)},
      {"wsszdist", Code(53)},            {"wsslocdist y 0 1", Code(53)},
      {"wsslocdist y 0 1 5 6", Code(12)}, {"wsslocdist", Code(53)},
      {"wsdistrib 0 100 0 0 0 0 0 0 0 0 0", Code(53)},
  };
  for (const auto& [line, code] : cases) ExpectRefused(line, code);
}

// A handler reached with more words than the line can carry still counts them.
TEST_F(WorksheetCommands, LaborMixWithThirteenPercentagesIsTooMany) {
  Est()->needscalc = 0;
  // The count takes in the command word: 1 + 1 phase + 13 percentages = 15. The handler is called
  // directly, and the loop stops at kMaxArguments because Argv need not have a place for the last
  // word.
  commands::Argc = 15;
  for (int i = 2; i <= commands::kMaxArguments; ++i) commands::Argv[static_cast<size_t>(i)] = std::string("0");
  core::ClearLastErrorCode();
  commands::WsDistribCommand();
  EXPECT_EQ(core::LastError, 12);
  EXPECT_EQ(Est()->needscalc, 0);
}

// While modellabor is 1 the estimate uses the model's labour classes. The first change copies
// names and rates into the estimate, sets modellabor to 0 and then applies the change, so the
// other eleven names must equal the model's.
TEST_F(WorksheetCommands, LaborClassesAreTakenOverBeforeTheFirstChange) {
  EstimateRecord* e = Est();
  ASSERT_EQ(e->modellabor, 1);
  // A stale rate proves that the take-over overwrites the table: the comparison of rates below
  // would fail at class 5 if only the names were copied.
  e->laborrate[5][1] = 1;  // left over from an earlier take-over
  // Classes count from 0 on the command line and from 1 in the table, so 3 lands in slot 4. Unlike
  // most worksheet commands, wsname lets a surplus word pass.
  ExpectAccepted("wsname 3 \"Senior staff\" ignored");
  EXPECT_EQ(e->modellabor, 0);
  EXPECT_EQ(e->laborname[4].str(), "Senior staff");
  for (int k = 1; k <= 12; ++k) {
    if (k != 4) { EXPECT_EQ(e->laborname[static_cast<size_t>(k)].str(), ModelLaborName(k)) << k; }
    EXPECT_EQ(e->laborrate[static_cast<size_t>(k)], e->model->LaborRates[static_cast<size_t>(k)]) << k;
  }
  ExpectAccepted("wsname 3");
  EXPECT_EQ(e->laborname[4].str(), "");
  // The name is cut to 17 characters, ending in the middle of "than".
  ExpectAccepted("wsname 11 \"A name of more than seventeen\"");
  EXPECT_EQ(e->laborname[12].str(), "A name of more th");
  ExpectAccepted("wsname *");
  EXPECT_EQ(e->modellabor, 1);
  EXPECT_EQ(e->laborname[4].str(), "");  // the estimate's own table stays
  ExpectRefused("wsname 12 X", Code(54));
  ExpectRefused("wsname * X", Code(54));
  ExpectRefused("wsname -1", Code(54));
}

// wscost takes class, column and monthly rate, wscstph takes class and hourly rate. The hourly
// form multiplies by the model's HoursPerPM and stores in column 1: 50 * 152 = 7600.
TEST_F(WorksheetCommands, LaborRates) {
  EstimateRecord* e = Est();
  ASSERT_EQ(e->model->HoursPerPM, 152);
  ExpectAccepted("wscstph 0 50");
  EXPECT_EQ(e->laborrate[1][1], 7600);
  EXPECT_EQ(e->modellabor, 0);
  ExpectAccepted("wscost 11 9 999999");
  EXPECT_EQ(e->laborrate[12][10], 999999);
  ExpectAccepted("wscost 0 0 0");
  EXPECT_EQ(e->laborrate[1][1], 0);
  // These lie just outside the limits: classes 0 to 11, columns 0 to 9, monthly rates 0 to 999999
  // and whole hourly rates below 1000.
  for (const char* line : {"wscost 12 0 1", "wscost 0 10 1", "wscost 0 0 -1", "wscost 0 0 1000000", "wscost x 0 1",
                           "wscstph 12 1", "wscstph 0 1000", "wscstph 0 -1", "wscstph 0 1.5"}) {
    ExpectRefused(line, Code(54));
  }
  EXPECT_EQ(e->laborrate[1][1], 0);
}

// A new start point lifts milestones that lie before it and leaves later ones alone: with start
// point 2, milestone 0 becomes 2 and milestone 3 stays.
TEST_F(WorksheetCommands, StartPointRaisesMilestonesAndClearsRuledOutDelays) {
  struct Case {
    int startpoint;
    std::vector<float> delaysAfter;  // rows 0, 1, 2 of increment 3
  };
  // A start point leaves room for a negative delay in one row: row 0 for start point 0, row 1 for
  // 1 and 2, row 2 for 3. The negative delays of the other two rows are set to 0.
  const Case cases[] = {
      {0, {-1.0f, 0.0f, 0.0f}},
      {1, {0.0f, -2.0f, 0.0f}},
      {2, {0.0f, -2.0f, 0.0f}},
      {3, {0.0f, 0.0f, -3.0f}},
  };
  for (const Case& c : cases) {
    Restart();
    EstimateRecord* e = Est();
    e->milestone[3] = 0;
    e->milestone[4] = 3;
    e->delay[0][3] = -1.0f;
    e->delay[1][3] = -2.0f;
    e->delay[2][3] = -3.0f;
    e->delay[0][1] = -1.5f;  // increment 1 is not touched
    ExpectAccepted("wsstartpoint " + std::to_string(c.startpoint));
    EXPECT_EQ(e->startpoint, c.startpoint);
    EXPECT_EQ(e->milestone[3], c.startpoint);
    EXPECT_EQ(e->milestone[4], c.startpoint > 3 ? c.startpoint : 3);
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(e->delay[static_cast<size_t>(row)][3], c.delaysAfter[static_cast<size_t>(row)])
          << c.startpoint << " row " << row;
    }
    EXPECT_EQ(e->delay[0][1], -1.5f);
  }
  ExpectRefused("wsstartpoint 4", Code(54));
  ExpectRefused("wsstartpoint -1", Code(54));
}

TEST_F(WorksheetCommands, MilestonesAndBreakage) {
  UseModel("REVIC_9.2");  // milestones up to 8
  EstimateRecord* e = Est();
  e->startpoint = 0;
  // A plain code is stored as given up to 6, while 7 stands for milestone 8. The 100 forms store
  // the rest after taking off 100, so 107 is milestone 7, which no plain code reaches.
  const std::pair<std::string, int> stored[] = {
      {"wsmilestone 3 107", 7}, {"wsmilestone 3 7", 8}, {"wsmilestone 20 100", 0},
      {"wsmilestone 2 6", 6},   {"wsmilestone 4 108", 8},
  };
  for (const auto& [line, milestone] : stored) {
    ExpectAccepted(line);
    // "wsmilestone " is 12 characters long, so the rest starts with the increment, and stoi stops
    // at the blank after it.
    const int i = std::stoi(line.substr(12));
    EXPECT_EQ(e->milestone[static_cast<size_t>(i)], milestone) << line;
  }
  for (const char* line : {"wsmilestone 3 50", "wsmilestone 3 8", "wsmilestone 3 109", "wsmilestone 1 3",
                           "wsmilestone 21 3", "wsmilestone 3 -1"}) {
    ExpectRefused(line, Code(54));
  }
  e->startpoint = 3;
  ExpectRefused("wsmilestone 5 2", Code(54));  // below the start point
  ExpectAccepted("wsmilestone 5 3");
  ExpectAccepted("wsmilestone 5 102");          // the 100 forms are not held to it
  EXPECT_EQ(e->milestone[5], 2);

  // Breakage takes increments 2 to 20 and percentages 0 to 99; the first increment has none to
  // set.
  ExpectAccepted("wsbreakage 2 99");
  EXPECT_EQ(e->breakage[2], 99);
  ExpectAccepted("wsbreakage 20 0");
  for (const char* line : {"wsbreakage 1 5", "wsbreakage 21 5", "wsbreakage 2 100", "wsbreakage 2 -1"}) {
    ExpectRefused(line, Code(54));
  }
  EXPECT_EQ(e->breakage[2], 99);
}

// For a refused line the row is not read, and -1 stands where the code names no row; the test then
// checks that the whole delay table is still zero.
struct DelayCase {
  int startpoint;
  std::string arguments;  // increment, row code, months
  std::string code;
  int row;  // row stored when accepted
};

// The sign rules apply to the phase row a code names, so the 100 forms that
// the phasing picture and the estimate file send behave as the plain codes.
TEST_F(WorksheetCommands, DelaysFollowTheRowsTheStartPointAdmits) {
  // Plain code 5 means row 6, and 105 and 106 mean rows 5 and 6. After increment 1, rows before
  // the one the start point admits are refused even for positive months: with start point 1, "2
  // 100 1" fails but "1 100 1" passes. A negative delay needs the admitted row itself. The bounds
  // are a little wider than one decimal: -9.901 and 99.901 pass, -9.91 and 99.91 do not.
  const DelayCase cases[] = {
      {0, "1 100 2.5", kOk, 0},      {0, "1 0 -1", kOk, 0},         {0, "1 101 -1", Code(54), 1},
      {0, "1 1 -1", Code(54), 1},    {0, "2 101 -1.0", Code(54), 1}, {0, "2 100 -1", kOk, 0},
      {0, "2 5 3", kOk, 6},          {0, "2 105 3", kOk, 5},         {0, "2 106 -1", Code(54), 6},
      {0, "2 6 1", Code(54), -1},    {0, "2 107 1", Code(54), -1},   {0, "2 99 1", Code(54), -1},
      {0, "21 0 1", Code(54), -1},   {0, "0 0 1", Code(54), -1},     {0, "2 0 -9.901", kOk, 0},
      {0, "2 0 -9.91", Code(54), 0}, {0, "2 0 99.901", kOk, 0},      {0, "2 0 99.91", Code(54), 0},
      {0, "2 0 x", Code(54), 0},     {1, "2 1 -1.0", kOk, 1},        {1, "2 101 -1.0", kOk, 1},
      {1, "2 100 1", Code(54), 0},   {1, "2 0 1", Code(54), 0},      {1, "2 102 -1", Code(54), 2},
      {1, "2 102 1", kOk, 2},        {1, "1 101 -1", Code(54), 1},   {1, "1 100 1", kOk, 0},
      {2, "3 101 -0.5", kOk, 1},     {2, "3 104 -0.5", Code(54), 4}, {3, "2 101 1", Code(54), 1},
      {3, "2 1 1", Code(54), 1},     {3, "2 100 1", Code(54), 0},    {3, "2 102 -1", kOk, 2},
      {3, "2 2 -1", kOk, 2},         {3, "2 103 -1", Code(54), 3},   {3, "2 5 -1", Code(54), 6},
      {3, "2 105 2", kOk, 5},
  };
  for (const DelayCase& c : cases) {
    Restart();
    EstimateRecord* e = Est();
    // Setting the field directly keeps the adjustments of wsstartpoint out of the case, so only
    // the rules of wsdelay are at work.
    e->startpoint = static_cast<uint8_t>(c.startpoint);
    const std::string line = "wsdelay " + c.arguments;
    const int increment = std::stoi(c.arguments);
    if (c.code == kOk) {
      const float months = std::stof(c.arguments.substr(c.arguments.rfind(' ') + 1));
      ExpectAccepted(line);
      EXPECT_FLOAT_EQ(e->delay[static_cast<size_t>(c.row)][static_cast<size_t>(increment)], months) << line;
    } else {
      ExpectRefused(line, c.code);
      // Looking at every cell also catches a refused value that was written to a row or increment
      // other than the one named.
      for (const auto& row : e->delay) {
        for (float d : row) EXPECT_EQ(d, 0.0f) << line;
      }
    }
  }
}

// Under the starting model the command does nothing and reports nothing, even with a wrong number
// of words. Argument errors appear only after the switch to COSYSMO.
TEST_F(WorksheetCommands, UserScheduleOnlyForCosysmo) {
  EstimateRecord* e = Est();
  for (const char* line : {"wsschedule t 5", "wsschedule", "wsschedule x y z"}) {
    Est()->needscalc = 0;
    EXPECT_EQ(Run(line), kOk) << line;
    EXPECT_EQ(e->needscalc, 0) << line;
    EXPECT_EQ(e->schedmode, 0) << line;
  }
  UseModel("COSYSMO 2.0");
  // Refills rows 1 to 5 of increment 1 before a form is tried, so that a form that clears the
  // delays can be told from one that keeps them.
  auto withDelays = [&] {
    for (int row = 1; row <= 5; ++row) e->delay[static_cast<size_t>(row)][1] = 1.0f;
  };
  withDelays();
  // The modes are 0 for e, 1 for t and 2 for p. Only p keeps the phase delays; going to t or e
  // sets them to zero.
  ExpectAccepted("wsschedule p");
  EXPECT_EQ(e->schedmode, 2);
  EXPECT_EQ(e->delay[3][1], 1.0f);
  ExpectAccepted("wsschedule t");
  EXPECT_EQ(e->schedmode, 1);
  EXPECT_EQ(e->delay[3][1], 0.0f);
  withDelays();
  ExpectAccepted("wsschedule e");
  EXPECT_EQ(e->schedmode, 0);
  EXPECT_EQ(e->delay[5][1], 0.0f);
  withDelays();
  ExpectAccepted("wsschedule t 12.5");
  EXPECT_EQ(e->schedmode, 1);
  EXPECT_EQ(e->schedule[0], 12.5f);
  EXPECT_EQ(e->delay[1][1], 0.0f);
  // Codes 101 to 105 store the months of one phase, here 103 in schedule[3], and switch to mode 2
  // as p does. The total given with t goes to schedule[0].
  ExpectAccepted("wsschedule 103 4");
  EXPECT_EQ(e->schedmode, 2);
  EXPECT_EQ(e->schedule[3], 4.0f);
  ExpectAccepted("wsschedule 105 999.9");
  // Months of a saved estimate may have been written as asterisks: they are
  // passed over without an error.
  for (const char* line : {"wsschedule 106 4", "wsschedule 100 4", "wsschedule t 1000", "wsschedule t -1",
                           "wsschedule t ****", "wsschedule e 5"}) {
    // Refused here means that no mark is set although the answer is kOk, so these lines must be
    // told from accepted ones by the marks.
    ExpectRefused(line, kOk);
  }
  for (const char* line : {"wsschedule x", "wsschedule T", "wsschedule e 1 2"}) ExpectRefused(line, Code(54));
  ExpectRefused("wsschedule", Code(53));
  // The refused t lines carried other months and would have set mode 1, so the old total and mode
  // 2 show that they were dropped as a whole.
  EXPECT_EQ(e->schedule[0], 12.5f);
  EXPECT_EQ(e->schedmode, 2);
}

TEST_F(WorksheetCommands, AdaProcessModel) {
  EstimateRecord* e = Est();
  ExpectRefused("apm 0.2", Code(56));    // COCOMO II
  // The range is judged before the model: 0.31 gives 55 even where a valid value gives 56.
  ExpectRefused("apm 0.31", Code(55));
  UseModel("APM_88");
  // Both worksheet flags start at 1 so that it shows how a directly entered value switches off its
  // own flag.
  e->apmworksheet = 1;
  e->mnapmworksheet = 1;
  ExpectAccepted("apm 0.3");
  EXPECT_FLOAT_EQ(e->apm, 0.3f);
  EXPECT_EQ(e->apmworksheet, 0);
  ExpectAccepted("mnapm 0");
  EXPECT_EQ(e->mnapm, 0.0f);
  EXPECT_EQ(e->mnapmworksheet, 0);
  for (const char* line : {"apm 0.31", "apm -0.1", "apm x", "mnapm 0.5"}) ExpectRefused(line, Code(55));
  EXPECT_FLOAT_EQ(e->apm, 0.3f);
  // wsapm stores one rating and makes the worksheet the source again. Question 2 feeds apm and
  // question 5 feeds mnapm, so each sets a different flag. Questions and ratings both run from 0
  // to 5.
  ExpectAccepted("wsapm 2 4");
  EXPECT_EQ(e->apmworksheet, 1);
  EXPECT_EQ(e->apmrating[2], 4);
  ExpectAccepted("wsapm 5 0");
  EXPECT_EQ(e->mnapmworksheet, 1);
  EXPECT_EQ(e->apmrating[5], 0);
  for (const char* line : {"wsapm 6 1", "wsapm 1 6", "wsapm -1 1"}) ExpectRefused(line, Code(54));
}

// The adjustment factor is entered, inherited or computed from the ratings, and each command drops
// the other sources. wspcaf puts the ratings back to 2.5, while wsca sets pcaffromdi and zeroes
// pcaf.
TEST_F(WorksheetCommands, FunctionPointAdjustment) {
  ComponentRecord* c = Current();
  c->degreeofinfluence[0][0] = 4.0f;
  c->degreeofinfluence[2][4] = 1.0f;
  ExpectAccepted("wspcaf 1.2");
  EXPECT_FLOAT_EQ(c->pcaf, 1.2f);
  EXPECT_EQ(c->pcafinherit, 0);
  EXPECT_EQ(c->degreeofinfluence[0][0], 2.5f);
  EXPECT_EQ(c->degreeofinfluence[2][4], 1.0f);  // the unused cell stays
  ExpectRefused("wspcaf 10", Code(57));
  ExpectRefused("wspcaf -1", Code(57));
  EXPECT_FLOAT_EQ(c->pcaf, 1.2f);
  // The first number, 0 to 4, is the second index of the table, and the second number, 0 to 2, is
  // the first index.
  ExpectAccepted("wsca 4 2 1.0");
  EXPECT_EQ(c->degreeofinfluence[2][4], 1.0f);
  ExpectAccepted("wsca 0 0 5");
  EXPECT_EQ(c->degreeofinfluence[0][0], 5.0f);
  EXPECT_EQ(c->pcaffromdi, 1);
  EXPECT_EQ(c->pcaf, 0.0f);
  ExpectRefused("wsca 5 0 1", Code(54));
  ExpectRefused("wsca 0 3 1", Code(54));
  ExpectRefused("wsca 0 0 5.5", Code(59));
  ExpectRefused("wsca 0 0 -1", Code(59));
  // Both checks run, so the column error 54 is raised first and the range error 59 replaces it as
  // the answer.
  ExpectRefused("wsca 0 3 6", Code(59));  // shown after error 54
  ExpectRefused("wsca 0 0 x", Code(54));
  EXPECT_EQ(c->degreeofinfluence[0][0], 5.0f);
  ExpectAccepted("wspcaf *");
  EXPECT_EQ(c->pcafinherit, 1);
  EXPECT_EQ(c->pcaffromdi, 0);
  EXPECT_EQ(c->pcaf, 0.0f);
  EXPECT_EQ(c->degreeofinfluence[0][0], 2.5f);

  ExpectAccepted("wsdsipfp 55");
  EXPECT_EQ(c->dsiperfp, 55);
  EXPECT_EQ(c->langinherit, 0);
  ExpectRefused("wsdsipfp 1000", Code(58));
  EXPECT_EQ(c->dsiperfp, 55);
  // A language and a directly entered ratio exclude each other: choosing language 11 stores 12,
  // counted from 1, and clears the 55. The star form drops both and inherits again.
  ExpectAccepted("wslanguage 11");
  EXPECT_EQ(c->language, 12);
  EXPECT_EQ(c->bylanguage, 1);
  EXPECT_EQ(c->dsiperfp, 0);
  ExpectRefused("wslanguage 12", Code(54));
  ExpectAccepted("wsdsipfp *");
  EXPECT_EQ(c->langinherit, 1);
  EXPECT_EQ(c->bylanguage, 0);
}

// The commands that size a component from counts replace its other sizes;
// given to a component with subcomponents they first ask to delete them.
TEST_F(WorksheetCommands, CountsReplaceOtherSizes) {
  // Leaf has no subcomponents, so the size commands below run without a question.
  Build({"subcomponent Leaf"});
  ComponentRecord* c = Current();
  c->dsi = 900;
  c->adapted = 1;
  c->adsi = 5;
  c->slocdist.pointValue = 900;
  ExpectAccepted("wsfp 4 2 999");
  EXPECT_EQ(c->fpcount[4][2], 999);
  EXPECT_EQ(c->fpsizing, 1);
  EXPECT_EQ(c->dsi + c->adapted + c->adsi + c->slocdist.pointValue, 0);
  for (const char* line : {"wsfp 5 0 1", "wsfp 0 3 1", "wsfp 0 0 1000"}) ExpectRefused(line, Code(54));

  // Each index is one higher in the table than on the line. The count is also written as the point
  // value of its distribution, and the function points entered before are cleared.
  ExpectAccepted("wssize 0 0 0 5");
  EXPECT_EQ(c->sizedrivercount[1][1][1], 5);
  EXPECT_EQ(c->sizedriverdist[1][1][1].pointValue, 5);
  EXPECT_EQ(c->sizedriversizing, 1);
  EXPECT_EQ(c->fpsizing, 0);
  EXPECT_EQ(c->fpcount[4][2], 0);
  ExpectAccepted("wssize 7 4 5 99999", Code(86));  // a driver without weight: stored all the same
  EXPECT_EQ(c->sizedrivercount[8][5][6], 99999);
  ExpectAccepted("wssize 7 4 5 0");
  for (const char* line : {"wssize 8 0 0 1", "wssize 0 5 0 1", "wssize 0 0 6 1", "wssize 0 0 0 100000",
                           "wssize 0 0 0 1.5", "wssize 0 0 0 -1"}) {
    ExpectRefused(line, Code(54));
  }
  // A proxy line has no third index; the count goes into the first place of that dimension, so "1
  // 0" is cell [2][1][1].
  ExpectAccepted("wsproxy 1 0 5");  // no weight warning for a proxy
  EXPECT_EQ(c->sizedrivercount[2][1][1], 5);
}

TEST_F(WorksheetCommands, CountsOnAParentAskToDeleteItsSubcomponents) {
  const struct {
    std::string line;
    std::function<bool(const ComponentRecord*)> stored;
  } cases[] = {
      {"wsfp 1 1 10", [](const ComponentRecord* c) { return c->fpcount[1][1] == 10; }},
      {"wssize 0 1 0 10", [](const ComponentRecord* c) { return c->sizedrivercount[1][2][1] == 10; }},
      {"wsproxy 0 1 10", [](const ComponentRecord* c) { return c->sizedrivercount[1][2][1] == 10; }},
      {"wsszdist y 0 1 0 0 1 10", [](const ComponentRecord* c) { return c->sizedrivercount[1][2][1] == 10; }},
      {"wsslocdist y 0 1 10", [](const ComponentRecord* c) { return c->dsi == 10; }},
  };
  // Both answers are tried on a fresh tree. With no, the tree, the size and the mark stay as they
  // were, yet the line still answers kOk; with yes, A and A1 go and the size is stored.
  for (const auto& c : cases) {
    for (bool ok : {false, true}) {
      Restart();
      Build({"rename T", "subcomponent A", "subcomponent A1", "goto T"});
      // Cleared after Build so that a mark seen later comes from the line under test.
      Est()->needscalc = 0;
      Answer(ok);
      EXPECT_EQ(Run(c.line), kOk) << c.line;
      ASSERT_FALSE(BoxTexts().empty()) << c.line;
      EXPECT_EQ(BoxTexts()[0], "Component has subcomponents -- OK to delete?");
      EXPECT_EQ(Shape(Top()), ok ? "T" : "T(A(A1))") << c.line;
      EXPECT_EQ(c.stored(Top()), ok) << c.line;
      EXPECT_EQ(Est()->needscalc, ok ? 1 : 0) << c.line;
      // The name look-up must follow the deletion too: A1 answers code 8 once it is gone.
      EXPECT_EQ(Run("goto A1"), ok ? Code(8) : kOk) << c.line;
    }
  }
}

TEST_F(WorksheetCommands, DistributionsOfSizeDriverCounts) {
  ComponentRecord* c = Current();
  core::DistributionRecord& cell = c->sizedriverdist[1][1][1];
  // The cell holds values of several shapes at once, to show which of them a change of shape
  // keeps.
  cell.pointValue = 5;
  cell.triangularMin = 30;
  cell.triangularMax = 150;
  cell.trapezoidMin = 1;
  cell.normalSd = 2;
  // The last three numbers are shape, parameter and value: triangular, likely, 120. The triangular
  // minimum and maximum stay, the values of other shapes become 0, and the count becomes the mean
  // of the new shape.
  ExpectAccepted("wsszdist y 0 0 0 2 2 120");
  EXPECT_EQ(cell.shape, core::kShapeTriangular);
  EXPECT_EQ(cell.triangularLikely, 120);
  EXPECT_EQ(cell.triangularMin, 30);
  EXPECT_EQ(cell.triangularMax, 150);
  EXPECT_EQ(cell.pointValue + cell.trapezoidMin + cell.normalSd, 0);
  EXPECT_EQ(c->sizedrivercount[1][1][1], 100);  // (30 + 120 + 150) / 3
  EXPECT_EQ(c->sizedriversizing, 1);
  ExpectAccepted("wsszdist y 0 0 0 3 0 7");  // parameter 0: only the shape changes
  EXPECT_EQ(cell.shape, core::kShapeTrapezoidal);
  EXPECT_EQ(cell.triangularLikely, 0);
  ExpectAccepted("wsszdist y 0 0 0 4 1 60");
  EXPECT_EQ(cell.normalMean, 60);
  EXPECT_EQ(c->sizedrivercount[1][1][1], 60);
  // The parameter must exist for its shape: triangular has three and a point only one. Shapes end
  // at 4, and values are whole numbers below 100000 under this model.
  for (const char* line : {"wsszdist y 0 0 0 2 4 1", "wsszdist y 0 0 0 0 2 1", "wsszdist y 0 0 0 5 1 1",
                           "wsszdist y 8 0 0 0 1 1", "wsszdist y 0 0 0 0 1 100000", "wsszdist y 0 0 0 0 1 2.5"}) {
    ExpectRefused(line, Code(54));
  }
}

TEST_F(WorksheetCommands, DistributionOfTheSourceLines) {
  ComponentRecord* c = Current();
  c->sizedriversizing = 1;
  c->sizedrivercount[1][1][1] = 8;
  c->fpsizing = 1;
  ExpectAccepted("wsslocdist y 0 1 500");
  EXPECT_EQ(c->slocdist.shape, core::kShapePoint);
  EXPECT_EQ(c->slocdist.pointValue, 500);
  EXPECT_EQ(c->dsi, 500);
  EXPECT_EQ(c->sizedriversizing + c->fpsizing, 0);
  EXPECT_EQ(c->sizedrivercount[1][1][1], 0);
  // The upper and lower ends of a uniform shape arrive as separate lines, and dsi follows the
  // mean: (1 + 99999999) / 2 = 50000000.
  ExpectAccepted("wsslocdist y 1 2 99999999");
  ExpectAccepted("wsslocdist y 1 1 1");
  EXPECT_EQ(c->slocdist.pointValue, 0);
  EXPECT_EQ(c->dsi, 50000000);
  for (const char* line : {"wsslocdist y 1 2 100000000", "wsslocdist y 1 3 1", "wsslocdist y 4 3 1",
                           "wsslocdist y 0 1 x"}) {
    ExpectRefused(line, Code(54));
  }
}

// The "n" form of the distribution commands stores the size and sets no
// flag: an estimate saved before is not asked about when it is deleted.
TEST_F(WorksheetCommands, TheNoRefreshFormOfADistributionSetsNoFlags) {
  const struct {
    std::string line;
    std::function<bool(const ComponentRecord*)> stored;
  } cases[] = {
      {"wsslocdist n 0 1 500", [](const ComponentRecord* c) { return c->dsi == 500; }},
      {"wsslocdist n 2 2 600", [](const ComponentRecord* c) { return c->slocdist.triangularLikely == 600; }},
      {"wsszdist n 0 0 0 0 1 5", [](const ComponentRecord* c) { return c->sizedrivercount[1][1][1] == 5; }},
      {"wsszdist n 1 0 0 1 2 70", [](const ComponentRecord* c) { return c->sizedriverdist[2][1][1].uniformMax == 70; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Restart();
    Est()->needscalc = 0;
    Est()->modified = 0;  // as just saved
    EXPECT_EQ(Run(c.line), kOk);
    EXPECT_TRUE(c.stored(Current()));
    EXPECT_EQ(Est()->needscalc, 0);
    EXPECT_EQ(Est()->modified, 0);
    // Boxes shown earlier are removed, so the empty list below speaks for estdelete alone; a
    // modified mark of 1 would be the reason for it to ask.
    ClearBoxes();
    EXPECT_EQ(Run("estdelete " + Est()->name.str()), kOk);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  }
}

// The model decides whether a count may have a fraction: 2.5 is stored here, while under the
// starting model 1.5 is refused with 54.
TEST_F(WorksheetCommands, SizesOfCosysmoEstimatesMayBeFractions) {
  UseModel("COSYSMO 2.0");
  ExpectAccepted("wssize 0 0 0 2.5");
  EXPECT_EQ(Current()->sizedrivercount[1][1][1], 2.5);
}

TEST_F(WorksheetCommands, LaborMixOfAPhase) {
  const std::string twelve = " 50 50 0 0 0 0 0 0 0 0 0 0";
  // Three ways of naming a phase are accepted. Plain codes 0 to 4 are the phase itself and 5 means
  // 7; 105 and 106 mean 6 and 7; the 200 forms give the phase directly, 200 to 207.
  const std::pair<std::string, int> phases[] = {
      {"203", 3}, {"0", 0}, {"5", 7}, {"4", 4}, {"105", 6}, {"106", 7}, {"200", 0}, {"207", 7},
  };
  for (const auto& [code, phase] : phases) {
    Restart();
    ComponentRecord* c = Current();
    // A cost entered for the phase must give way to the mix, so it starts at a value other than 0.
    c->costperpm[static_cast<size_t>(phase)] = 5000;
    ExpectAccepted("wsdistrib " + code + twelve);
    const size_t p = static_cast<size_t>(phase);
    EXPECT_EQ(c->labormixpercent[p][1], 50) << code;
    EXPECT_EQ(c->labormixpercent[p][2], 50) << code;
    EXPECT_EQ(c->labormixpercent[p][3], 0) << code;
    EXPECT_EQ(c->labormix[p], 1) << code;
    EXPECT_EQ(c->costinherit[p], 0) << code;
    EXPECT_EQ(c->costperpm[p], 0) << code;
  }
  // The percentages must add up to 100 or be all zero. Below, 60 + 50 is refused for its sum, and
  // 150 - 50 is refused although it makes 100, because no share may be negative.
  ExpectAccepted("wsdistrib 1 0 0 0 0 0 0 0 0 0 0 0 0");
  for (const char* line : {"wsdistrib 203 60 50 0 0 0 0 0 0 0 0 0 0", "wsdistrib 6 50 50 0 0 0 0 0 0 0 0 0 0",
                           "wsdistrib 107 50 50 0 0 0 0 0 0 0 0 0 0", "wsdistrib 208 50 50 0 0 0 0 0 0 0 0 0 0",
                           "wsdistrib 203 150 -50 0 0 0 0 0 0 0 0 0 0", "wsdistrib 203 x 100 0 0 0 0 0 0 0 0 0 0"}) {
    ExpectRefused(line, Code(54));
  }
}

}  // namespace
}  // namespace cmdtree_test
