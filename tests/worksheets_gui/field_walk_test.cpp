// A user's walk through every worksheet: each field gets a typed value and is
// committed with Return, each box gets a choice from its list, and each must
// send its line; each worksheet is rendered to a picture for a reader to look
// at, with every caption whole and inside its window.
#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "WorksheetFixture.h"
#include "platform/Beep.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MySpinButton.h"

namespace {

using namespace worksheet_test;
using namespace ui::pages;

struct FieldCase {
  int page;
  const char* button;
  const char* setup;  // a command that opens the field for a value
  const char* field;
  const char* typed;
  const char* line;
};

TEST_F(WorksheetTest, EveryWorksheetFieldSendsItsLine) {
  const FieldCase cases[] = {
      {kReuse, "AAButton", "ASSESSMENT 4", "AA_UD_Factor", "42", "ASSESSMENT \"42\""},
      {kReuse, "SUButton", "SWUNDERSTAND 20", "SU_UD_Factor", "35", "SWUNDERSTAND \"35\""},
      {kMaint, "SUMNButton", "MNUNDERSTAND 20", "SU_UD_MN_Factor", "17", "MNUNDERSTAND \"17\""},
      {kReuse, "UNFMButton", "UNFAMILIAR 0.10", "UNFM_UD_Factor", "0.75", "UNFAMILIAR \"0.75\""},
      {kMaint, "MNUNFMButton", "MNUNFAMILIAR 0.10", "UNFM_UD_MN_Factor", ".25", "MNUNFAMILIAR \".25\""},
      {kFunctionPoints, "FPAdjust", "WSPCAF 1.10", "FPFactor", "1.25", "WSPCAF \"1.25\""},
      {kFunctionPoints, "DSIperFPButton", "WSDSIPFP 90", "DSIperFPFactor", "128", "WSDSIPFP \"128\""},
  };
  StartWith(pages_test::kCocomoII);
  for (const FieldCase& c : cases) {
    Run(c.setup);
    FillAll();
    const auto sent = Open(c.page, c.button, [&c](ui::TWorksheetDialog& d) {
      auto* field = In<ui::TMyEdit>(d, c.field);
      EXPECT_TRUE(field->isEnabled()) << c.field;
      dialog_test::Type(d, c.field, c.typed, true);
      // A letter is not part of a number: it beeps and leaves the text alone.
      platform::ResetBeepCount();
      QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
      QTest::keyClick(field, Qt::Key_Q);
      EXPECT_EQ(platform::BeepCount(), 1) << c.field;
    });
    EXPECT_EQ(sent, std::vector<std::string>{c.line}) << c.field;
  }
}

TEST_F(WorksheetTest, EveryWorksheetBoxSendsItsWordAndTheChosenValue) {
  StartWith(pages_test::kCocomoII);
  Run("WSCA 0 0 2.5");  // every degree of influence now derived, at 2.5
  // The command echo keeps the last few lines: they are read after each choice.
  std::vector<std::string> fp;
  Open(kFunctionPoints, "FPAdjust", [this, &fp](ui::TWorksheetDialog& d) {
    for (int k = 1; k <= 14; ++k) {
      Choose(d, ("MyComboBox" + std::to_string(k)).c_str(), 6);
      for (const std::string& line : LinesSent()) fp.push_back(line);
    }
  });
  const std::vector<std::string> words{"WSCA 0 0", "WSCA 1 0", "WSCA 2 0", "WSCA 3 0", "WSCA 4 0",
                                       "WSCA 0 2", "WSCA 1 2", "WSCA 0 1", "WSCA 1 1", "WSCA 2 1",
                                       "WSCA 3 1", "WSCA 4 1", "WSCA 2 2", "WSCA 3 2"};
  ASSERT_EQ(fp.size(), words.size()) << ::testing::PrintToString(fp);
  for (size_t k = 0; k < words.size(); ++k) EXPECT_EQ(fp[k], words[k] + " 0");
  Use(pages_test::kAda);
  Run("WSAPM 0 0");
  Run("WSAPM 4 0");
  FillAll();
  const auto apm = Open(kModel, "APMButton", [](ui::TWorksheetDialog& d) {
    for (const char* box : {"APMComboBox1", "APMComboBox2", "APMComboBox3", "APMComboBox4", "MNAPMComboBox1",
                            "MNAPMComboBox2"}) {
      Choose(d, box, 5);
    }
  });
  EXPECT_EQ(apm, (std::vector<std::string>{"WSAPM 0 5", "WSAPM 1 5", "WSAPM 2 5", "WSAPM 3 5", "WSAPM 4 5",
                                           "WSAPM 5 5"}));
}

// No named control covers a sibling (a plain frame drawn around others
// aside).
void ExpectNothingCovered(QWidget& window) {
  std::vector<QWidget*> controls;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    const bool frame = std::string(w->metaObject()->className()) == "QFrame";
    // A spin button's two arrows share a pixel row by design.
    const bool arrow = qobject_cast<ui::TMySpinButton*>(w->parentWidget()) != nullptr;
    if (w->isVisibleTo(&window) && !w->objectName().isEmpty() && !frame && !arrow) controls.push_back(w);
  }
  for (size_t a = 0; a < controls.size(); ++a) {
    for (size_t b = a + 1; b < controls.size(); ++b) {
      if (controls[a]->parentWidget() != controls[b]->parentWidget()) continue;
      EXPECT_FALSE(controls[a]->geometry().intersects(controls[b]->geometry()))
          << controls[a]->objectName().toStdString() << " and " << controls[b]->objectName().toStdString();
    }
  }
}

// Every caption whole: a one-line text fits its width, a wrapped one its
// height, and the control lies inside its parent.
void ExpectCaptionsWhole(QWidget& window) {
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window) || w->objectName().isEmpty()) continue;
    const std::string name = w->objectName().toStdString();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->wordWrap()) EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name;
      else EXPECT_LE(label->sizeHint().width(), label->width()) << name;
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      // A push button's hint has a style's least width; its caption is what must fit.
      const bool push = qobject_cast<QPushButton*>(button) != nullptr;
      const int needed = push ? button->fontMetrics().horizontalAdvance(button->text()) + 8 : button->sizeHint().width();
      if (!button->text().isEmpty()) { EXPECT_LE(needed, button->width()) << name; }
    }
    if (QWidget* parent = w->parentWidget(); parent != nullptr && parent != &window) {
      EXPECT_TRUE(parent->rect().contains(w->geometry())) << name;
    }
  }
}

TEST_F(WorksheetTest, EveryWorksheetIsRenderedWithItsCaptionsWholeAndUncovered) {
  struct Shot {
    const char* model;
    int page;
    const char* button;
  } shots[] = {
      {pages_test::kCocomoII, kReuse, "AAButton"},        {pages_test::kCocomoII, kReuse, "SUButton"},
      {pages_test::kCocomoII, kMaint, "SUMNButton"},      {pages_test::kCocomoII, kReuse, "UNFMButton"},
      {pages_test::kCocomoII, kMaint, "MNUNFMButton"},    {pages_test::kCocomoII, kFunctionPoints, "FPAdjust"},
      {pages_test::kCocomoII, kFunctionPoints, "DSIperFPButton"}, {pages_test::kCocomoII, kRates, "UseWorksheet"},
      {pages_test::kAda, kModel, "APMButton"},
  };
  QDir().mkpath(QStringLiteral("screens"));
  StartWith(pages_test::kCocomoII);
  for (const Shot& s : shots) {
    Use(s.model);
    Open(s.page, s.button, [&s](ui::TWorksheetDialog& d) {
      SCOPED_TRACE(s.button);
      ExpectCaptionsWhole(d);
      ExpectNothingCovered(d);
      const QImage image = d.grab().toImage();
      EXPECT_TRUE(image.save(QStringLiteral("screens/worksheet_%1.png").arg(d.objectName())));
    });
  }
}

}  // namespace
