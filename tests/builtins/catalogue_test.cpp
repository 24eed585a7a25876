// The start-up build of the built-in catalogue: order, identities, emergency
// copies, blanking of disabled drivers, out-of-memory handling and the raw
// image of every built-in model.
#include <cmath>
#include <set>

#include "BuiltinTestSupport.h"
#include "core/Globals.h"

namespace builtin_test {
namespace {

// The texts are written without trailing blanks, because the record's fixed-width fields are
// trimmed before they are compared. The year is the exception: it is compared as four raw
// characters, so each entry must fill all four, as "2.00" and "V9.2" do.
struct ListEntry {
  std::string_view shortName;
  std::string_view fileName;
  std::string_view longName;
  std::string_view processModel;
  std::string_view year;
  int kind;
  int phaseCount;
  int defaultMode;
  int defaultCalcModel;
};

// From the head of the list. The pre-release model's short name carries a
// suffix and is checked by its prefix.
const ListEntry kExpectedList[] = {
    {"COSYSMO 2.0", ":COSYSMO 2.0", "COSYSMO 2.0", "ISO 15288", "2.00", 3, 4, 1, 0},
    {"COSYSMO 2005 Initial Calibration -- with Reuse",
     ":COSYSMO 2005 Initial Calibration -- with Reuse", "COSYSMO 2005 -- with Reuse", "ISO 15288",
     "1.00", 3, 4, 1, 0},
    {"COSYSMO 2005 Initial Calibration", ":COSYSMO 2005 Initial Calibration", "COSYSMO 2005",
     "ISO 15288", "1.00", 3, 4, 1, 0},
    {"COSYSMO 2005 Initial Calibration -- 632 Phases",
     ":COSYSMO 2005 Initial Calibration -- 632 Phases", "COSYSMO 2005 -- 632 Phases",
     "EIA/ANSI 632", "1.00", 3, 5, 1, 0},
    {"COSYSMO 2005 Pre-release", ":COSYSMO 2005 Pre-release", "COSYSMO 2005 -- Preliminary",
     "EIA/ANSI 632", "1.00", 3, 5, 1, 0},
    {"COCOMO_II.2000_Waterfall", ":cocomo_II.2000_Waterfall", "COCOMO\xAE II 2000", "Waterfall",
     "2000", 2, 4, 1, 0},
    {"COCOMO_II.2000_MBASE", ":cocomo_II.2000_MBASE", "COCOMO\xAE II 2000", "MBASE", "2000", 2, 2,
     1, 0},
    {"Early_Design.2000_Waterfall", ":early_design.2000_Waterfall", "Early Design 2000",
     "Waterfall", "2000", 2, 4, 1, 0},
    {"Early_Design.2000_MBASE", ":early_design.2000_MBASE", "Early Design 2000", "MBASE", "2000",
     2, 2, 1, 0},
    {"COCOMO_II.1997_Waterfall", ":cocomo_II.1997_Waterfall", "COCOMO\xAE II 1997", "Waterfall",
     "1997", 2, 4, 1, 0},
    {"COCOMO_II.1997_MBASE", ":cocomo_II.1997_MBASE", "COCOMO\xAE II 1997", "MBASE", "1997", 2, 2,
     1, 0},
    {"Early_Design.1997_Waterfall", ":early_design.1997_Waterfall", "Early Design 1997",
     "Waterfall", "1997", 2, 4, 1, 0},
    {"Early_Design.1997_MBASE", ":early_design.1997_MBASE", "Early Design 1997", "MBASE", "1997",
     2, 2, 1, 0},
    {"REVIC_9.2", ":REVIC_9.2", "REVIC", "REVIC", "V9.2", 0, 4, 0, 1},
    {"APM_88", ":apm_88", "APM 88", "Waterfall", "1988", 1, 4, 0, 1},
    {"ADA_87", ":ada_87", "ADA 87", "Waterfall", "1987", 0, 4, 0, 1},
    {"COCOMO_87", ":cocomo_87", "COCOMO\xAE 87", "Waterfall", "1987", 0, 4, 0, 1},
    {"COCOMO_85", ":cocomo_85", "COCOMO\xAE 85", "Waterfall", "1985", 0, 4, 0, 1},
};

// The size test ends the walk after 101 records. A list linked into a ring therefore gives a wrong
// count, which the size check of the first test reports, instead of a test that never ends.
std::vector<const ModelRecord*> ListFromHead() {
  std::vector<const ModelRecord*> list;
  for (const ModelRecord* m = models::ModelList; m != nullptr && list.size() <= 100; m = m->Next) {
    list.push_back(m);
  }
  return list;
}

using BuiltInCatalogue = CatalogueTest;

TEST_F(BuiltInCatalogue, HoldsTheEighteenModelsInListOrderWithTheirIdentities) {
  const auto list = ListFromHead();
  // This has to be an ASSERT: the loop uses the same index for both lists, and a longer catalogue
  // would read past the end of the expected table.
  ASSERT_EQ(list.size(), std::size(kExpectedList));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ListEntry& want = kExpectedList[i];
    const ModelRecord& m = *list[i];
    SCOPED_TRACE(want.shortName);
    if (want.shortName == "COSYSMO 2005 Pre-release") {
      // Searching backwards from position 0 can match only at the start of the text, so a result
      // of 0 means that the name begins with this prefix.
      EXPECT_EQ(Trimmed(m.ShortName).rfind("COSYSMO 2005 Pre-release", 0), 0u);
    } else {
      EXPECT_EQ(Trimmed(m.ShortName), want.shortName);
    }
    EXPECT_EQ(Trimmed(m.FileName), want.fileName);
    EXPECT_EQ(Trimmed(m.LongName), want.longName);
    EXPECT_EQ(Trimmed(m.ProcessModel), want.processModel);
    EXPECT_EQ(std::string(m.Year.data(), 4), want.year);
    EXPECT_EQ(m.ModelKind, want.kind);
    EXPECT_EQ(m.PhaseCount, want.phaseCount);
    EXPECT_EQ(m.DefaultMode, want.defaultMode);
    EXPECT_EQ(m.DefaultCalcModel, want.defaultCalcModel);
    EXPECT_EQ(Trimmed(m.Signature), ".TORMET 9003");
    EXPECT_EQ(std::string(m.Marker.data(), 4), "ABCD");
  }
}

// Names are folded to lower case before they go into the set, so two names that differ only in
// case count as duplicates. The lookups compare addresses, which shows that no other record is
// found in place of the one asked for.
TEST_F(BuiltInCatalogue, ShortNamesAreUniqueAndEachFindsItsOwnRecord) {
  std::set<std::string> names;
  for (const ModelRecord* m : ListFromHead()) {
    std::string folded = Trimmed(m->ShortName);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a signed char gives for bytes above 0x7F.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(names.insert(folded).second) << folded;
    EXPECT_EQ(models::FindModelByName(Trimmed(m->ShortName)), m);
    EXPECT_EQ(models::FindModelByFile(Trimmed(m->FileName)), m);
  }
}

TEST_F(BuiltInCatalogue, StandardDefaultsAreFoundAfterStartUp) {
  ASSERT_TRUE(models::ChooseStartupDefaults());
  // Addresses are compared, so the defaults have to be the listed records themselves; an equal
  // copy, such as an emergency record, would not pass.
  EXPECT_EQ(models::GetDefaultCOCOMODatabase(), &Model("COCOMO_II.2000_Waterfall"));
  EXPECT_EQ(models::GetDefaultCOSYSMODatabase(), &Model("COSYSMO 2.0"));
}

// Every driver that a model does not use shows four blanks and a blank long
// name; the drivers it uses keep theirs.
TEST_F(BuiltInCatalogue, DisabledDriversAreBlankInEveryModel) {
  for (const ModelRecord* m : ListFromHead()) {
    SCOPED_TRACE(Trimmed(m->ShortName));
    for (int d = 0; d < models::kDriverCount; ++d) {
      if (m->DriverEnabled[d] != 0) {
        EXPECT_NE(Trimmed(m->DriverLongName[d]), "") << kSlotKeywords[d];
        continue;
      }
      // A blanked abbreviation is four blanks with length 4, not an empty text. The fixed
      // abbreviation is not blanked and still names the slot.
      EXPECT_EQ(m->DriverAbbrev[d].Length, 4) << kSlotKeywords[d];
      EXPECT_EQ(ShownText(m->DriverAbbrev[d]), "    ") << kSlotKeywords[d];
      EXPECT_EQ(Whole(m->DriverLongName[d]), std::string(50, ' ')) << kSlotKeywords[d];
      EXPECT_EQ(ShownText(m->DriverAbbrevFixed[d]), kSlotKeywords[d]);
    }
  }
}

// The emergency records are whole copies taken before the blanking: they
// differ from the listed models only in the names of disabled drivers.
TEST_F(BuiltInCatalogue, EmergencyCopiesAreTakenBeforeDriversAreBlanked) {
  // The disabled slot is one that the source model does not use, so its name is still present in
  // the emergency copy and blank in the listed record.
  struct Case {
    const ModelRecord* emergency;
    std::string_view source;
    std::string_view disabledSlot;
    std::string_view itsName;
  };
  const Case cases[] = {
      {models::COCOMOEmergencyModel, "COCOMO_II.2000_Waterfall", "LEXP",
       "Language Experience Cost Driver"},
      {models::COSYSMOEmergencyModel, "COSYSMO 2.0", "ACAP", "Analyst Capability Cost Driver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    ASSERT_NE(c.emergency, nullptr);
    // The copy must not carry over the link of the record it was taken from, or a walk from it
    // would run on into the catalogue.
    EXPECT_EQ(c.emergency->Next, nullptr);
    const int slot = Slot(c.disabledSlot);
    EXPECT_EQ(Trimmed(c.emergency->DriverLongName[slot]), c.itsName);
    EXPECT_EQ(ShownText(c.emergency->DriverAbbrev[slot]), c.disabledSlot);

    // The blanking is done on a local copy, so the shared emergency record keeps its names for the
    // other tests of the suite. Equal images then show that blanking is the one step that
    // separates the two records. The listed COSYSMO 2.0 has a successor and the copy has none, so
    // the link must not show in the image.
    ModelRecord blanked = *c.emergency;
    models::BlankDisabledDrivers(blanked);
    EXPECT_EQ(models::ModelImageOf(blanked), models::ModelImageOf(Model(c.source)));
  }
}

// Written, read back and written again, every built-in record gives the
// same bytes.
TEST_F(BuiltInCatalogue, EveryModelImageRoundTripsByteForByte) {
  for (const ModelRecord* m : ListFromHead()) {
    SCOPED_TRACE(Trimmed(m->ShortName));
    const models::ModelImage first = models::ModelImageOf(*m);
    // Reading into a fresh record means that a field which is written but not read back keeps its
    // initial value and shows up as a difference, unless that value happens to be the right one.
    auto read = std::make_unique<ModelRecord>();
    models::ReadModelImage(first, *read);
    EXPECT_EQ(models::ModelImageOf(*read), first);
  }
}

// Rebuilding gives the same bytes again: no builder depends on anything but
// its source record.
TEST(BuiltInCatalogueBuild, RebuildingGivesTheSameModels) {
  ASSERT_TRUE(models::BuildBuiltInModels());
  // Images are kept instead of pointers, so the comparison does not rely on the records of the
  // first build still existing after the second.
  std::vector<models::ModelImage> first;
  for (const ModelRecord* m : ListFromHead()) first.push_back(models::ModelImageOf(*m));
  ASSERT_TRUE(models::BuildBuiltInModels());
  const auto second = ListFromHead();
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(models::ModelImageOf(*second[i]), first[i]) << Trimmed(second[i]->ShortName);
  }
  // These tests do not use the CatalogueTest fixture, so nothing else clears the catalogue for
  // them.
  models::ResetModelCatalogue();
}

TEST(BuiltInCatalogueBuild, RunningOutOfMemoryLeavesNoCatalogue) {
  models::SimulateModelAllocationFailures(1);
  EXPECT_FALSE(models::BuildBuiltInModels());
  // The simulation is switched off right after the build, so that later tests can build their
  // models.
  models::SimulateModelAllocationFailures(0);
  // A failed build has to leave the status at -1 and all three pointers null; a partly built list
  // or a single emergency copy would count as a failure here.
  EXPECT_EQ(core::MemoryStatus, -1);
  EXPECT_EQ(models::ModelList, nullptr);
  EXPECT_EQ(models::COCOMOEmergencyModel, nullptr);
  EXPECT_EQ(models::COSYSMOEmergencyModel, nullptr);
}

}  // namespace
}  // namespace builtin_test
