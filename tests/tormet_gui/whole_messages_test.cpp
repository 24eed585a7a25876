// The model editor's longest messages in real boxes: every error and question
// of its table, and the warnings about a model file whose tables do not total
// (its long path and every table named), each shown whole and wrapped within
// the screen, on the screen of the run and on a small and a large one.
#include <filesystem>
#include <functional>
#include <string>

#include "TormetWindowFixture.h"
#include "support/OtherScreens.h"
#include "support/WholeBoxes.h"
#include "modelfiles/ModelFileWriter.h"
#include "models/Catalogue.h"

namespace tormetgui {
namespace {

namespace fs = std::filesystem;

class WholeMessages : public TormetFileDialogsTest {
 protected:
  void SetUp() override {
    TormetFileDialogsTest::SetUp();
    ASSERT_EQ(Start(), -1);
    platform::InstallMessageBoxes(&shown_);
  }
  void TearDown() override {
    platform::InstallMessageBoxes(&boxes);
    TormetFileDialogsTest::TearDown();
  }
  void ExpectWhole(const std::string& what, const std::function<void()>& raise, const std::string& said) {
    test_support::ExpectWhole(shown_, what, raise, said);
  }
  // COCOMO_85 with a column of each of its tables that does not total, saved
  // as a model file of a path as long as a model holds (255 characters).
  std::string WriteUntotalled() {
    const std::string name = "/Ground segment, embedded, calibrated to the 2019 projects (R&D).mdl";
    std::string folder = folder_.Path().string() + "/";
    while (folder.size() + name.size() < 255) folder += "Calibrated_models_of_the_ground_segment";
    folder.resize(255 - name.size());
    fs::create_directories(folder);
    models::ModelRecord copy = *models::FindModelByName("COCOMO_85");
    copy.Next = nullptr;
    copy.PhaseEffortDistribution[2][1][4] += 10;
    copy.PhaseScheduleDistribution[1][3][2] += 1;
    copy.ActivityDistribution[0][1][1][2] += 1;
    copy.LaborMix[1][1] += 1;
    models::ModelRecord* edited = modelfiles::CurrentModel();
    modelfiles::SetCurrentModel(&copy);
    const std::string path = folder + name;
    EXPECT_TRUE(modelfiles::SaveModelFile(path, true));
    modelfiles::SetCurrentModel(edited);
    return path;
  }

  test_support::WholeBoxes shown_{"whole_tormet_message_"};
};

TEST_F(WholeMessages, EveryErrorAndQuestionOfTheTable) {
  const core::MessageTable table = core::TormetMessageTable();
  const std::string path = folder_.File(std::string(200, 'm') + ".mdl");
  for (int code = 1; code < int(table.codeLines.size()); ++code) {
    if (table.codeLines[code][0] == 0 || code == table.silentCode) continue;
    ExpectWhole("error " + std::to_string(code), [code] { core::Error(code); }, core::ErrorMessageText(code));
  }
  for (int question = 1; question < int(table.questions.size()); ++question) {
    const std::string name = question == table.namedQuestion ? path : "";
    if (core::QuestionText(question, name).empty()) continue;
    ExpectWhole("question " + std::to_string(question), [&] { core::GetPermission(question, name); },
                core::QuestionText(question, name));
  }
}

// The tables are named as the file is opened, and again as each save
// refuses it.
TEST_F(WholeMessages, AModelFileWhoseTablesDoNotTotal) {
  const std::string path = WriteUntotalled();
  ExpectWhole("opened", [&] {
    dialogs.Answer(path);
    ChooseMenuItem("OpenModel1");
  }, "The model is not saved until its tables total.");
  for (const char* save : {"SaveModelAs1", "SaveModel1"}) {
    ExpectWhole(save, [&] { ChooseMenuItem(save); }, "Correct it first.");
  }
}

// The same boxes on a small screen and on a large one.
TEST(WholeMessagesScreens, OnASmallAndALargeScreen) {
  test_support::ExpectPassingOnEachScreen("WholeMessages.*");
}

}  // namespace
}  // namespace tormetgui
