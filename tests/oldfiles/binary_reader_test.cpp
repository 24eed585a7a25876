// Reading the older binary estimate files: the tree and fields of a valid
// file, the conversions of the version-6 format, and every way a file is
// refused, which must leave the estimates in memory as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "BinaryFixtures.h"
#include "Program.h"
#include "commands/OldEstimateFiles.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "models/Catalogue.h"

namespace {

using namespace oldfiles_test;

// The name the file read is given in the messages.
const std::string kFileName = "/estimates/old one.est";

// Both readers run inside one started program with scripted message boxes, and the files are built
// in memory. Read picks the reader by format; ExpectRefused and ExpectFormatError wrap it for
// files that must be turned away, the second building on the first.
class BinaryReaderTest : public StartedProgram {
 protected:
  static bool Read(Kind kind, const std::string& bytes) {
    std::istringstream in(bytes);
    // Clearing the code just before the call makes sure that what LastErrorCode gives afterwards
    // belongs to this read. The tests expect -1 when the read set none.
    core::ClearLastErrorCode();
    return kind == Kind::Crud ? commands::ReadBinaryEstimate(in, kFileName)
                              : commands::LoadVersion6Estimate(in, kFileName);
  }
  // An estimate "Crudest" with a top component and two children.
  static std::vector<Record> SmallTree(Kind kind) {
    // The order counts: the estimate record leads, and a parent stands before the children that
    // name it, because the reader refuses a parent it has not met yet. "Top" is at level 1 and its
    // children at level 2, one below it as the reader demands.
    return {EstimateRecord(kind, "Crudest"), ComponentRecord(kind, "+", "Top", 1),
            ComponentRecord(kind, "Top", "Alpha", 2), ComponentRecord(kind, "Top", "Beta", 2)};
  }
  // Reads the file expecting it to be refused with the error; the estimates
  // in memory must stay as they were.
  void ExpectRefused(Kind kind, const std::string& bytes, int error, const std::string& what) {
    // The snapshot holds addresses and names in list order and the current pointer, so an estimate
    // added, dropped, swapped or made current by a refused read shows up. A change to an
    // estimate's other fields would not.
    const EstimateListState before = CurrentEstimateList();
    EXPECT_FALSE(Read(kind, bytes)) << what;
    EXPECT_EQ(core::LastErrorCode(), error) << what;
    EXPECT_EQ(CurrentEstimateList(), before) << what;
  }
  // The same for a format error, told in one box that names the file and why.
  void ExpectFormatError(Kind kind, const std::string& bytes, const std::string& why, const std::string& what) {
    // Boxes from earlier steps are dropped first, because the comparison below takes the whole
    // list of texts: one box with exactly this text, and no second one.
    boxes_.Clear();
    ExpectRefused(kind, bytes, 32, what);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{" Format error in file.  " + why + ":\r" + kFileName}) << what;
  }
};

// A test that loops over both formats does so within one started program, so what the first pass
// leaves in the estimate list is still there in the second. That is why several loops delete their
// estimate at the end of a pass.
const Kind kKinds[] = {Kind::Crud, Kind::Version6};

TEST_F(BinaryReaderTest, AFileWithAnEstimateATopAndTwoChildrenLoads) {
  for (Kind kind : kKinds) {
    // ASSERT ends the test when the read fails, since the lines below follow curest and would look
    // at no estimate or at the wrong one.
    ASSERT_TRUE(Read(kind, FileBytes(kind, SmallTree(kind))));
    EXPECT_EQ(core::LastErrorCode(), -1);
    core::EstimateRecord* e = core::curest;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name.str(), "Crudest");
    EXPECT_EQ(e->next, nullptr) << "appended at the end of the list";
    EXPECT_EQ(e->id.str(), "    ");
    // A plain load leaves modified at 0, which is also what lets a later file of the same name
    // replace this estimate without a question.
    EXPECT_EQ(e->modified, 0);
    EXPECT_EQ(e->needscalc, 1);
    ASSERT_NE(e->model, nullptr);
    // The file names the model ":cocomo_II.2000_Waterfall", the fixture's default. The match
    // ignores case, and the short name has no colon.
    EXPECT_EQ(Trimmed(e->model->ShortName), "COCOMO_II.2000_Waterfall");
    ASSERT_NE(e->topcomponent, nullptr);
    EXPECT_EQ(e->curcomponent, e->topcomponent);
    EXPECT_EQ(e->topcomponent->name.str(), "Top");
    EXPECT_EQ(e->topcomponent->level, 1);
    EXPECT_EQ(ChildNames(e->topcomponent), (std::vector<std::string>{"Alpha", "Beta"}));
    // Beta is reached through the first child's nextsibling; the checks then follow its links the
    // other way, up to the parent and back to Alpha.
    const core::ComponentRecord* beta = e->topcomponent->firstchild->nextsibling;
    EXPECT_EQ(beta->parent, e->topcomponent);
    EXPECT_EQ(beta->prevsibling, e->topcomponent->firstchild);
    EXPECT_EQ(beta->level, 2);
    // If "Crudest" stayed loaded, the second pass would test the replacement of an estimate of the
    // same name instead of a plain load.
    core::DeleteEstimate(e);
  }
}

TEST_F(BinaryReaderTest, GrandchildrenHangUnderTheParentTheyName) {
  for (Kind kind : kKinds) {
    std::vector<Record> records = SmallTree(kind);
    records.push_back(ComponentRecord(kind, "alpha  ", "Alpha One", 3));  // names compare without case
    records.push_back(ComponentRecord(kind, "Beta", "Beta One", 3));
    // Alpha's second child comes after Beta's child, so brothers and sisters need not be
    // neighbours in the file; the order among them is still the order of reading.
    records.push_back(ComponentRecord(kind, "Alpha", "Alpha Two", 3));
    ASSERT_TRUE(Read(kind, FileBytes(kind, records)));
    const core::ComponentRecord* top = core::curest->topcomponent;
    EXPECT_EQ(ChildNames(top->firstchild), (std::vector<std::string>{"Alpha One", "Alpha Two"}));
    EXPECT_EQ(ChildNames(top->firstchild->nextsibling), (std::vector<std::string>{"Beta One"}));
    core::DeleteEstimate(core::curest);
  }
}

// The reader links each component as it comes and reports it to the name
// look-up, which must then answer as a fresh walk does: the first component
// in pre-order for a name that two carry, even when the earlier one in
// pre-order was read later.
TEST_F(BinaryReaderTest, NameLookUpsDuringAndAfterTheReadFindTheFirstInPreOrder) {
  for (Kind kind : kKinds) {
    std::vector<Record> records = SmallTree(kind);
    records.push_back(ComponentRecord(kind, "Beta", "Twin", 3));
    records.push_back(ComponentRecord(kind, "Alpha", "Twin", 3));  // before Beta's in pre-order
    // Two components are named "Twin" when this record arrives. Beta's was read first, but Alpha's
    // comes first in pre-order, so Leaf must hang under Alpha's. A look-up that remembered the
    // first one read would put it in the wrong branch.
    records.push_back(ComponentRecord(kind, "twin", "Leaf", 4));
    records.push_back(ComponentRecord(kind, "Top", "Gamma", 2));
    // A third Twin, last both in the file and in pre-order, must not take the name over from
    // Alpha's.
    records.push_back(ComponentRecord(kind, "Gamma", "Twin", 3));
    ASSERT_TRUE(Read(kind, FileBytes(kind, records)));
    core::ComponentRecord* top = core::curest->topcomponent;
    core::ComponentRecord* alphaTwin = top->firstchild->firstchild;
    ASSERT_NE(alphaTwin, nullptr);
    EXPECT_EQ(ChildNames(alphaTwin), (std::vector<std::string>{"Leaf"}));
    for (const char* name : {"Top", "Alpha", "Beta", "Gamma", "Leaf", "Twin"}) {
      core::ComponentRecord* first = nullptr;
      // The expected answer is found without FindComponent, by walking the tree anew. Pre-order
      // here is Top, Alpha, Twin, Leaf, Beta, Twin, Gamma, Twin, so the first match for "Twin" is
      // the third component.
      for (core::ComponentRecord* c : core::PreOrder(top)) {
        if (first == nullptr && core::SameName(c->name.view(), name)) first = c;
      }
      EXPECT_EQ(core::FindComponent(name), first) << name;
    }
    EXPECT_EQ(core::FindComponent("Twin"), alphaTwin);
    // The small tree brings three components and the five added records make eight; the estimate
    // record does not count.
    EXPECT_EQ(core::CountComponents(), 8);
    core::DeleteEstimate(core::curest);
  }
}

TEST_F(BinaryReaderTest, AFileOfOnlyTheEstimateGivesAnEstimateWithoutComponents) {
  for (Kind kind : kKinds) {
    ASSERT_TRUE(Read(kind, FileBytes(kind, {EstimateRecord(kind, "Bare")})));
    EXPECT_EQ(core::curest->name.str(), "Bare");
    EXPECT_EQ(core::curest->topcomponent, nullptr);
    // A null topcomponent is a valid state after a read. Code that needs a component calls
    // EnsureEstimate first, which here adds one named "Component1".
    core::EnsureEstimate();
    ASSERT_NE(core::curest->topcomponent, nullptr);
    EXPECT_EQ(core::curest->topcomponent->name.str(), "Component1");
    core::DeleteEstimate(core::curest);
  }
}

// ---- Fields ---------------------------------------------------------------

struct FieldCase {
  std::string what;
  std::function<void(std::vector<Record>&)> set;  // records: estimate, top, child
  // The result is a single bool, so a failure names the case by its text but not which of the
  // compared fields was wrong.
  std::function<bool(const core::EstimateRecord&)> check;
};

// Follows two pointers without checking them, so it may be used just for estimates whose top
// component has a child, as in the files built for these cases.
const core::ComponentRecord& Child(const core::EstimateRecord& e) { return *e.topcomponent->firstchild; }

// Offsets are written as base plus index times size, so that the position in the array can be read
// off. Many arrays count from 1 in memory and from 0 in the file: the labour name of class 2 is at
// 1061 + 17, and the rate of class 3, column 2 is number 2 * 10 + 1 = 21 of the table, at 1268 +
// 84 = 1352. Phases count from 0 in both.
std::vector<FieldCase> CrudFieldCases() {
  return {
      {"mode and calculation model", [](auto& r) { r[0].U8(1029, 2).U8(1030, 1); },
       [](const auto& e) { return e.mode == 2 && e.calcmodel == 1; }},
      {"scale factors", [](auto& r) { r[0].U8(1032, 0).U8(1036, 7); },
       [](const auto& e) { return e.prec == 0 && e.pmat == 7 && e.team == 3; }},
      {"APM worksheet", [](auto& r) { r[0].U8(1037, 1).U8(1042, 2).F32(1044, 0.25f).F32(1052, 0.1f); },
       [](const auto& e) { return e.apmworksheet == 1 && e.apmrating[4] == 2 && e.apm == 0.25f && e.mnapm == 0.1f; }},
      {"schedule factor", [](auto& r) { r[0].F32(1056, 1.3f); }, [](const auto& e) { return e.scedfactor == 1.3f; }},
      {"labour class 2 name, class 3 column 2 rate",
       [](auto& r) { r[0].U8(1049, 0).Text(1061 + 17, 17, "Analyst").I32(1268 + (2 * 10 + 1) * 4, 7600); },
       [](const auto& e) { return e.modellabor == 0 && e.laborname[2] == "Analyst" && e.laborrate[3][2] == 7600; }},
      {"start point, breakage, milestone", [](auto& r) { r[0].U8(1748, 2).U8(1750, 15).U8(1786, 7); },
       [](const auto& e) { return e.startpoint == 2 && e.breakage[3] == 15 && e.milestone[20] == 7; }},
      {"delay of row 6, increment 20", [](auto& r) { r[0].F32(1788 + (6 * 20 + 19) * 4, 2.5f); },
       [](const auto& e) { return e.delay[6][20] == 2.5f; }},
      {"filters",
       [](auto& r) { r[0].U8(2348, 0).U8(2349, 0).I16(2350 + 7 * 20 * 2, 80).I16(2670 + (2 * 20 + 2) * 2, 0); },
       [](const auto& e) {
         // Effort filter [7][1] is word 7 * 20 + 0 = 140, at 2350 + 280 = 2630, and schedule
         // filter [2][3] is word 42, at 2670 + 84 = 2754. The effort filter of that same cell must
         // keep its 100, which shows that the two tables are not mixed up.
         return e.filterson == 0 && e.modelfilters == 0 && e.efilter[7][1] == 80 && e.sfilter[2][3] == 0 &&
                e.efilter[2][3] == 100;
       }},
      {"user schedule", [](auto& r) { r[0].U8(2990, 2).F32(2992 + 5 * 4, 12.5f); },
       [](const auto& e) { return e.schedmode == 2 && e.schedule[5] == 12.5f; }},
      {"estimate id and comment", [](auto& r) { r[0].Text(515, 4, "E1").Text(519, 255, "an old one"); },
       [](const auto& e) { return e.id == "E1" && e.comment == "an old one"; }},
      {"component texts and increment", [](auto& r) { r[2].Text(519, 4, "A1").Text(528, 255, "first").I16(526, 3); },
       [](const auto& e) { return Child(e).id == "A1" && Child(e).comment == "first" && Child(e).increment == 3; }},
      {"ACAP very high, CPLX typed 1.25",
       [](auto& r) { r[2].U8(783 + 0, 0).U8(839 + 0, 1).U8(895 + 0, 5).U8(783 + 2, 0).F32(952 + 2 * 4, 1.25f); },
       [](const auto& e) {
         // Slot 0 is given a rating, slot 2 a typed multiplier: there devrated stays 0 and the
         // value stands at 952 + 2 * 4 = 960. Slot 1 must still inherit, so a write that spills
         // over to the neighbour is noticed.
         const auto& s = *Child(e).drivers;
         return s.devinherit[0] == 0 && s.devrated[0] == 1 && s.devrating[0] == 5 && s.devinherit[2] == 0 &&
                s.devrated[2] == 0 && s.devvalue[2] == 1.25f && s.devinherit[1] == 1;
       }},
      {"maintenance of driver 55 follows development", [](auto& r) { r[2].U8(1176 + 55, 0).U8(1232 + 55, 1); },
       [](const auto& e) { return Child(e).drivers->mninherit[55] == 0 && Child(e).drivers->mnsameasdev[55] == 1; }},
      {"breakage and reuse settings",
       [](auto& r) { r[2].U8(1624, 0).I16(1626, 20).U8(1628, 4).U8(1640, 2).F32(1644, 0.4f).U8(1636, 0x85); },
       [](const auto& e) {
         // The kind 0x85 must come back whole, with its high bit. The range check looks at the low
         // part alone, as the 0x8A case in the range test shows, where the message speaks of kind
         // 10.
         const auto& c = Child(e);
         return c.brakinherit == 0 && c.brak == 20 && c.aasetting == 4 && c.unfmsetting == 2 && c.unfm == 0.4f &&
                c.mnsusetting == 0x85;
       }},
      {"maintenance traffic, adaptation, CPI",
       [](auto& r) { r[2].U8(1660, 0).I16(1662, 15).U8(1665, 0).I16(1670, 30).U8(1674, 0).U8(1675, 3); },
       [](const auto& e) {
         // The inherit flags take one byte each from 1664 and the percentages two bytes each from
         // 1668, so the entries with index 1 are at 1665 and 1670.
         const auto& c = Child(e);
         return c.amcfinherit == 0 && c.amcf == 15 && c.adaptinherit[1] == 0 && c.adaptpercent[1] == 30 &&
                c.cpiinherit == 0 && c.cpi == 3;
       }},
      {"function points",
       [](auto& r) { r[2].F32(1684 + 7 * 4, 4.0f).U8(1748, 7).U8(1749, 1).I16(1750 + (4 * 3 + 2) * 2, 12); },
       [](const auto& e) {
         // Influence 7, counted from 0, lands in row 1, column 2, as a row holds five: 1 * 5 + 2 =
         // 7. The function-point table has three complexities to a type, so type 4, complexity 2
         // is word 4 * 3 + 2 = 14, at 1750 + 28 = 1778.
         const auto& c = Child(e);
         return c.degreeofinfluence[1][2] == 4.0f && c.language == 7 && c.fpsizing == 1 && c.fpcount[4][2] == 12;
       }},
      {"sizes and the SLOC point", [](auto& r) { r[2].U8(1780, 1).F64(1784, 2000).F64(1792, 500).F64(1800, 1234); },
       [](const auto& e) {
         // The older format keeps these sizes as doubles. DSI is used twice: as the plain size and
         // as the value of the SLOC distribution, which becomes a point.
         const auto& c = Child(e);
         return c.adapted == 1 && c.adsi == 2000 && c.ndsi == 500 && c.dsi == 1234 &&
                c.slocdist.shape == core::kShapePoint && c.slocdist.pointValue == 1234;
       }},
      {"size driver count and distribution",
       [](auto& r) {
         // Count 239 is the last of 8 * 5 * 6 = 240. It starts at 1920 + 1912 = 3832 and ends at
         // 3840, where the distributions begin. In memory the three indexes count from 1, hence
         // [8][5][6].
         r[2].U8(1912, 1).F64(1920 + 239 * 8, 42);
         // A distribution takes 104 bytes: the shape in the first, then twelve doubles from byte 8
         // on. The second one starts at 3944, and its doubles 3, 4 and 5, at 3976, 3984 and 3992,
         // are the triangular minimum, likely value and maximum.
         r[2].U8(3840 + 104, 2)
             .F64(3840 + 104 + 8 + 3 * 8, 10)
             .F64(3840 + 104 + 8 + 4 * 8, 20)
             .F64(3840 + 104 + 8 + 5 * 8, 60);
       },
       [](const auto& e) {
         const auto& c = Child(e);
         const core::DistributionRecord& d = c.sizedriverdist[1][1][2];
         return c.sizedriversizing == 1 && c.sizedrivercount[8][5][6] == 42 && d.shape == core::kShapeTriangular &&
                d.triangularMin == 10 && d.triangularLikely == 20 && d.triangularMax == 60;
       }},
      {"phase cost and labour mix",
       [](auto& r) { r[2].U8(28800 + 5, 0).I32(28808 + 5 * 4, 12000).U8(28840 + 3, 1).U8(28848 + 11 * 8 + 3, 100); },
       [](const auto& e) {
         // The file holds the percentages class by class with eight phases each, so class 12,
         // phase 3 is byte 11 * 8 + 3 = 91, at 28939. Memory turns this round to [phase][class];
         // the zero expected for class 11 catches an index that is one too low.
         const auto& c = Child(e);
         return c.costinherit[5] == 0 && c.costperpm[5] == 12000 && c.labormix[3] == 1 &&
                c.labormixpercent[3][12] == 100 && c.labormixpercent[3][11] == 0;
       }},
  };
}

TEST_F(BinaryReaderTest, OlderFormatFieldsLandWhereTheByteTableSays) {
  for (const FieldCase& c : CrudFieldCases()) {
    // Each case starts from fresh records, so bytes set by an earlier case cannot make a later one
    // pass.
    std::vector<Record> records = {EstimateRecord(Kind::Crud, "Fields"), ComponentRecord(Kind::Crud, "+", "Top", 1),
                                   ComponentRecord(Kind::Crud, "Top", "Alpha", 2)};
    // The fields are set before FileBytes takes the sum; done afterwards, a change within bytes
    // 258 to 2273 would make the checksum wrong and the file would be refused.
    c.set(records);
    ASSERT_TRUE(Read(Kind::Crud, FileBytes(Kind::Crud, records))) << c.what;
    // A failed check does not end the loop, so the estimate is still deleted and the remaining
    // cases run.
    EXPECT_TRUE(c.check(*core::curest)) << c.what;
    core::DeleteEstimate(core::curest);
  }
}

// Version 6 stores seven phases, six delay rows, 44 driver slots and no filters. Its reader
// therefore has to move, translate and fill in values, and this file sets the bytes whose place or
// meaning changes on the way.
TEST_F(BinaryReaderTest, Version6ConvertsMilestonesDelaysCostsAndFilters) {
  std::vector<Record> records = {EstimateRecord(Kind::Version6, "Six"), ComponentRecord(Kind::Version6, "+", "Top", 1)};
  // Milestones of increments 2..6: 0, 6, 7, 8, 200.
  records[0].U8(1768, 0).U8(1772, 6).U8(1773, 7).U8(1774, 8).U8(1775, 200);
  // Delay rows 0..5 of the file; row 5 is the transition phase.
  records[0].F32(1788 + (4 * 20 + 0) * 4, 1.5f).F32(1788 + (5 * 20 + 1) * 4, 3.0f);
  // The two results follow the delay table directly: six rows of twenty floats from 1788 on end at
  // 1788 + 480 = 2268.
  records[0].F32(2268, 120.5f).F32(2272, 7.25f);
  // Costs of the stored phases 0..4, 6, 7: TX (stored 5) typed, MN (stored 6) by labour mix.
  records[1].U8(1612 + 5, 0).I32(1620 + 5 * 4, 9000).U8(1648 + 6, 1).U8(1655 + 0 * 7 + 6, 60).U8(1655 + 1 * 7 + 6, 40);
  // Sizes are 32-bit integers here, not doubles as in the older format, so they lie four bytes
  // apart.
  records[1].I32(1600, 300).I32(1604, 200).I32(1608, 4321).U8(1596, 1);
  ASSERT_TRUE(Read(Kind::Version6, FileBytes(Kind::Version6, records)));
  const core::EstimateRecord& e = *core::curest;
  // Increment n has its milestone at byte 1766 + n, so the bytes at 1768 and 1772 to 1775 belong
  // to increments 2 and 6 to 9.
  EXPECT_EQ(e.milestone[2], 0);
  EXPECT_EQ(e.milestone[6], 6);
  EXPECT_EQ(e.milestone[7], 8) << "7 is the later milestone 8";
  EXPECT_EQ(e.milestone[8], 0) << "8 was no version-6 milestone";
  // The stored 200 turns into 0 and the file still loads, whereas the older format's reader
  // refuses a milestone above 8. Increment 10 after it was not touched and keeps the fixture's 5.
  EXPECT_EQ(e.milestone[9], 0);
  EXPECT_EQ(e.milestone[10], 5);
  EXPECT_EQ(e.delay[4][1], 1.5f);
  EXPECT_EQ(e.delay[6][2], 3.0f) << "the file's row 5 is the transition row";
  // Row 5 in memory has no counterpart in the file; the 3.0 stored in the file's row 5 must have
  // moved to row 6 and not been copied to both.
  EXPECT_EQ(e.delay[5][2], 0.0f);
  EXPECT_EQ(e.nominalpdtop5, 120.5f);
  EXPECT_EQ(e.nosced, 7.25f);
  // A version-6 record is 2276 bytes long and ends before the place where the older format has its
  // filters, 2348. The values must come from the reader: both switches on and filters of 100.
  EXPECT_EQ(e.filterson, 1);
  EXPECT_EQ(e.modelfilters, 1);
  EXPECT_EQ(e.efilter[7][20], 100);
  EXPECT_EQ(e.sfilter[0][1], 100);
  const core::ComponentRecord& top = *e.topcomponent;
  // Phase 5 is left out of the file, so stored position 5 is phase 6 and stored position 6 is
  // phase 7. The cost of 9000 comes from 1620 + 5 * 4 = 1640. The percentages of phase 7 are at
  // 1655 + 6 = 1661 for class 1 and, one row of seven further, at 1668 for class 2.
  EXPECT_EQ(top.costinherit[6], 0);
  EXPECT_EQ(top.costperpm[6], 9000);
  EXPECT_EQ(top.labormix[7], 1);
  EXPECT_EQ(top.labormixpercent[7][1], 60);
  EXPECT_EQ(top.labormixpercent[7][2], 40);
  EXPECT_EQ(top.costinherit[5], 1) << "P5 inherits its cost";
  EXPECT_EQ(top.labormix[5], 0);
  EXPECT_EQ(top.labormixpercent[5][1], 0);
  EXPECT_EQ(top.adsi, 300);
  EXPECT_EQ(top.ndsi, 200);
  EXPECT_EQ(top.dsi, 4321);
  EXPECT_EQ(top.slocdist.pointValue, 4321);
  EXPECT_EQ(top.adapted, 1);
  // Slots 44..55 did not exist: they keep a new component's settings.
  EXPECT_EQ(top.drivers->devinherit[50], 1);
  // This 3 cannot come from the file: a reader that went on to slot 50 would take byte 867 + 50 =
  // 917, which already belongs to the multipliers and is 0 here.
  EXPECT_EQ(top.drivers->devrating[50], 3);
  EXPECT_EQ(top.drivers->mninherit[44], 1);
}

TEST_F(BinaryReaderTest, Version6ComponentFieldsUseTheirOwnOffsets) {
  std::vector<Record> records = {EstimateRecord(Kind::Version6, "Six"), ComponentRecord(Kind::Version6, "+", "Top", 1)};
  records[1].U8(779 + 43, 0).U8(823 + 43, 1).U8(867 + 43, 1);  // the last version-6 driver, rated very low
  records[1].U8(1452, 5).F32(1456, 0.6f).U8(1460, 6).I16(1462, 30).U8(1464, 1);
  // The language fields are the inherit flag at 1560, the 16-bit dsiperfp at 1562 and the language
  // at 1564. The 12 used here is the highest language the reader accepts.
  records[1].U8(1472, 0).I16(1474, 12).U8(1562 - 2, 0).I16(1562, 55).U8(1564, 12);
  ASSERT_TRUE(Read(Kind::Version6, FileBytes(Kind::Version6, records)));
  const core::ComponentRecord& top = *core::curest->topcomponent;
  EXPECT_EQ(top.drivers->devinherit[43], 0);
  EXPECT_EQ(top.drivers->devrated[43], 1);
  EXPECT_EQ(top.drivers->devrating[43], 1);
  EXPECT_EQ(top.unfmsetting, 5);
  EXPECT_EQ(top.unfm, 0.6f);
  EXPECT_EQ(top.mnsusetting, 6);
  EXPECT_EQ(top.mnsu, 30);
  EXPECT_EQ(top.mnunfmsetting, 1);
  EXPECT_EQ(top.pactinherit, 0);
  EXPECT_EQ(top.pact, 12);
  EXPECT_EQ(top.langinherit, 0);
  EXPECT_EQ(top.dsiperfp, 55);
  EXPECT_EQ(top.language, 12);
}

// ---- Refused files ---------------------------------------------------------

TEST_F(BinaryReaderTest, BrokenFilesEndInTheirNumberedErrors) {
  struct BrokenCase {
    std::string what;
    // Takes the format because record size and offsets depend on it, so one entry of the table
    // serves both readers.
    std::function<std::string(Kind)> file;
    int error;
    std::string why;  // of a format error, after "Format error in file.  "
  };
  // The codes follow how far the read came: 25 when the file ends before the first record is
  // complete, 26 when the sum does not match, and 32 for a fault in the contents or an end that
  // comes too early after the first record.
  const std::vector<BrokenCase> cases = {
      {"wrong sum", [](Kind k) { return FileBytes(k, SmallTree(k), 1); }, 26, ""},
      {"child before its parent",
       [](Kind k) {
         // The messages count component records from 1 and leave out the estimate record, so Top
         // is 1 and Early is 2. "Late" does come, as record 3, but a component is linked when it
         // is read and the reader does not wait for a parent.
         return FileBytes(k, {EstimateRecord(k, "E"), ComponentRecord(k, "+", "Top", 1),
                              ComponentRecord(k, "Late", "Early", 3), ComponentRecord(k, "Top", "Late", 2)});
       },
       32, "Component record 2 names the parent \"Late\", which no component before it is"},
      {"no end record", [](Kind k) { return RecordsWithoutEnd(SmallTree(k)); }, 32,
       "The file ends before its end record"},
      {"a second top component",
       [](Kind k) {
         return FileBytes(
             k, {EstimateRecord(k, "E"), ComponentRecord(k, "+", "Top", 1), ComponentRecord(k, "+", "Other", 1)});
       },
       32, "Component record 2 is a second top component"},
      {"a child before any top component",
       [](Kind k) {
         return FileBytes(k, {EstimateRecord(k, "E"), ComponentRecord(k, "Top", "Child", 2)});
       },
       32, "Component record 1 comes before the top component"},
      {"a parent that never comes",
       [](Kind k) {
         return FileBytes(
             k, {EstimateRecord(k, "E"), ComponentRecord(k, "+", "Top", 1), ComponentRecord(k, "Nobody", "Child", 2)});
       },
       32, "Component record 2 names the parent \"Nobody\", which no component before it is"},
      {"a top component not at level 1",
       [](Kind k) {
         // Apart from its level this record is valid, and a top component has no parent to measure
         // against, so the message gives the fixed level 1.
         return FileBytes(k, {EstimateRecord(k, "E"), ComponentRecord(k, "+", "Top", 2)});
       },
       32, "Component record 1, the top component, is at level 2; it must be at level 1"},
      {"a child two levels below its parent",
       [](Kind k) {
         return FileBytes(
             k, {EstimateRecord(k, "E"), ComponentRecord(k, "+", "Top", 1), ComponentRecord(k, "Top", "Child", 3)});
       },
       32, "Component record 2 is at level 3; one below its parent's is level 2"},
      {"another format's tag",
       [](Kind k) {
         std::vector<Record> r = SmallTree(k);
         // The tag fills bytes 0 to 11, outside the summed region, and the records keep the layout
         // of the format under test. The tag is thus the one thing that can cause the refusal.
         r[0].Text(0, 12, k == Kind::Crud ? ".PELMAR 6.00" : ".PELMAR crud");
         return FileBytes(k, r);
       },
       32, "{tag}"},
      {"empty file", [](Kind) { return std::string(); }, 25, ""},
      {"cut inside the estimate record",
       [](Kind k) { return FileBytes(k, SmallTree(k)).substr(0, RecordBytes(k) - 1); }, 25, ""},
      {"cut inside a component record",
       [](Kind k) { return FileBytes(k, SmallTree(k)).substr(0, 2 * RecordBytes(k) + 100); }, 32,
       "The file ends before its end record"},
      {"cut inside the end record",
       [](Kind k) {
         // A single missing byte is enough. The end record counts only when it is complete, even
         // though its sum stands at byte 258, long before the cut.
         const std::string file = FileBytes(k, SmallTree(k));
         return file.substr(0, file.size() - 1);
       },
       32, "The file ends before its end record"},
  };
  for (Kind kind : kKinds) {
    // With an estimate in the list, the checks for an unchanged list can also notice a loss. In
    // the second pass this read replaces the unmodified "Loaded" of the first.
    ASSERT_TRUE(Read(kind, FileBytes(kind, {EstimateRecord(kind, "Loaded")})));  // the list is not empty
    for (const BrokenCase& c : cases) {
      // Errors 25 and 26 are checked by their code; error 32 comes with a box, whose text is
      // compared as well.
      if (c.error != 32) {
        ExpectRefused(kind, c.file(kind), c.error, c.what);
        continue;
      }
      const std::string tag = kind == Kind::Crud ? ".PELMAR crud" : ".PELMAR 6.00";
      // The expected tag depends on the format, which the table does not know, so "{tag}" marks
      // the case whose text is put together here.
      ExpectFormatError(kind, c.file(kind), c.why == "{tag}" ? "The file does not begin with \"" + tag + "\"" : c.why,
                        c.what);
    }
  }
}

// A value outside its range, in a record whose checksum is right: the reader
// must refuse the file rather than keep an index outside its table, and says
// which record, which field, what it holds and what it may hold.
TEST_F(BinaryReaderTest, OutOfRangeFieldsAreFormatErrors) {
  // A case belongs to one format and not to both, because the same field has another offset in the
  // other and a spoiled byte would hit something else.
  struct RangeCase {
    Kind kind;
    size_t record;  // 0 the estimate, 1 the top component
    std::string what;
    // Changes one field of an otherwise valid record, before the file is summed, so the checksum
    // fits and the range check alone can refuse the file.
    std::function<void(Record&)> spoil;
    std::string why;  // after "In the estimate record, " or "In component record 1, "
  };
  // Comparisons with NaN are false, so a check that asks whether a value is below the minimum or
  // above the maximum would let it pass. The message then says "not a number" in place of a value.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Used on a result field, for which the message gives no range and just asks for a number.
  const float inf = std::numeric_limits<float>::infinity();
  // The middle of the messages that give a range; the limits named after it are themselves allowed
  // values.
  const std::string range = "; it must lie between ";
  // A multiplier has two lower limits. When it is in use, neither inherited nor rated, 0 is
  // refused and the least is 0.000099; otherwise 0 passes, as in the plain fixture, but 12 is
  // still refused. The messages number from 1 where people count, so the byte at 1684 + 2 * 4 is
  // degree of influence 3 and distribution index 17 is number 18, while driver slots and phases
  // start at 0.
  const std::vector<RangeCase> cases = {
      {Kind::Crud, 0, "mode 3", [](Record& r) { r.U8(1029, 3); }, "the development mode is 3" + range + "0 and 2"},
      {Kind::Crud, 0, "calculation model 2", [](Record& r) { r.U8(1030, 2); },
       "the calculation model is 2" + range + "0 and 1"},
      {Kind::Crud, 0, "scale factor 8", [](Record& r) { r.U8(1034, 8); }, "RESL is 8" + range + "0 and 7"},
      {Kind::Crud, 0, "APM rating 6", [](Record& r) { r.U8(1040, 6); }, "APM rating 3 is 6" + range + "0 and 5"},
      {Kind::Crud, 0, "APM 0.5", [](Record& r) { r.F32(1044, 0.5f); }, "APM is 0.5" + range + "0 and 0.3001"},
      {Kind::Crud, 0, "flag 2", [](Record& r) { r.U8(1060, 2); }, "the AMCF switch is 2" + range + "0 and 1"},
      {Kind::Crud, 0, "negative labour rate", [](Record& r) { r.I32(1268 + 8, -1); },
       "the labour rate of class 1, column 3 is -1" + range + "0 and 999999"},
      {Kind::Crud, 0, "start point 4", [](Record& r) { r.U8(1748, 4); }, "the start point is 4" + range + "0 and 3"},
      {Kind::Crud, 0, "breakage 100", [](Record& r) { r.U8(1760, 100); },
       "the breakage of increment 13 is 100" + range + "0 and 99"},
      {Kind::Crud, 0, "milestone 9", [](Record& r) { r.U8(1770, 9); },
       "the milestone of increment 4 is 9" + range + "0 and 8"},
      {Kind::Crud, 0, "delay NaN", [nan](Record& r) { r.F32(1788 + 40, nan); },
       "the delay of phase row 0, increment 11 is not a number" + range + "-9.901 and 99.901"},
      {Kind::Crud, 0, "delay 120 months", [](Record& r) { r.F32(1788 + 40, 120.0f); },
       "the delay of phase row 0, increment 11 is 120" + range + "-9.901 and 99.901"},
      {Kind::Crud, 0, "effort filter 1000", [](Record& r) { r.I16(2350 + 10, 1000); },
       "the effort filter of phase 0, increment 6 is 1000" + range + "0 and 999"},
      {Kind::Crud, 0, "schedule filter -1", [](Record& r) { r.I16(2670 + 10, -1); },
       "the schedule filter of phase 0, increment 6 is -1" + range + "0 and 999"},
      {Kind::Crud, 0, "schedule mode 3", [](Record& r) { r.U8(2990, 3); },
       "the schedule mode is 3" + range + "0 and 2"},
      {Kind::Crud, 0, "result infinite", [inf](Record& r) { r.F32(3016, inf); },
       "the nominal effort result is infinite; it must be a number"},
      {Kind::Crud, 0, "estimate name with a digit first", [](Record& r) { r.Text(260, 255, "1st"); },
       "the estimate name \"1st\" is not a name the commands take"},
      {Kind::Crud, 0, "estimate name empty", [](Record& r) { r.Text(260, 255, ""); },
       "the estimate name \"\" is not a name the commands take"},
      {Kind::Crud, 0, "comment with a line break", [](Record& r) { r.Text(519, 255, "one\r\ndsi 5"); },
       "the estimate comment holds a double quote or a control character"},
      {Kind::Crud, 0, "comment with a double quote", [](Record& r) { r.Text(519, 255, "say \"hi\""); },
       "the estimate comment holds a double quote or a control character"},
      {Kind::Crud, 1, "increment 0", [](Record& r) { r.I16(526, 0); }, "the increment is 0" + range + "1 and 20"},
      {Kind::Crud, 1, "increment 21", [](Record& r) { r.I16(526, 21); }, "the increment is 21" + range + "1 and 20"},
      {Kind::Crud, 1, "development rating 7", [](Record& r) { r.U8(895 + 3, 7); },
       "the development rating of cost driver slot 3 is 7" + range + "0 and 6"},
      {Kind::Crud, 1, "maintenance rating 255", [](Record& r) { r.U8(1344 + 55, 255); },
       "the maintenance rating of cost driver slot 55 is 255" + range + "0 and 6"},
      {Kind::Crud, 1, "typed multiplier 0 in use", [](Record& r) { r.U8(783 + 4, 0).U8(839 + 4, 0).F32(952 + 16, 0); },
       "the development multiplier of cost driver slot 4 is 0" + range + "0.000099 and 9.99991"},
      {Kind::Crud, 1, "typed multiplier 12", [](Record& r) { r.F32(952 + 16, 12.0f); },
       "the development multiplier of cost driver slot 4 is 12" + range + "0 and 9.99991"},
      {Kind::Crud, 1, "setting kind 10", [](Record& r) { r.U8(1632, 10); },
       "the kind of the SU setting is 10" + range + "0 and 9"},
      {Kind::Crud, 1, "setting kind 0x8A", [](Record& r) { r.U8(1648, 0x8A); },
       "the kind of the maintenance UNFM setting is 10" + range + "0 and 9"},
      {Kind::Crud, 1, "BRAK 1000", [](Record& r) { r.I16(1626, 1000); }, "BRAK is 1000" + range + "0 and 999"},
      {Kind::Crud, 1, "unfamiliarity 1.5", [](Record& r) { r.F32(1644, 1.5f); }, "UNFM is 1.5" + range + "0 and 1.001"},
      {Kind::Crud, 1, "CPI 6", [](Record& r) { r.U8(1675, 6); }, "CPI is 6" + range + "0 and 5"},
      {Kind::Crud, 1, "degree of influence 6", [](Record& r) { r.F32(1684 + 8, 6.0f); },
       "the degree of influence 3 is 6" + range + "0 and 5"},
      {Kind::Crud, 1, "language 0", [](Record& r) { r.U8(1748, 0); }, "the language is 0" + range + "1 and 12"},
      {Kind::Crud, 1, "language 13", [](Record& r) { r.U8(1748, 13); }, "the language is 13" + range + "1 and 12"},
      {Kind::Crud, 1, "function points 1000", [](Record& r) { r.I16(1750, 1000); },
       "the function-point count of type 0, complexity 0 is 1000" + range + "0 and 999"},
      {Kind::Crud, 1, "negative size", [](Record& r) { r.F64(1800, -1); }, "DSI is -1" + range + "0 and 99999999"},
      {Kind::Crud, 1, "size above the limit", [](Record& r) { r.F64(1792, 1e8); },
       "NDSI is 100000000" + range + "0 and 99999999"},
      {Kind::Crud, 1, "size-driver count NaN", [](Record& r) { r.F64(1920 + 80, std::nan("")); },
       "size-driver count 11 is not a number" + range + "0 and 99999"},
      {Kind::Crud, 1, "distribution shape 5", [](Record& r) { r.U8(3840 + 104 * 17, 5); },
       "the shape of size-driver distribution 18 is 5" + range + "0 and 4"},
      {Kind::Crud, 1, "distribution value negative", [](Record& r) { r.F64(3840 + 104 * 17 + 8 + 88, -3); },
       "parameter 12 of size-driver distribution 18 is -3" + range + "0 and 99999"},
      {Kind::Crud, 1, "cost per person-month 1,000,000", [](Record& r) { r.I32(28808, 1000000); },
       "the cost per person-month of phase 0 is 1000000" + range + "0 and 999999"},
      {Kind::Crud, 1, "labour percentage 101", [](Record& r) { r.U8(28848 + 95, 101); },
       "the labour mix of phase 7, class 12 is 101" + range + "0 and 100"},
      {Kind::Crud, 1, "component name with a brace", [](Record& r) { r.Text(264, 255, "Top{1}"); },
       "the component name \"Top{1}\" is not a name the commands take"},
      {Kind::Version6, 0, "version-6 breakage 255", [](Record& r) { r.U8(1749, 255); },
       "the breakage of increment 2 is 255" + range + "0 and 99"},
      {Kind::Version6, 0, "version-6 delay -10", [](Record& r) { r.F32(2264, -10.0f); },
       "the delay of phase row 6, increment 20 is -10" + range + "-9.901 and 99.901"},
      {Kind::Version6, 1, "version-6 rating of slot 43", [](Record& r) { r.U8(867 + 43, 9); },
       "the development rating of cost driver slot 43 is 9" + range + "0 and 6"},
      {Kind::Version6, 1, "version-6 increment 99", [](Record& r) { r.I16(522, 99); },
       "the increment is 99" + range + "1 and 20"},
      {Kind::Version6, 1, "version-6 negative size", [](Record& r) { r.I32(1608, -5); },
       "DSI is -5" + range + "0 and 99999999"},
      {Kind::Version6, 1, "version-6 language 200", [](Record& r) { r.U8(1564, 200); },
       "the language is 200" + range + "1 and 12"},
      {Kind::Version6, 1, "version-6 labour percentage 150", [](Record& r) { r.U8(1655 + 83, 150); },
       "the labour mix of phase 7, class 12 is 150" + range + "0 and 100"},
  };
  for (const RangeCase& c : cases) {
    std::vector<Record> records = {EstimateRecord(c.kind, "Spoiled"), ComponentRecord(c.kind, "+", "Top", 1)};
    // The index picks the estimate or the top component, and the same number chooses the opening
    // words of the expected message below.
    c.spoil(records[c.record]);
    ExpectFormatError(c.kind, FileBytes(c.kind, records),
                      (c.record == 0 ? "In the estimate record, " : "In component record 1, ") + c.why, c.what);
  }
}

TEST_F(BinaryReaderTest, AStreamThatFailsGivesAReadError) {
  struct FailingBuffer : std::streambuf {
    // The buffer starts empty, so the first character asked for already ends up here and the
    // failure comes before a single byte is read. An istream's read functions normally catch such
    // an exception and set badbit.
    int_type underflow() override { throw std::ios_base::failure("device error"); }
  };
  for (Kind kind : kKinds) {
    FailingBuffer buffer;
    std::istream in(&buffer);
    core::ClearLastErrorCode();
    const EstimateListState before = CurrentEstimateList();
    // The call goes to ReadOldEstimate with the format as an argument, because Read would build
    // its own string stream and could not use the failing one.
    EXPECT_FALSE(commands::ReadOldEstimate(
        in, kind == Kind::Crud ? commands::OldEstimateFormat::Crud : commands::OldEstimateFormat::Version6,
        kFileName));
    // The same code as for an empty file: in both cases the first record could not be read.
    EXPECT_EQ(core::LastErrorCode(), 25);
    EXPECT_EQ(CurrentEstimateList(), before);
  }
}

TEST_F(BinaryReaderTest, AComponentThatCannotBeMadeIsAMemoryError) {
  for (Kind kind : kKinds) {
    // The estimate record has been read by the time the first component is refused, so this also
    // checks that the estimate begun is dropped and does not stay in the list.
    core::SimulateComponentAllocationFailures(1);
    ExpectRefused(kind, FileBytes(kind, SmallTree(kind)), 37, "first component refused");
    // The setting lives outside the fixture's helpers and has to be taken back, or the next read
    // would fail as well. ExpectRefused uses no ASSERT, so this line is reached after a failed
    // check too.
    core::SimulateComponentAllocationFailures(0);
  }
}

// ---- Same name and missing model --------------------------------------------

TEST_F(BinaryReaderTest, AnEstimateOfTheSameNameIsReplaced) {
  struct NameCase {
    bool modified;
    // A 16-bit value like the platform's box results; mrNone marks the case in which no question
    // may come.
    int16_t answer;  // to question 5, when it is asked
    bool replaced;
  };
  const std::vector<NameCase> cases = {
      {false, platform::mrNone, true}, {true, platform::mrOk, true}, {true, platform::mrCancel, false}};
  for (const NameCase& c : cases) {
    ASSERT_TRUE(Read(Kind::Crud, FileBytes(Kind::Crud, SmallTree(Kind::Crud))));
    core::EstimateRecord* first = core::curest;
    // Set by hand, since a load leaves it at 0. It alone decides whether the question appears: an
    // unmodified estimate is replaced silently.
    first->modified = c.modified ? 1 : 0;
    boxes_.Clear();
    // The answer has to be scripted before the read, because the box opens inside it.
    if (c.modified) boxes_.Answer(c.answer);
    const EstimateListState before = CurrentEstimateList();
    // The second file is of the other format, so the name decides what is replaced, not the kind
    // of file.
    EXPECT_EQ(Read(Kind::Version6, FileBytes(Kind::Version6, SmallTree(Kind::Version6))), c.replaced);
    EXPECT_EQ(core::LastErrorCode(), -1) << "a refusal is no error";
    EXPECT_EQ(boxes_.Shown().size(), c.modified ? 1u : 0u);
    if (c.replaced) {
      ASSERT_EQ(core::FindEstimate("Crudest"), core::curest);
      // The old pointer is compared but not followed, because the estimate behind it may be gone
      // after the replacement.
      EXPECT_NE(core::curest, first);
      EXPECT_EQ(core::curest->topcomponent->firstchild->name.str(), "Alpha");
      // The list is as long as before: the new estimate replaces the old one and is not added
      // beside it.
      EXPECT_EQ(CurrentEstimateList().estimates.size(), before.estimates.size());
    } else {
      EXPECT_EQ(CurrentEstimateList(), before);
    }
    // Looked up by name because either outcome leaves one "Crudest", the new one or the one that
    // was kept; it must go before the next case.
    core::DeleteEstimate(core::FindEstimate("Crudest"));
  }
}

TEST_F(BinaryReaderTest, AMissingModelIsReplacedByTheDefaultOnlyWithConsent) {
  const std::string file = FileBytes(Kind::Crud, {EstimateRecord(Kind::Crud, "Orphan", "models/gone.mdl"),
                                                  ComponentRecord(Kind::Crud, "+", "Top", 1)});
  boxes_.Answer(platform::mrCancel);
  // Declining is the user's choice and not an error, so the read gives false with the code still
  // at -1, and the list stays as it was.
  ExpectRefused(Kind::Crud, file, -1, "question 8 refused");

  boxes_.Answer(platform::mrOk);
  ASSERT_TRUE(Read(Kind::Crud, file));
  // The read succeeds and yet sets a code: 66 tells that the default model was put in place of the
  // one the file names.
  EXPECT_EQ(core::LastErrorCode(), 66);
  const core::EstimateRecord& e = *core::curest;
  EXPECT_EQ(e.model, models::GetDefaultCOCOMODatabase());
  // The estimate takes over the file name of the default model, so the missing "models/gone.mdl"
  // is not asked for again. That makes it differ from its file, hence modified is 1.
  EXPECT_EQ(Trimmed(e.modelfilename.view()), Trimmed(e.model->FileName));
  EXPECT_EQ(e.modified, 1);
}

TEST_F(BinaryReaderTest, AModelNamedInAnotherCaseIsTheSameModel) {
  ASSERT_TRUE(Read(Kind::Crud, FileBytes(Kind::Crud, {EstimateRecord(Kind::Crud, "Cased", ":COCOMO_87")})));
  // A code of -1 and a modified of 0 show that the named model was found. A swap for the default
  // would have given 66 and 1, as in the test before.
  EXPECT_EQ(core::LastErrorCode(), -1);
  EXPECT_EQ(Trimmed(core::curest->model->ShortName), "COCOMO_87");
  EXPECT_EQ(core::curest->modified, 0);
}

}  // namespace
