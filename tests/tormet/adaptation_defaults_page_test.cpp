// The adaptation and maintenance default pages: what each radio button
// sends, when the user-value cells show and take a value, which field each
// plain cell shows, and the limits the command processor keeps.
#include "PageCellHelpers.h"
#include "TormetFixture.h"
#include "editor/AdaptationDefaultsPage.h"

namespace tormettest {
namespace {

using editor::DefaultsGroup;
using editor::DefaultsPage;

class DefaultsPages : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    model = &Edit("COCOMO_85");
  }
  models::ModelRecord* model = nullptr;
};

// Every button of every group: a rating is stored as the setting; "User:"
// keeps the user value and makes the setting "user".
TEST_F(DefaultsPages, EachButtonStoresItsSetting) {
  model->AaValue = 12;
  model->SuValue = 34;
  model->UnfmValue = 0.2f;
  model->MnSuValue = 56;
  model->MnUnfmValue = 0.4f;
  const auto before = *model;
  int buttons = 0;
  for (const editor::DefaultsGroupEntry& g : editor::DefaultsGroups()) {
    for (const editor::DefaultsButton& b : g.buttons) {
      editor::SetDefaultsGroup(g.group, b.setting);
      EXPECT_EQ(editor::DefaultsSetting(g.group), b.setting) << b.name;
      ++buttons;
    }
  }
  EXPECT_EQ(buttons, 6 + 6 + 7 + 7 + 8);
  EXPECT_EQ(model->AaValue, before.AaValue);
  EXPECT_EQ(model->SuValue, before.SuValue);
  EXPECT_FLOAT_EQ(model->UnfmValue, before.UnfmValue);
  EXPECT_EQ(model->MnSuValue, before.MnSuValue);
  EXPECT_FLOAT_EQ(model->MnUnfmValue, before.MnUnfmValue);
}

// "Nominal" greys and blanks the SU cell, "User:" brings the value back;
// the maintenance unfamiliarity shows its own value, not the development one.
TEST_F(DefaultsPages, UserCellsShowOnlyWhileTheSettingIsUser) {
  model->SuValue = 34;
  model->UnfmValue = 0.2f;
  model->MnUnfmValue = 0.4f;
  editor::SetUnderstandingDefault(6);
  EXPECT_FALSE(editor::DefaultsCellEnabled(DefaultsPage::Adaptation, 1, 2));
  EXPECT_EQ(editor::DefaultsCellText(DefaultsPage::Adaptation, 1, 2), " ");
  editor::SetUnderstandingDefault(editor::kUserSetting);
  EXPECT_TRUE(editor::DefaultsCellEnabled(DefaultsPage::Adaptation, 1, 2));
  EXPECT_EQ(editor::DefaultsCellText(DefaultsPage::Adaptation, 1, 2), " 34");
  editor::SetMaintenanceUnderstanding(editor::kUseDevelopmentSetting);
  EXPECT_FALSE(editor::DefaultsCellEnabled(DefaultsPage::Maintenance, 1, 1));
  editor::SetUnfamiliarityDefault(editor::kUserSetting);
  editor::SetMaintenanceUnfamiliarity(editor::kUserSetting);
  EXPECT_EQ(editor::DefaultsCellText(DefaultsPage::Adaptation, 1, 3), "0.20");
  EXPECT_EQ(editor::DefaultsCellText(DefaultsPage::Maintenance, 1, 2), "0.40");
  // A value typed in a user cell keeps the setting "user".
  CommitCell(CellAt(editor::DefaultsCells(DefaultsPage::Maintenance), 1, 2), "0.55");
  EXPECT_FLOAT_EQ(model->MnUnfmValue, 0.55f);
  EXPECT_EQ(editor::DefaultsSetting(DefaultsGroup::MnUnfamiliarity), editor::kUserSetting);
}

// Each plain cell shows its own field in its own width.
TEST_F(DefaultsPages, PlainCellsShowTheirFields) {
  model->AdaptPercent = {11, 22, 33};  // CM, DM, IM
  model->Cpi = 4;
  model->Brak = 5;
  model->Pact = 66;
  model->Amcf = 777;
  struct Case {
    DefaultsPage page;
    int column;
    const char* text;
    const char* command;
  } cases[] = {{DefaultsPage::Adaptation, 1, " 22", "11 "}, {DefaultsPage::Adaptation, 2, " 11", "12 "},
               {DefaultsPage::Adaptation, 3, " 33", "13 "}, {DefaultsPage::Adaptation, 4, "4", "14 "},
               {DefaultsPage::Adaptation, 5, "  5", "71 "}, {DefaultsPage::Maintenance, 1, " 66", "6 "},
               {DefaultsPage::Maintenance, 2, "777", "72 "}};
  for (const Case& c : cases) {
    EXPECT_EQ(editor::DefaultsCellText(c.page, 2, c.column), c.text) << c.command;
    const editor::CellSetup& cell = CellAt(editor::DefaultsCells(c.page), 2, c.column);
    EXPECT_EQ(cell.command, c.command);
    EXPECT_EQ(cell.width, 8 * cell.maxLength + 8) << c.command;
    EXPECT_EQ(cell.above, (std::array<int, 2>{2, c.column}));
  }
}

// CPI beyond 5 is error 15; a percentage beyond 999 error 16; an
// unfamiliarity beyond 1.0 is ignored.
TEST_F(DefaultsPages, ValuesOutsideTheirRangesAreRefused) {
  const auto cells = editor::DefaultsCells(DefaultsPage::Adaptation);
  model->Cpi = 2;
  CommitCell(CellAt(cells, 2, 4), "6");
  EXPECT_EQ(core::LastErrorCode(), 15);
  EXPECT_EQ(model->Cpi, 2);
  core::ClearLastErrorCode();
  CommitCell(CellAt(cells, 2, 1), "1000");
  EXPECT_EQ(core::LastErrorCode(), 16);
  model->UnfmValue = 0.3f;
  CommitCell(CellAt(cells, 1, 3), "1.5");
  EXPECT_FLOAT_EQ(model->UnfmValue, 0.3f);
  EXPECT_EQ(CellAt(cells, 2, 1).maxLength, 3) << "1000 cannot be typed in DM";
}

}  // namespace
}  // namespace tormettest
