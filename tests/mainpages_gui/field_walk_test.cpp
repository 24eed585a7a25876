// A user's walk through every notebook page: every input field and grid cell
// shown gets a typed value with the punctuation its picture allows, is
// committed with Return, and must send the line of its field.
#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <map>
#include <set>

#include "PagesFixture.h"
#include "ui/main/MainTabs.h"
#include "core/NumberText.h"
#include "ui/controls/Tags.h"

namespace {

using pages_test::PagesTest;

constexpr int kBreakagePage = 7;
constexpr int kMaintPage = 10;
constexpr int kFilterPage = 11;
constexpr int kSchedulePage = 12;

// The command words of the fields the window is designed with.
const std::map<std::string, std::string>& DesignedWords() {
  static const std::map<std::string, std::string> words = [] {
    std::map<std::string, std::string> w{
        {"EName", "ESTNAME"}, {"EID", "ESTID"},       {"CName", "RENAME"},     {"CID", "ID"},
        {"CEDSI", "DSI"},     {"BRAK", "BRAK"},       {"CWDM", "DM"},          {"CWCM", "CM"},
        {"CWIM", "IM"},       {"CPI", "CPI"},         {"ADSI", "ADSI"},        {"NDSI", "NDSI"},
        {"AMCF", "AMCF"},     {"PACT", "PACT"},       {"EComment", "ESTCOMM"}, {"Comment", "COMMENT"},
        {"TotalInputDuration", "WSSCHEDULE t"},
    };
    const char* phases[] = {"PS", "SD", "SB", "DD", "IT"};
    for (int i = 0; i < 5; ++i) {
      w[std::string("Delay") + phases[i]] = "WSDELAY 1 " + std::to_string(101 + i);
      w[std::string("Duration") + phases[i]] = "WSSCHEDULE " + std::to_string(101 + i);
    }
    for (int n = 1; n <= 15; ++n) {
      const int type = (n - 1) % 5, complexity = (n - 1) / 5;
      w["FPEdit" + std::to_string(n)] = "WSFP " + std::to_string(type) + " " + std::to_string(complexity) +
                                        (n == 7 || n == 9 ? " " : "");
    }
    return w;
  }();
  return words;
}

// A valid value for the picture, with the punctuation it allows.
std::string ValueFor(const ui::TMyEdit* field) {
  const std::string& picture = field->PelmarFormat;
  std::string value;
  if (picture == "N") value = "Walk R&D (phase 2), 50%";
  else if (picture == "T") value = "R&D (phase 2), 50% don't";
  else if (picture == "5") value = "3";
  else if (picture == "XX.X") value = "12.5";
  else if (picture == "XXX.X") value = "123.5";
  else if (picture == "PX.X") value = "-1.5";
  else value = "42";
  return value.substr(0, static_cast<size_t>(field->MaxCharacters()));
}

class FieldWalkTest : public PagesTest {
 protected:
  // The word the field's line starts with, as the window's design gives it
  // for that field; prefix: only the start of the word is fixed.
  std::string WordOf(ui::TMyEdit* field, bool& prefix) {
    prefix = false;
    auto designed = DesignedWords().find(field->objectName().toStdString());
    if (designed != DesignedWords().end()) return designed->second;
    ui::TMainPelmarForm& f = form();
    const char* codes[] = {"RQ", "PD", "DD", "CT", "IT", "P5", "TX", "MN"};
    for (int p = 0; p < ui::kCostPhases; ++p) {
      if (f.CostEdit[p] == field) return std::string(codes[p]) + "COST";
    }
    const int first = ui::Tag(W("Bevel_for_Filter"));
    for (int p = 0; p <= 6; ++p) {
      for (int c = 1; c <= 5; ++c) {
        const std::string tail = std::to_string(100 + p) + " " + std::to_string(first + c - 1) + " ";
        if (f.EffortFilterEdit[p][c] == field) return "EFILTER " + tail;
        if (f.ScheduleFilterEdit[p][c] == field) return "SFILTER " + tail;
      }
    }
    if (f.MaintenanceFilterEdit == field) return "EFILTER 107 1 ";
    for (int i = 0; i < ui::kLaborClassRows; ++i) {
      if (f.LaborNameEdit[i] == field) return "WSNAME " + std::to_string(i) + " ";
      if (f.LaborRateEdit[i] == field) return "WSCOST " + core::FormatInt(i, 2) + " 0 ";
    }
    prefix = true;
    return "WSSZDIST y ";
  }

  // Shows the tab's page by a click on the tab; the page shown.
  int ShowTab(int tab) {
    QTabBar* tabs = form().TabSet();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    Settle();
    const int page = ui::NotebookPageOfTab(form(), tab);
    EXPECT_EQ(form().Notebook()->currentIndex(), page);
    return page;
  }

  void Click(const char* name) {
    auto* button = W<QAbstractButton>(name);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    Settle();
  }

  // Clicks into the field, types its value and commits it with Return.
  void TypeInto(ui::TMyEdit* field) {
    SCOPED_TRACE(field->objectName().toStdString() + " " + field->PelmarCommand);
    const std::string value = ValueFor(field);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    Settle();
    ASSERT_TRUE(field->hasFocus());
    field->selectAll();
    LinesSent();
    QTest::keyClicks(field, QString::fromLatin1(value.c_str()));
    EXPECT_EQ(field->Text(), value);
    bool prefix = false;
    const std::string word = WordOf(field, prefix);
    QTest::keyClick(field, Qt::Key_Return);
    Settle();
    const std::vector<std::string> sent = LinesSent();
    ASSERT_FALSE(sent.empty());
    const std::string tail = " \"" + value + "\"";
    if (prefix) {
      EXPECT_EQ(sent.front().rfind(word, 0), 0u) << sent.front();
      EXPECT_EQ(sent.front().substr(sent.front().size() - tail.size() - 4), " 0 1" + tail) << sent.front();
    } else {
      EXPECT_EQ(sent.front(), word + tail);
    }
    walked_.insert(field->objectName().isEmpty() ? field->PelmarCommand : field->objectName().toStdString());
  }

  // Every field on the widget that the user can reach (the floating delay
  // field of the phasing picture belongs to the picture's own tests).
  void WalkFields(QWidget* parent) {
    for (ui::TMyEdit* field : parent->findChildren<ui::TMyEdit*>()) {
      if (field->isVisible() && field->isEnabled() && field != form().Field("DELAYMyEdit")) TypeInto(field);
    }
  }

  // A breakage cell opened with a double-click, typed and committed.
  void WalkBreakage() {
    auto* grid = W<QTableWidget>("BreakageStringGrid");
    ASSERT_NE(grid, nullptr);
    const QPoint cell = grid->visualItemRect(grid->item(1, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    Settle();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    LinesSent();
    QTest::keyClicks(editor, QStringLiteral("25"));
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(LinesSent(), std::vector<std::string>{"WSBREAKAGE  2 25"});
  }

  void WalkTab(int tab) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    const int page = ShowTab(tab);
    if (page == kBreakagePage) return WalkBreakage();
    if (page == kFilterPage && !W<QAbstractButton>("EstimateFilterRadioButton")->isChecked()) {
      Click("EstimateFilterRadioButton");
    }
    QWidget* shown = form().Notebook()->widget(page);
    if (page == kSchedulePage) {
      Click("RB_Schedule_Total");
      WalkFields(shown);
      Click("RB_Schedule_Phases");
    }
    if (page == kMaintPage) {
      Click("COCOMO81_MN");
      WalkFields(shown);
      Click("COCOMOII_MN");
    }
    WalkFields(shown);
  }

  void WalkEveryPage() {
    WalkFields(form().Bar(ui::MainBar::EstimateBar));
    WalkFields(form().Bar(ui::MainBar::ComponentBar));
    for (int tab = 0; tab < form().TabSet()->count(); ++tab) WalkTab(tab);
  }

  std::set<std::string> walked_;
  // Walks every page of a new estimate of the model; the fields named are
  // among those the walk must reach.
  void WalkModel(const char* model, const std::vector<const char*>& fields) {
    StartWith(model);
    WalkEveryPage();
    for (const char* field : fields) EXPECT_TRUE(walked_.count(field)) << field;
  }
};

TEST_F(FieldWalkTest, EveryFieldOfACocomo81EstimateSendsItsLine) {
  WalkModel(pages_test::kCocomo81,
            {"EName", "EID", "CName", "CID", "CEDSI", "BRAK", "CWDM", "CWCM", "CWIM", "CPI", "ADSI", "NDSI", "PACT",
             "FPEdit1", "FPEdit15", "EComment", "Comment", "RQCOST", "MNCOST", "EFILTER 107 1 ",
             "EFILTER 100 1 ", "SFILTER 100 5 ", "WSNAME 0 "});
}

TEST_F(FieldWalkTest, EveryFieldOfACocomoIIEstimateSendsItsLine) {
  WalkModel(pages_test::kCocomoII, {"EName", "CEDSI", "BRAK", "CWDM", "NDSI", "AMCF", "FPEdit7", "EComment", "Comment",
                                    "EFILTER 101 1 ", "WSNAME 11 ", "WSCOST 11 0 "});
}

TEST_F(FieldWalkTest, EveryFieldOfACosysmoEstimateSendsItsLine) {
  WalkModel(pages_test::kCosysmo, {"EName", "CName", "EComment", "Comment", "TotalInputDuration", "DelayPS",
                                  "DurationDD", "PDCOST", "WSNAME 0 ", "WSSZDIST y 0 0 0 0 1",
                                  "WSSZDIST y 3 2 0 0 1"});
}

// The totals panel follows a committed size.
TEST_F(FieldWalkTest, TheTotalsFollowACommittedSize) {
  StartWith(pages_test::kCocomo81);
  ASSERT_EQ(ShowTab(0), 0);
  ui::TMyEdit* size = form().Field("CEDSI");
  std::vector<double> efforts;
  for (const char* typed : {"10000", "40000"}) {
    QTest::mouseClick(size, Qt::LeftButton, {}, QPoint(4, size->height() / 2));
    size->selectAll();
    QTest::keyClicks(size, QString::fromLatin1(typed));
    QTest::keyClick(size, Qt::Key_Return);
    Settle();
    QString shown = W<QLabel>("TotalEffort")->text();
    shown.remove(QLatin1Char(','));
    efforts.push_back(shown.trimmed().section(QLatin1Char(' '), 0, 0).toDouble());
  }
  EXPECT_GT(efforts[0], 0.0);
  EXPECT_GT(efforts[1], 3.0 * efforts[0]);  // effort grows faster than size
}

}  // namespace
