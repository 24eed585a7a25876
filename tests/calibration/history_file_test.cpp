// History files: writing through a replaced file, reading the current and
// the two older layouts, the checks of every record read, and damaged files.
#include <bit>
#include <cmath>
#include <limits>

#include "CalibrationTestSupport.h"
#include "calibration/HistoryFile.h"

namespace calibration_test {
namespace {

using calibration::Histories;

// Little-endian writers for fixtures laid out by offset.
void Put(std::string& b, std::size_t at, uint64_t v, int n) {
  // Writes the low n bytes of v, least significant first: Put(b, 608, 25000, 4) stores A8 61 00
  // 00. The index is not checked, so b must already reach at least at + n bytes.
  for (int k = 0; k < n; ++k) b[at + k] = static_cast<char>(v >> (8 * k));
}
// The bit pattern of the float is stored, not its rounded value, so 1.0f becomes 00 00 80 3F.
void PutF(std::string& b, std::size_t at, float v) { Put(b, at, std::bit_cast<uint32_t>(v), 4); }
// Overwrites in place, and the record keeps its length as long as the text ends inside b. A text
// running past the end would lengthen the record and shift every record appended after it.
void PutText(std::string& b, std::size_t at, const std::string& text) { b.replace(at, text.size(), text); }

// Values of one old-layout fixture record.
struct OldValues {
  // The tests fill this struct by position, so the order of the fields matters: {"Emb", 2, 160,
  // 200, 40000} is name, mode, hours per person-month, effort and size.
  std::string name;
  uint8_t mode = 0;
  int16_t hpm = 152;
  float effort = 100;
  int32_t size = 25000;
};

// A 6.00 record: equation values at 528, estimate from 572, factors from 584,
// actuals at 600, 604 and 608, description at 612.
std::string RecordV600(const OldValues& v) {
  // Bytes that no line below sets stay zero.
  std::string b(6616, '\0');
  PutText(b, 0, ".TORMET 6.00");
  // The name is padded with blanks to 255 characters and ends just before the ID length at 510. A
  // longer name would wrap the unsigned padding count and make the string constructor throw.
  PutText(b, 255, v.name + std::string(255 - v.name.size(), ' '));
  b[510] = 2;
  PutText(b, 511, "AB  ");
  b[515] = 1;
  b[516] = 1;
  b[517] = static_cast<char>(v.mode);
  Put(b, 518, static_cast<uint16_t>(v.hpm), 2);
  for (int k = 0; k < 5; ++k) b[521 + k] = 3;
  // The ten floats run from 1 at 528 to 10 at 564. OlderLayoutsAreConverted looks for the first in
  // EffortCoefficient and the last in AdaAdjustment, so a reader that is off by one slot fails
  // there.
  for (int k = 0; k < 10; ++k) PutF(b, 528 + 4 * k, 1.0f + k);
  // Estimates of 90, 24000 and 11 differ from the default actuals of 100, 25000 and 12, so a
  // reader that mixes up the two groups is noticed.
  PutF(b, 572, 90);
  Put(b, 576, 24000, 4);
  PutF(b, 580, 11);
  PutF(b, 584, 1.2f);
  PutF(b, 588, 1.0f);
  PutF(b, 592, 1.1f);
  PutF(b, 596, 1.0f);
  PutF(b, 600, v.effort);
  PutF(b, 604, 12);
  Put(b, 608, static_cast<uint32_t>(v.size), 4);
  // 11 characters and 5989 blanks make a description of 6000 bytes, which ends at 6612 and leaves
  // the last four bytes zero.
  PutText(b, 612, "Old project" + std::string(5989, ' '));
  return b;
}

// A 5.01 record, packed: name of 12 at 12, ID of 4 at 24, flags at 28.
std::string RecordV501(const OldValues& v) {
  std::string b(6127, '\0');
  PutText(b, 0, ".TORMET 5.01");
  // Only 12 characters fit here, and a longer name makes the padding count wrap as in RecordV600.
  PutText(b, 12, v.name + std::string(12 - v.name.size(), ' '));
  // All four characters of the ID are in use and no length is written with them;
  // OlderLayoutsAreConverted still expects an IdLength of 4.
  PutText(b, 24, "XY12");
  b[28] = 1;
  b[30] = static_cast<char>(v.mode);
  Put(b, 31, static_cast<uint16_t>(v.hpm), 2);
  for (int k = 0; k < 5; ++k) b[34 + k] = 3;
  // From here on the values are those of RecordV600 at other offsets, which lets one set of
  // expectations serve both layouts.
  for (int k = 0; k < 10; ++k) PutF(b, 39 + 4 * k, 1.0f + k);
  PutF(b, 83, 90);
  Put(b, 87, 24000, 4);
  PutF(b, 91, 11);
  PutF(b, 95, 1.2f);
  PutF(b, 99, 1.0f);
  PutF(b, 103, 1.1f);
  PutF(b, 107, 1.0f);
  PutF(b, 111, v.effort);
  PutF(b, 115, 12);
  Put(b, 119, static_cast<uint32_t>(v.size), 4);
  PutText(b, 123, "Old project" + std::string(5989, ' '));
  return b;
}

// Each test starts in calibration mode 0 with a list that holds just the default history. List,
// mode and last error code live outside the fixture, so a test that reads several files calls
// Fresh between them.
class HistoryFile : public CalibrationTest {
 protected:
  void SetUp() override {
    CalibrationTest::SetUp();
    calibration::SetCalibrationMode(0);
    ASSERT_TRUE(calibration::EnsureHistoryList(0));
  }
  // Three tagged organic histories of the reference fixture, saved.
  std::string SavedFile() {
    // The default history makes way for these three, so the file holds three records. They also
    // stay in the list; a caller that wants to read the file into an untouched list calls Fresh
    // first.
    AddAll({{"H1", 10000, 40, 10}, {"H2", 50000, 200, 16, 1.2f}, {"H3", 120000, 480, 22, 0.9f, 1.1f}});
    std::string path = dir_.File("all.hst");
    // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile
    // in a function that returns a string.
    EXPECT_TRUE(calibration::SaveAllHistoriesAs(path));
    return path;
  }
  // Brings back the state after SetUp and also forgets earlier message boxes and errors, so that
  // what a test then sees comes from its next read.
  void Fresh() {
    calibration::ResetHistories();
    calibration::SetCalibrationMode(0);
    ASSERT_TRUE(calibration::EnsureHistoryList(0));
    boxes_.Clear();
    core::ClearLastErrorCode();
  }
  // Returns the error code of this read alone, -1 if it set none. Message boxes are not cleared
  // here, so LastText can still be that of an earlier read unless Fresh ran before.
  int Read(const std::string& bytes) {
    std::string path = dir_.File("in.hst");
    WriteBytes(path, bytes);
    core::ClearLastErrorCode();
    calibration::ReadHistoryFile(path);
    return core::LastErrorCode();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const HistoryRecord* h : Histories()) names.push_back(Trimmed(h->Name));
    return names;
  }
};

TEST_F(HistoryFile, SaveAllAndReadBack) {
  std::string path = SavedFile();
  std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 3 * calibration::kHistoryRecordSize);
  EXPECT_EQ(bytes.substr(0, 12), ".TORMET 8000");
  // The second record starts at 6632, which pins the record size as a plain number beside the
  // constant used above.
  EXPECT_EQ(bytes.substr(6632, 12), ".TORMET 8000");
  std::vector<calibration::HistoryImage> written;
  for (const HistoryRecord* h : Histories()) {
    EXPECT_EQ(h->Modified, 0);
    // The images are taken after the save, which clears Modified, and before Fresh, which empties
    // the list the pointers come from.
    written.push_back(calibration::HistoryImageOf(*h));
  }
  Fresh();
  calibration::ReadHistoryFile(path);
  EXPECT_EQ(core::LastErrorCode(), -1);
  EXPECT_TRUE(boxes_.Shown().empty());
  // The untouched default history stays with the current layout.
  ASSERT_EQ(Names(), (std::vector<std::string>{"History1", "H1", "H2", "H3"}));
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(calibration::HistoryImageOf(*Histories()[k + 1]), written[k]) << k;
  }
  // The last record read becomes the current history.
  EXPECT_EQ(calibration::CurrentHistory(), Histories()[3]);
}

TEST_F(HistoryFile, TheProposedFileNameIsOneFileNameWithoutControlCharacters) {
  // Control characters inside a name turn into blanks and those at its ends vanish, slashes become
  // underscores, and other punctuation stays. A name with nothing left gives "*.hst".
  const std::pair<std::string, std::string> cases[] = {
      {"Solo", "Solo.hst"},
      {"Ground\nstation\t2019\r", "Ground station 2019.hst"},
      {std::string("\x01\x7f" "Probe", 7), "Probe.hst"},
      {"R&D (phase 2), 50% don't", "R&D (phase 2), 50% don't.hst"},
      {"../up/over", ".._up_over.hst"},
      {"\n\t", "*.hst"},
  };
  HistoryRecord& h = Add({"Solo", 1000, 5, 3});
  for (const auto& [name, proposed] : cases) {
    modelfiles::PadInto(h.Name, name);
    EXPECT_EQ(calibration::ProposedHistoryFileName(), proposed) << name;
  }
}

TEST_F(HistoryFile, SaveTheCurrentHistory) {
  Add({"Solo", 1000, 5, 3});
  EXPECT_EQ(calibration::ProposedHistoryFileName(), "Solo.hst");
  std::string path = dir_.File("solo.hst");
  // The old file is longer than one record of 6632 bytes, so any rest of it left behind would show
  // in the size.
  WriteBytes(path, std::string(20000, 'x'));
  ASSERT_TRUE(calibration::SaveHistoryAs(path));
  EXPECT_EQ(ReadBytes(path).size(), calibration::kHistoryRecordSize);
  EXPECT_EQ(calibration::CurrentHistory()->Modified, 0);
}

TEST_F(HistoryFile, FailedWritesKeepTheFlagsAndTheOldFile) {
  Add({"Solo", 1000, 5, 3});
  EXPECT_FALSE(calibration::SaveAllHistoriesAs(dir_.File("missing/dir/x.hst")));
  EXPECT_EQ(core::LastErrorCode(), 24);
  // A directory in the way cannot be opened as a file.
  fs::create_directories(dir_.File("taken.hst/inside"));
  EXPECT_FALSE(calibration::SaveAllHistoriesAs(dir_.File("taken.hst")));
  EXPECT_EQ(core::LastErrorCode(), 24);
  // A device that refuses the records: the write fails.
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(calibration::SaveAllHistoriesAs("/dev/full"));
    EXPECT_EQ(core::LastErrorCode(), 29);
  }
  // After the failed saves the history still counts as modified, so its changes are not taken for
  // saved.
  EXPECT_EQ(calibration::CurrentHistory()->Modified, 1);
  for (const auto& entry : fs::directory_iterator(dir_.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(HistoryFile, FilesOfNoKnownKind) {
  struct Case {
    std::string bytes;
    int error;
    std::size_t histories;
    bool converted;
  };
  // Ten characters are too few for a signature and give 22. A whole signature with no whole record
  // after it is a valid file without histories, and the older one still reports a conversion. The
  // one history counted is the default.
  const std::vector<Case> cases = {
      {"", 22, 1, false},
      {".TORMET 80", 22, 1, false},
      {"set model x\r\n", 22, 1, false},
      {".TORMET 8000", -1, 1, false},
      {".TORMET 5.01", -1, 1, true},
  };
  for (const Case& c : cases) {
    Fresh();
    EXPECT_EQ(Read(c.bytes), c.error) << c.bytes;
    EXPECT_EQ(Histories().size(), c.histories) << c.bytes;
    // Comparing the two truth values also checks that the conversion message is absent where none
    // is expected.
    EXPECT_EQ(boxes_.LastText() == "Converted history to latest format.", c.converted) << c.bytes;
  }
  Fresh();
  // A file that does not exist ends in the same code as one of unknown kind.
  calibration::ReadHistoryFile(dir_.File("none.hst"));
  EXPECT_EQ(core::LastErrorCode(), 22);
}

TEST_F(HistoryFile, BytesAfterTheLastWholeRecordAreIgnored) {
  // Two records stay whole and the third is replaced by 100 bytes, too few for a record, so H3 is
  // missing without an error or a message.
  std::string bytes = ReadBytes(SavedFile()).substr(0, 2 * calibration::kHistoryRecordSize) + std::string(100, 'z');
  Fresh();
  EXPECT_EQ(Read(bytes), -1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"History1", "H1", "H2"}));
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(HistoryFile, OlderLayoutsAreConverted) {
  for (auto layout : {RecordV600, RecordV501}) {
    Fresh();
    // Org has mode 0, the calibration mode, and is tagged on reading; Emb has mode 2 and is not.
    EXPECT_EQ(Read(layout({"Org", 0}) + layout({"Emb", 2, 160, 200, 40000})), -1);
    EXPECT_EQ(boxes_.LastText(), "Converted history to latest format.");
    // The untouched default history made way for the first record.
    ASSERT_EQ(Names(), (std::vector<std::string>{"Org", "Emb"}));
    const HistoryRecord& org = *Histories()[0];
    const HistoryRecord& emb = *Histories()[1];
    EXPECT_EQ(Trimmed(org.Signature), ".TORMET 8000");
    EXPECT_EQ(org.Modified, 0);
    EXPECT_EQ(org.Tagged, 1);
    EXPECT_EQ(emb.Tagged, 0);  // not of the calibration mode
    EXPECT_EQ(emb.HoursPerPM, 160);
    EXPECT_EQ(emb.ActualEffort, 200);
    EXPECT_EQ(emb.ActualSize, 40000.0);
    EXPECT_EQ(org.EstimatedSize, 24000.0);
    EXPECT_EQ(org.EstimatedEffort, 90);
    EXPECT_EQ(org.EstimatedDuration, 11);
    EXPECT_FLOAT_EQ(org.EffortMultiplierProduct, 1.2f);
    EXPECT_FLOAT_EQ(org.Sced, 1.1f);
    EXPECT_EQ(org.ActualDuration, 12);
    EXPECT_EQ(org.EffortCoefficient, 1.0f);
    EXPECT_EQ(org.AdaAdjustment, 10.0f);
    EXPECT_EQ(org.ModpOffset, 0);
    EXPECT_EQ(std::string(org.Description.data(), 12), "Old project ");
  }
  // The list still holds the result of the last pass, so these two checks concern the 5.01 record
  // only.
  EXPECT_EQ(std::string(Histories()[0]->Id.data(), 4), "XY12");
  EXPECT_EQ(Histories()[0]->IdLength, 4);
}

TEST_F(HistoryFile, FamilyChecks) {
  // The current model is set as a plain pointer to this copy, which the test owns, so model_ must
  // be made current again before the copy is destroyed.
  auto cosysmo = std::make_unique<models::ModelRecord>(*model_);
  cosysmo->ModelKind = models::kModelKindCOSYSMO;
  modelfiles::SetCurrentModel(cosysmo.get());
  Fresh();
  // The refusal is told by a message only; the error code stays -1.
  EXPECT_EQ(Read(RecordV600({"Org"})), -1);
  EXPECT_EQ(boxes_.LastText(), "Can't read a COCOMO history when the current database is for COSYSMO.");
  EXPECT_EQ(Names(), (std::vector<std::string>{"History1"}));
  // The 5.01 layout is read under a COSYSMO model, each record tagged.
  Fresh();
  EXPECT_EQ(Read(RecordV501({"Org", 2})), -1);
  // The record has mode 2 while the calibration mode is 0, so under the COCOMO 81 model it would
  // have stayed untagged.
  EXPECT_EQ(Histories()[0]->Tagged, 1);
  modelfiles::SetCurrentModel(model_.get());

  Fresh();
  std::string bytes = ReadBytes(SavedFile());
  // Byte 520 of a record is its model kind. Kind 3 is a valid value that does not fit the current
  // model, so H3 is dropped with a message, whereas kind 4 in UnsoundRecordsAreRefusedWith32 is an
  // error.
  bytes[2 * calibration::kHistoryRecordSize + 520] = 3;
  Fresh();
  EXPECT_EQ(Read(bytes), -1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"History1", "H1", "H2"}));
  EXPECT_EQ(boxes_.LastText(),
            "The history file contained one or more histories that don't match the current database.\n"
            "All those histories have been deleted.");
}

TEST_F(HistoryFile, DuplicateNamesAreAskedOncePerRecord) {
  std::string path = SavedFile();
  boxes_.Clear();
  boxes_.Answer(platform::mrOk);
  boxes_.Answer(platform::mrCancel);
  // The saved histories are still in the list, so each name in the file is taken. OK keeps the
  // second H1. Cancel at H2 drops that record and ends the reading, since H3 is never asked about.
  calibration::ReadHistoryFile(path);
  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_EQ(boxes_.Shown()[0].text,
            "The history file contains a history named \"H1\".\nThat name is already in use.  OK to have duplicate "
            "names?");
  EXPECT_EQ(Names(), (std::vector<std::string>{"H1", "H2", "H3", "H1"}));
}

TEST_F(HistoryFile, UnsoundRecordsAreRefusedWith32) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::string what;
    std::size_t at;
    std::string bytes;
  };
  std::string nanBytes(4, '\0');
  Put(nanBytes, 0, std::bit_cast<uint32_t>(nan), 4);
  // Each case spoils one field of the current layout. Numbers are little-endian, so 1000 hours,
  // hex 03E8, is stored as E8 03.
  const std::vector<Case> cases = {
      {"rating 0", 521, std::string(1, '\0')}, {"rating 7", 525, "\x07"},     {"mode 3", 517, "\x03"},
      {"kind 4", 520, "\x04"},                 {"HPM 0", 518, std::string(2, '\0')},
      {"HPM 1000", 518, "\xE8\x03"},           {"ID length 5", 510, "\x05"}, {"effort NaN", 604, nanBytes},
      {"signature", 0, ".TORMET 7000"},
  };
  std::string good = ReadBytes(SavedFile());
  for (const Case& c : cases) {
    std::string bytes = good;
    // The damage goes into the second record: H1 before it is kept, and H3 after it is not read
    // although it is sound.
    bytes.replace(calibration::kHistoryRecordSize + c.at, c.bytes.size(), c.bytes);
    Fresh();
    EXPECT_EQ(Read(bytes), 32) << c.what;
    EXPECT_EQ(Names(), (std::vector<std::string>{"History1", "H1"})) << c.what;
  }
  // An older record refused: the half-read history goes without a question.
  std::string old = RecordV501({"A"}) + RecordV501({"B", 7});
  Fresh();
  EXPECT_EQ(Read(old), 32);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(boxes_.Shown().size(), 1u);
}

// Truncated and corrupted copies of valid files of each layout end in a
// numbered error, a message or success, and leave only sound histories.
TEST_F(HistoryFile, DamagedCopiesNeverCrash) {
  std::vector<std::string> goods = {ReadBytes(SavedFile()), RecordV600({"A"}) + RecordV600({"B", 1}),
                                    RecordV501({"A"}) + RecordV501({"B", 2})};
  // The fixed seed gives the same sequence on each run, so a trial number in a failure message
  // leads back to the same bytes.
  std::mt19937 random(20241214);
  for (int trial = 0; trial < 300; ++trial) {
    std::string bytes = goods[trial % goods.size()];
    // Every fourth trial loses at least one byte and may lose all of them. As there are three
    // files, each layout gets its share of cuts: trials 0, 4 and 8 cut the first, second and
    // third.
    if (trial % 4 == 0) bytes.resize(random() % bytes.size());
    int flips = 1 + static_cast<int>(random() % 8);
    // Changes fall in the first 700 bytes, where the checked fields of the first record lie. The
    // test for empty comes first because a remainder by a size of 0 is undefined.
    for (int k = 0; k < flips && !bytes.empty(); ++k) bytes[random() % std::min<std::size_t>(bytes.size(), 700)] =
                                                          static_cast<char>(random());
    Fresh();
    int error = Read(bytes);
    EXPECT_TRUE(error == -1 || error == 22 || error == 32) << trial << ": " << error;
    for (const HistoryRecord* h : Histories()) {
      EXPECT_TRUE(h->Mode <= 2 && h->ModelKind <= 3 && h->HoursPerPM >= 1 && h->IdLength <= 4) << trial;
      EXPECT_TRUE(std::isfinite(h->ActualEffort) && std::isfinite(h->ActualSize)) << trial;
    }
  }
}

}  // namespace
}  // namespace calibration_test
