// The model catalogue: look-ups, deletion, the default models and their
// re-creation from the emergency copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/PadCopy.h"
#include "models/BuiltinCocomo85.h"
#include "models/Catalogue.h"

namespace {

using models::ModelRecord;

// For a text of blanks alone, find_last_not_of gives npos, and npos + 1 wraps round to 0, so the
// result is empty.
std::string Trimmed(const std::string& text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string NameOf(const ModelRecord& m) { return Trimmed(core::FieldText(m.ShortName)); }

// Names come head first. PushModel puts a record at the head, so this is the reverse of the order
// in which the models were pushed.
std::vector<std::string> ListNames() {
  std::vector<std::string> names;
  for (ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) names.push_back(NameOf(*m));
  return names;
}

// A COCOMO_85 record under another name and kind, which is enough for look-ups. It is not yet in
// the catalogue: the caller has to push it. The file name is the model's name after a colon, so it
// is unique as long as the name is.
ModelRecord* MakeModel(const std::string& name, uint8_t kind) {
  ModelRecord* m = models::NewCOCOMO85Model();
  m->ShortName = core::PadName255(name);
  m->FileName = core::PadText255(":" + name);
  m->ModelKind = kind;
  return m;
}

// A small catalogue built the way start-up builds it: the emergency copies are
// taken first, then the disabled drivers are blanked and help texts attached.
class Catalogue : public ::testing::Test {
 protected:
  // Also called from inside tests to start each row afresh, which is why it begins by emptying the
  // catalogue.
  void SetUp() override {
    models::ResetModelCatalogue();
    ModelRecord* cocomo85 = models::NewCOCOMO85Model();
    ModelRecord* cocomoII = MakeModel("COCOMO_II.2000_Waterfall", 2);
    ModelRecord* cosysmo = MakeModel("COSYSMO 2.0", 3);
    ASSERT_TRUE(models::KeepEmergencyCopies(*cocomoII, *cosysmo));
    models::PushModel(cocomo85);
    models::PushModel(cocomoII);
    models::PushModel(cosysmo);
    for (ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) {
      models::BlankDisabledDrivers(*m);
      for (auto& row : m->HelpTextLists) row.fill(std::vector<std::string>{"No help defined."});
    }
    // Has to follow the pushes, since it looks for the standard models in the list and fails if
    // one is missing.
    ASSERT_TRUE(models::ChooseStartupDefaults());
    // Brings the last error back to -1, so that an error code seen in a test was set by that test.
    core::ClearLastErrorCode();
  }
  // The failure count and the loader are global and would carry over into the next test. The
  // loader in particular can be a lambda holding references to a finished test's local variables.
  void TearDown() override {
    models::SimulateModelAllocationFailures(0);
    models::SetModelFileLoader(nullptr);
    models::ResetModelCatalogue();
  }
};

// The list after SetUp, head first: the model pushed last stands first.
const std::vector<std::string> kStartList = {"COSYSMO 2.0", "COCOMO_II.2000_Waterfall", "COCOMO_85"};

TEST_F(Catalogue, StartupDefaultsAreTheStandardModels) {
  EXPECT_EQ(ListNames(), kStartList);
  ASSERT_NE(models::GetDefaultCOCOMODatabase(), nullptr);
  ASSERT_NE(models::GetDefaultCOSYSMODatabase(), nullptr);
  EXPECT_EQ(NameOf(*models::GetDefaultCOCOMODatabase()), "COCOMO_II.2000_Waterfall");
  EXPECT_EQ(NameOf(*models::GetDefaultCOSYSMODatabase()), "COSYSMO 2.0");
}

// The earlier choice is kept even though COCOMO_85 is not the standard model of its family. The
// COSYSMO default is cleared, so the first call has a gap to fill; with that record deleted, the
// second call cannot fill it and reports failure.
TEST_F(Catalogue, StartupKeepsADefaultChosenEarlierAndFailsWhenAStandardModelIsMissing) {
  ModelRecord* cocomo85 = models::FindModelByName("COCOMO_85");
  models::SetDefaultCOCOMODatabase(cocomo85);
  models::SetDefaultCOSYSMODatabase(nullptr);
  EXPECT_TRUE(models::ChooseStartupDefaults());
  EXPECT_EQ(models::GetDefaultCOCOMODatabase(), cocomo85);

  models::DeleteModelByName("COSYSMO 2.0");
  EXPECT_FALSE(models::ChooseStartupDefaults());
}

// The match covers the full name: a leading blank, a missing character and an extra one each
// prevent it. A trailing tab is dropped like a blank.
TEST_F(Catalogue, FindModelByNameIgnoresCaseAndTrailingBlanksOnly) {
  struct Case {
    const char* name;
    const char* found;  // nullptr: no match
  };
  const Case cases[] = {
      {"COCOMO_II.2000_Waterfall", "COCOMO_II.2000_Waterfall"},
      {"cocomo_ii.2000_waterfall  ", "COCOMO_II.2000_Waterfall"},
      {"cosysmo 2.0\t", "COSYSMO 2.0"},
      {" COCOMO_II.2000_Waterfall", nullptr},
      {"COCOMO_8", nullptr},
      {"COCOMO_855", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelRecord* m = models::FindModelByName(c.name);
    if (c.found == nullptr) {
      EXPECT_EQ(m, nullptr);
    } else {
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(NameOf(*m), c.found);
    }
  }
}

// The bytes C9 and E9 are the two cases of one letter in Latin-1 but stay different here. The same
// holds for "[" and "{", which lie 0x20 apart just as the cases of a letter do, so folding by that
// bit alone would wrongly join them.
TEST(SameModelName, FoldsOnlyAsciiLetters) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"Model", "MODEL", true},        {"Model  ", "model", true},
      {"Model\r\n", "model", true},    {"Mod el", "Model", false},
      {"Caf\xC9", "caf\xC9", true},    {"Caf\xC9", "Caf\xE9", false},
      {"[", "{", false},               {"", "   ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(models::SameModelName(c.a, c.b), c.same);
  }
}

// The rows remove the head, the middle and the tail of the list, each of which relinks
// differently, and the last row shows that an unknown name changes nothing.
TEST_F(Catalogue, DeleteRemovesExactlyTheNamedRecord) {
  struct Case {
    const char* name;
    std::vector<std::string> remaining;
  };
  const Case cases[] = {
      {"cosysmo 2.0", {"COCOMO_II.2000_Waterfall", "COCOMO_85"}},
      {"COCOMO_II.2000_Waterfall", {"COSYSMO 2.0", "COCOMO_85"}},
      {"COCOMO_85", {"COSYSMO 2.0", "COCOMO_II.2000_Waterfall"}},
      {"no such model", kStartList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    models::DeleteModelByName(c.name);
    EXPECT_EQ(ListNames(), c.remaining);
  }
}

// The default is a pointer to a record in the list, so deleting that record has to clear it or it
// would point to freed memory. The other family's default is not touched.
TEST_F(Catalogue, DeletingADefaultLeavesThatFamilyWithoutOne) {
  models::DeleteModelByName("COSYSMO 2.0");
  EXPECT_EQ(models::GetDefaultCOSYSMODatabase(), nullptr);
  EXPECT_EQ(NameOf(*models::GetDefaultCOCOMODatabase()), "COCOMO_II.2000_Waterfall");
  models::DeleteModelByName("COCOMO_II.2000_Waterfall");
  EXPECT_EQ(models::GetDefaultCOCOMODatabase(), nullptr);
}

// The two families behave alike; each row names one.
struct Family {
  const char* standard;
  ModelRecord* (*ensure)();
  ModelRecord* (*get)();
  uint8_t kind;
};

const Family kFamilies[] = {
    {"COCOMO_II.2000_Waterfall", models::EnsureDefaultCOCOMODatabase,
     models::GetDefaultCOCOMODatabase, 2},
    {"COSYSMO 2.0", models::EnsureDefaultCOSYSMODatabase, models::GetDefaultCOSYSMODatabase, 3},
};

TEST_F(Catalogue, EnsureReturnsTheExistingDefaultAndAddsNothing) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.standard);
    ModelRecord* before = f.get();
    EXPECT_EQ(f.ensure(), before);
    EXPECT_EQ(ListNames(), kStartList);
  }
}

// Only the defaults are cleared and the records stay in the list, so ensure has to find them by
// name. Building new ones from the emergency copies would put two models of the same name in the
// catalogue.
TEST_F(Catalogue, EnsureAdoptsARecordOfTheStandardNameThatIsNotTheDefault) {
  models::SetDefaultCOCOMODatabase(nullptr);
  models::SetDefaultCOSYSMODatabase(nullptr);
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.standard);
    ModelRecord* existing = models::FindModelByName(f.standard);
    EXPECT_EQ(f.ensure(), existing);
    EXPECT_EQ(f.get(), existing);
    EXPECT_EQ(ListNames(), kStartList);
  }
}

TEST_F(Catalogue, EnsureRecreatesADeletedDefaultFromItsEmergencyCopy) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.standard);
    SetUp();
    models::DeleteModelByName(f.standard);
    // Taken after the deletion, so it is the record that the re-created one must be pushed in
    // front of.
    ModelRecord* oldHead = models::ModelList;
    ModelRecord* model = f.ensure();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model, models::ModelList);
    EXPECT_EQ(model->Next, oldHead);
    EXPECT_EQ(f.get(), model);
    EXPECT_EQ(NameOf(*model), f.standard);
    EXPECT_EQ(model->ModelKind, f.kind);
    // Re-creating a default is not an error: the code is still the -1 left by SetUp.
    EXPECT_EQ(core::LastErrorCode(), -1);
    // Taken before start-up blanked the drivers and attached help texts.
    EXPECT_FALSE(model->HelpTextLists[1][1].has_value());
    // Driver 8 is disabled, and the listed models had its names blanked at start-up. Finding RUSE
    // here shows that the record came from the copy taken before that.
    EXPECT_EQ(core::FieldText(model->DriverAbbrev[8].Chars), "RUSE");
    EXPECT_EQ(Trimmed(core::FieldText(model->DriverLongName[8])), "Required Reusability Cost Driver");
    // The re-created record is found again next time, not re-created twice.
    const std::size_t count = ListNames().size();
    EXPECT_EQ(f.ensure(), model);
    EXPECT_EQ(ListNames().size(), count);
  }
}

// A failed re-creation must leave everything as it was: no default, an unchanged list, and error
// 37 to tell the reason. Returning some other model instead would let the caller go on with the
// wrong one unnoticed.
TEST_F(Catalogue, OutOfMemoryWhileRecreatingReturnsNoneNeverAnotherModel) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.standard);
    SetUp();
    models::DeleteModelByName(f.standard);
    const std::vector<std::string> before = ListNames();
    // One failure is requested, so it hits the next allocation only and the second ensure below
    // succeeds without any further set-up.
    models::SimulateModelAllocationFailures(1);
    EXPECT_EQ(f.ensure(), nullptr);
    EXPECT_EQ(core::LastErrorCode(), 37);
    EXPECT_EQ(f.get(), nullptr);
    EXPECT_EQ(ListNames(), before);
    // The default stays none, so the next call tries again.
    ModelRecord* model = f.ensure();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->ModelKind, f.kind);
  }
}

// Deletes both standard models, so the result depends on the order of re-creation: the start list
// comes back only if the COSYSMO record is pushed last.
TEST_F(Catalogue, EnsureDefaultModelsRecreatesBothFamilies) {
  models::DeleteModelByName("COSYSMO 2.0");
  models::DeleteModelByName("COCOMO_II.2000_Waterfall");
  models::EnsureDefaultModels();
  EXPECT_EQ(ListNames(), kStartList);  // COCOMO first, so COSYSMO ends at the head
  EXPECT_EQ(models::GetDefaultCOCOMODatabase()->ModelKind, 2);
  EXPECT_EQ(models::GetDefaultCOSYSMODatabase()->ModelKind, 3);
}

// In the built-in COCOMO_85, slots 0 and 35 are enabled and 8, 39 and 55 are not. A blanked
// abbreviation is four blanks with length 4, not an empty one.
TEST(BlankDisabledDrivers, BlanksOnlyDisabledSlots) {
  ModelRecord* m = models::NewCOCOMO85Model();
  ASSERT_NE(m, nullptr);
  models::BlankDisabledDrivers(*m);
  struct Case {
    int slot;
    const char* abbrev;
    const char* longName;
  };
  const Case cases[] = {
      {0, "ACAP", "Analyst Capability Cost Driver"},
      {8, "    ", ""},
      {35, "USR1", "User Defined Cost Driver"},
      {39, "    ", ""},
      {55, "    ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(m->DriverAbbrev[c.slot].Length, 4);
    EXPECT_EQ(core::FieldText(m->DriverAbbrev[c.slot].Chars), c.abbrev);
    EXPECT_EQ(core::FieldText(m->DriverLongName[c.slot]), core::FieldText(core::PadDriverName(c.longName)));
    // The fixed abbreviation keeps the driver's keyword even in a disabled slot, so a blanked
    // driver can still be identified.
    EXPECT_EQ(core::FieldText(m->DriverAbbrevFixed[c.slot].Chars), models::CostDriverKeyword(c.slot));
  }
  // The record was never pushed, so resetting the catalogue would not free it and the test has to.
  models::FreeModelRecord(m);
}

// Running out of memory gives a null pointer, not an exception, and the failure does not last: the
// next call returns a complete record.
TEST(NewCOCOMO85Model, NoneWhenMemoryRunsOut) {
  models::SimulateModelAllocationFailures(1);
  EXPECT_EQ(models::NewCOCOMO85Model(), nullptr);
  ModelRecord* m = models::NewCOCOMO85Model();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(NameOf(*m), "COCOMO_85");
  models::FreeModelRecord(m);
}

TEST_F(Catalogue, FindOrLoadLooksInTheCatalogueBeforeLoading) {
  // Notes each file the loader is asked for, so the test can tell a catalogue hit from a load.
  std::vector<std::string> asked;
  ModelRecord* loaded = nullptr;
  models::SetModelFileLoader([&](const std::string& file) {
    asked.push_back(file);
    if (file != "extra.mdl") return models::LoadResult{nullptr, 24};
    loaded = MakeModel("Extra", 0);
    // The loader puts the record into the catalogue itself; the look-up just passes on what the
    // loader returns.
    models::PushModel(loaded);
    return models::LoadResult{loaded, 0};
  });

  models::LoadResult byFile = models::FindOrLoadModelByFile(":COCOMO_85");
  ASSERT_NE(byFile.model, nullptr);
  EXPECT_EQ(NameOf(*byFile.model), "COCOMO_85");
  EXPECT_EQ(byFile.error, 0);
  EXPECT_NE(models::FindOrLoadModelByName("cocomo_85"), nullptr);
  // Still empty after a look-up by file and one by name, so the catalogue answered both and the
  // loader was not called.
  EXPECT_TRUE(asked.empty());

  byFile = models::FindOrLoadModelByFile("missing.mdl");
  EXPECT_EQ(byFile.model, nullptr);
  EXPECT_EQ(byFile.error, 24);
  EXPECT_EQ(models::FindOrLoadModelByName("missing"), nullptr);
  // A name that the catalogue does not know is handed to the loader as a file name, so the by-name
  // look-up can load "extra.mdl" as well.
  EXPECT_EQ(models::FindOrLoadModelByName("extra.mdl"), loaded);
  EXPECT_EQ(asked, (std::vector<std::string>{"missing.mdl", "missing", "extra.mdl"}));
}

// SetUp installs no loader. The look-up then reports error 24, the code that the loader above
// gives for a missing file, so callers need no separate case for it.
TEST_F(Catalogue, WithoutALoaderNothingCanBeLoaded) {
  const models::LoadResult result = models::FindOrLoadModelByFile("any.mdl");
  EXPECT_EQ(result.model, nullptr);
  EXPECT_EQ(result.error, 24);
}

}  // namespace
