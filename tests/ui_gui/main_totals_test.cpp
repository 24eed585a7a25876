// The automatic-estimation panel and the status bar follow the estimate: the
// totals equal the engine's for the same commands run without a window, the
// switch greys the panel and freezes it, and the layouts follow the model.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <set>
#include "core/Messages.h"

#include "MainWindowFixture.h"
#include "commands/AutoEstimate.h"
#include "core/Calculate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Results.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "platform/PageRecord.h"
#include "reports/ReportToCanvas.h"
#include "ui/main/MainTotals.h"
#include "ui/controls/MyEdit.h"
#include "ui/main/TotalsTexts.h"

namespace {

using ui_test::MainWindowTest;

std::string Text(ui::TMainPelmarForm& form, const char* label) {
  auto* l = form.findChild<QLabel*>(QString::fromLatin1(label));
  return l ? l->text().toStdString() : std::string("(no label ") + label + ")";
}

// The totals as the panel's rules format the engine's results.
struct Totals {
  std::string effort, duration, cost, status0;
};

Totals EngineTotals() {
  core::EstimateRecord* e = core::curest;
  Totals t;
  t.effort = core::FormatEffortGrouped(10, 1, core::PhaseRangeEffort(0, 6));
  t.duration = core::FormatRealGrouped(10, 1, e->completion);
  t.cost = core::FormatRealGrouped(11, 1, core::PhaseRangeCost(0, 6) / 1000.0f);
  t.status0 = e->name.str() + ":  " + core::TrimLeading(t.effort) + " PM,  " + core::TrimLeading(t.duration) +
              " Months";
  return t;
}

// The darkest pixel of the widget as drawn: the colour of its text on the
// panel's light background.
QColor DarkestPixel(QWidget* w) {
  const QImage image = w->grab().toImage();
  QColor darkest(Qt::white);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.lightness() < darkest.lightness()) darkest = c;
    }
  }
  return darkest;
}

class TotalsTest : public MainWindowTest {
 protected:
  // Every value and caption of the panel shows its text in the colour, on
  // its own palette and on the screen.
  void ExpectDrawnIn(const QColor& colour, bool greyed) {
    for (const char* name : {"TotalEffort", "TotalDuration", "TotalCost", "EffortLabel", "DeliveredSize"}) {
      auto* label = form().findChild<QLabel*>(QString::fromLatin1(name));
      ASSERT_NE(label, nullptr) << name;
      EXPECT_EQ(label->palette().color(QPalette::WindowText), colour) << name;
      const QColor drawn = DarkestPixel(label);
      if (greyed) {
        EXPECT_GE(drawn.lightness(), colour.lightness() - 24) << name;
      } else {
        EXPECT_LE(drawn.lightness(), colour.lightness() + 60) << name;
      }
    }
  }
  void Commit(const char* field, const char* value) {
    ui::TMyEdit* edit = form().Field(field);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(value));
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
  }
  Totals Shown() {
    return {Text(form(), "TotalEffort"), Text(form(), "TotalDuration"), Text(form(), "TotalCost"),
            ui::StatusPanelText(0).toStdString()};
  }
  // The same lines in a program without a window, on the same model.
  Totals Headless(const std::string& model, const std::vector<std::string>& lines) {
    form_.reset();
    test_support::ResetProgramState();
    core::InitializeProgram();
    commands::RealDoCommand("");
    commands::RealDoCommand("DBSELECT \"" + model + "\"");
    for (const std::string& line : lines) commands::RealDoCommand(line);
    commands::AutoEstimate();
    return EngineTotals();
  }
};

TEST_F(TotalsTest, ASizeEditShowsTheEnginesTotalsInThePanelAndTheStatusBar) {
  Start();
  Commit("CEDSI", "100000");
  std::vector<std::string> lines = LinesSent();
  ASSERT_EQ(lines, std::vector<std::string>{"DSI \"100000\""});
  const Totals shown = Shown();
  const std::string model = core::TrimTrailing(core::FieldText(core::curest->model->ShortName));
  EXPECT_EQ(Text(form(), "DeliveredSize"), "100,000");
  const Totals expected = Headless(model, lines);
  EXPECT_EQ(shown.effort, expected.effort);
  EXPECT_EQ(shown.duration, expected.duration);
  EXPECT_EQ(shown.cost, expected.cost);
  EXPECT_EQ(shown.status0, expected.status0);
  EXPECT_EQ(shown.status0.rfind("Estimate1:  ", 0), 0u);
  EXPECT_NE(core::TrimLeading(shown.effort), "0.0");
}

TEST_F(TotalsTest, SwitchingOffGreysAndFreezesThePanelAndSwitchingOnRecalculatesAtOnce) {
  Start();
  Commit("CEDSI", "100000");
  const Totals before = Shown();
  auto* button = form().findChild<QToolButton*>(QStringLiteral("AutoCalcButton"));
  auto* item = form().findChild<QAction*>(QStringLiteral("MenuAutomaticEstimation"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("Au&tomatic Estimation"));
  EXPECT_TRUE(item->isChecked());
  QTest::mouseClick(button, Qt::LeftButton);
  Settle();
  EXPECT_FALSE(core::AutomaticEstimation);
  EXPECT_TRUE(button->isChecked());
  EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(button->toolTip(), QStringLiteral("Press to turn auto re-calculation on"));
  ExpectDrawnIn(ui::DisabledTextColor(), true);
  EXPECT_EQ(ui::StatusPanelText(0), QStringLiteral("Estimate1"));

  Commit("CEDSI", "200000");
  EXPECT_FALSE(core::AutomaticEstimation);
  EXPECT_TRUE(button->isChecked());
  EXPECT_EQ(Shown().effort, before.effort);
  EXPECT_EQ(Shown().duration, before.duration);

  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  Settle();
  EXPECT_TRUE(core::AutomaticEstimation);
  EXPECT_FALSE(button->isChecked());
  EXPECT_EQ(button->toolTip(), QStringLiteral("Press to turn auto re-calculation off"));
  EXPECT_NE(Shown().effort, before.effort);
  EXPECT_EQ(Shown().effort, EngineTotals().effort);
  ExpectDrawnIn(QApplication::palette().color(QPalette::WindowText), false);
}

// Captions, heights and the column swap by model family.
TEST_F(TotalsTest, TheLayoutFollowsTheModelsPhasesAndKind) {
  Start();
  Commit("CEDSI", "100000");
  auto* autoest = form().Bar(ui::MainBar::Autoest);
  EXPECT_EQ(autoest->height(), 131);
  EXPECT_EQ(Text(form(), "DevelopmentLabel"), "Development");
  EXPECT_EQ(Text(form(), "ProductivityLabel"), "Productivity");
  EXPECT_EQ(Text(form(), "EffortLabel"), "Effort (PM)");
  EXPECT_EQ(Text(form(), "DurationLabel"), "Duration (Mo)");
  EXPECT_EQ(Text(form(), "IncrementLabel"), "Totals for entire Project");
  const std::string rq = core::ModelPhaseAbbrev(0);
  EXPECT_EQ(Text(form(), "LabelPhaseOne"), rq + ":");
  EXPECT_EQ(Text(form(), "Label5Phases").rfind(rq + "+", 0), 0u);
  EXPECT_TRUE(form().findChild<QWidget*>(QStringLiteral("Panel_for_Total_Size"))->isVisibleTo(autoest));
  EXPECT_TRUE(form().grab().save(QStringLiteral("main_window_totals.png")));

  commands::RealDoCommand("DBSELECT \"COSYSMO 2.0\"");
  Settle();
  EXPECT_TRUE(form().grab().save(QStringLiteral("main_window_cosysmo.png")));
  EXPECT_EQ(autoest->height(), 85);
  EXPECT_EQ(Text(form(), "DevelopmentLabel"), "Systems Engineering");
  EXPECT_EQ(Text(form(), "ProductivityLabel"), "Total");
  EXPECT_EQ(Text(form(), "IncrementLabel"), "");
  EXPECT_EQ(Text(form(), "EffortLabel"), "Effort");
  // Effort, Cost, Duration: the duration and cost columns change places.
  EXPECT_EQ(Text(form(), "DurationLabel"), "Cost");
  EXPECT_EQ(Text(form(), "CurrencyLabel"), "Duration");
  EXPECT_EQ(Text(form(), "RQEffort"), "(Person-Months)");
  EXPECT_EQ(Text(form(), "RQCost"), "(Months)");
  EXPECT_EQ(Text(form(), "RQDuration").rfind("(K", 0), 0u);
  EXPECT_FALSE(form().findChild<QWidget*>(QStringLiteral("Panel_for_Total_Size"))->isVisibleTo(autoest));
  EXPECT_FALSE(form().findChild<QWidget*>(QStringLiteral("TotalEffort"))->isVisibleTo(autoest));
}

// The columns a label's text covers as the label draws it: from its left
// edge, to its right edge or about its middle, by its alignment.
std::pair<int, int> TextColumns(const QLabel& label) {
  const int width = label.fontMetrics().horizontalAdvance(label.text());
  const QRect room = label.contentsRect().translated(label.mapTo(label.window(), QPoint(0, 0)));
  if (label.alignment() & Qt::AlignRight) return {room.right() + 1 - width, room.right()};
  if (label.alignment() & Qt::AlignHCenter) return {room.center().x() - width / 2, room.center().x() + width / 2};
  return {room.left(), room.left() + width - 1};
}

// Every caption and value of the panel shows its whole text, and no two texts
// of one row run into each other, for every model of the catalogue (each
// kind, with and without its TX phase) and for a COSYSMO estimate whose
// sizes differ.
TEST_F(TotalsTest, EveryLabelOfThePanelShowsItsWholeTextForEveryModel) {
  Start();
  std::vector<std::string> names;
  for (const models::ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) {
    names.push_back(core::TrimTrailing(core::FieldText(m->ShortName)));
  }
  ASSERT_GE(names.size(), 4u);
  struct Case {
    std::string model;
    std::vector<std::string> lines;
  };
  std::vector<Case> cases;
  for (const std::string& name : names) cases.push_back({name, {"DSI 100000"}});
  cases.push_back({"COSYSMO 2.0", {"WSSZDIST y 0 1 0 0 1 \"100\"", "BRAK 20"}});
  std::set<uint8_t> kinds;
  bool withTx = false, withoutTx = false, differ = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    commands::RealDoCommand("DBSELECT \"" + c.model + "\"");
    for (const std::string& line : c.lines) {
      commands::RealDoCommand(line);
      EXPECT_EQ(core::LastErrorCode(), -1) << line;
    }
    Settle();
    kinds.insert(core::curest->model->ModelKind);
    (core::curest->model->TaxPhaseEnabled != 0 ? withTx : withoutTx) = true;
    std::vector<QLabel*> shown;
    for (const char* panel : {"Panel_for_Autoest_Results", "Panel_for_Total_Size"}) {
      for (QLabel* label : form().findChild<QWidget*>(QString::fromLatin1(panel))->findChildren<QLabel*>()) {
        if (label->isVisibleTo(form().Bar(ui::MainBar::Autoest)) && !label->text().isEmpty()) shown.push_back(label);
      }
    }
    differ = differ || form().findChild<QWidget*>(QStringLiteral("SizeLabelB"))->isVisibleTo(&form());
    for (QLabel* label : shown) {
      SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"");
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
      EXPECT_GE(label->x(), 0);
      EXPECT_LE(label->geometry().right(), label->parentWidget()->width() - 1);
      for (QLabel* other : shown) {
        if (other == label || other->mapTo(&form(), QPoint(0, 0)).y() != label->mapTo(&form(), QPoint(0, 0)).y()) continue;
        const auto [left, right] = TextColumns(*label);
        const auto [otherLeft, otherRight] = TextColumns(*other);
        EXPECT_TRUE(right < otherLeft || otherRight < left) << "runs into " << other->objectName().toStdString();
      }
    }
  }
  EXPECT_EQ(kinds.size(), 4u);
  EXPECT_TRUE(withTx && withoutTx && differ);
}

// The Size Summary report's figure for the top component: the last text on
// its row.
std::string ReportedTopSize() {
  reports::PageRequest request;
  request.compared[0] = core::curest;
  const platform::SyntheticMetrics metrics;
  const reports::RecordedPage drawn = reports::RecordPage(core::curest, 150, request, metrics);
  const std::string top = core::curest->topcomponent->name.str();
  int row = -1;
  for (const platform::PageItem& item : drawn.page.items) {
    if (item.kind == platform::PageItem::Text && core::TrimLeading(item.text) == top) row = item.y1;
  }
  const platform::PageItem* last = nullptr;
  for (const platform::PageItem& item : drawn.page.items) {
    if (item.kind == platform::PageItem::Text && item.y1 == row && (last == nullptr || item.x1 > last->x1)) last = &item;
  }
  return last != nullptr ? core::TrimLeading(last->text) : std::string("(no row)");
}

// The Developed cell of a COSYSMO estimate is the size its effort equation
// used: the Sizing page's "Developed Size (Size after REVL)", the Size
// Summary's total and the delivered size with its REVL, for every COSYSMO
// model, REVL given before the size (the first fill of the panel already has
// two sizes) and changed after it, by the lines a user types into the
// command window (the COSYSMO models show no REVL page). Without REVL the
// panel shows the one size alone.
TEST_F(TotalsTest, TheDevelopedCellShowsTheSizeAfterRevlForEveryCosysmoModel) {
  Start();
  std::vector<std::string> cosysmo;
  for (const models::ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) {
    if (m->ModelKind == 3) cosysmo.push_back(core::TrimTrailing(core::FieldText(m->ShortName)));
  }
  ASSERT_GE(cosysmo.size(), 2u);
  auto shown = [this](const char* name) { return form().findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(&form()); };
  for (const std::string& model : cosysmo) {
    commands::RealDoCommand("DBSELECT \"" + model + "\"");
    commands::RealDoCommand("BRAK 20");
    commands::RealDoCommand("WSSZDIST y 0 0 0 0 1 \"20\"");
    Settle();
    for (int revl : {20, 0, 50, 20}) {
      SCOPED_TRACE(model + ", REVL " + std::to_string(revl));
      commands::RealDoCommand("BRAK " + std::to_string(revl));
      Settle();
      const double delivered = core::curest->topcomponent->deliveredsize;
      ASSERT_GT(delivered, 0.0);
      const std::string developed = core::TrimLeading(core::FormatSizeGrouped(10, delivered * (100 + revl) / 100));
      EXPECT_EQ(Text(form(), "DevProd"), core::TrimLeading(core::FormatSizeGrouped(10, delivered)));
      EXPECT_EQ(ReportedTopSize(), developed);
      EXPECT_EQ(shown("SizeLabelD"), revl != 0);
      if (revl == 0) continue;
      EXPECT_EQ(Text(form(), "SizeLabelD"), developed);
      EXPECT_EQ(core::TrimLeading(Text(form(), "ProxyEDSIAfter")), developed);
    }
  }
}

// With the TX phase the total row goes below the TX row; without it the
// total row takes the TX row's place and the results start lower.
TEST_F(TotalsTest, TheTaxPhaseAddsARowAndPhaseNamesShowTheirAmpersand) {
  Start();
  models::ModelRecord& model = *core::curest->model;
  model.PhaseNames[0] = core::PadPhaseName("Plans & Requirements");
  auto top = [this](const char* name) { return form().findChild<QWidget*>(QString::fromLatin1(name))->y(); };
  auto shown = [this](const char* name) {
    return form().findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(form().Bar(ui::MainBar::Autoest));
  };
  struct Case {
    bool tx;
    int resultsTop, resultsHeight, totalTop;
  } cases[] = {{true, 7, 117, 98}, {false, 18, 94, 75}};
  for (const Case& c : cases) {
    model.TaxPhaseEnabled = c.tx ? 1 : 0;
    core::RecalcNeeded = true;
    core::curest->needscalc = 1;
    ui::AutoEstimate();
    auto* results = form().findChild<QWidget*>(QStringLiteral("Panel_for_Autoest_Results"));
    EXPECT_EQ(results->y(), c.resultsTop) << c.tx;
    EXPECT_EQ(results->height(), c.resultsHeight) << c.tx;
    EXPECT_EQ(form().Bar(ui::MainBar::Autoest)->height(), 131);
    EXPECT_EQ(top("Total"), c.totalTop) << c.tx;
    EXPECT_EQ(top("TotalEffort"), c.totalTop) << c.tx;
    EXPECT_EQ(shown("TXEffort"), c.tx);
    EXPECT_EQ(Text(form(), "LabelFirstPhase"), "Plans & Requirements");
    std::string d;
    for (int p = 1; p <= model.PhaseCount; ++p) d.append(p > 1 ? "+" : "").append(core::ModelPhaseAbbrev(p));
    EXPECT_EQ(Text(form(), "Label4Phases"), d + ":");
    const std::string tx = c.tx ? "+" + core::ModelPhaseAbbrev(6) : std::string();
    EXPECT_EQ(Text(form(), "Label5Phases"), core::ModelPhaseAbbrev(0) + "+" + d + tx + ":");
  }
}

// Each panel keeps its own width unless its text needs more; a bar too
// narrow for every text takes the room from panels that have some to spare,
// the last ones first; the last panel fills the bar.
TEST(StatusPanels, WidthsFitTheTextsWithinTheBar) {
  using W = std::array<int, ui::kStatusPanels>;
  struct Case {
    const char* what;
    W needed;
    W expected;
  } cases[] = {
      {"short texts", {100, 80, 60, 50, 40}, {250, 200, 90, 70, 100}},
      {"long totals", {300, 80, 60, 50, 40}, {300, 200, 90, 70, 50}},
      {"long parent", {100, 80, 60, 50, 150}, {250, 200, 60, 50, 150}},
      {"both long", {290, 150, 60, 50, 150}, {290, 160, 60, 50, 150}},
      {"too long for the bar", {400, 250, 80, 60, 150}, {400, 250, 80, 60, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::StatusPanelWidths(c.needed, 710), c.expected) << c.what;
}

// Where names may give way (their panels' least widths), the widest name
// gives it first, down to its least; the EAF and level panels stay whole.
TEST(StatusPanels, NamesGiveWayAndTheEafAndLevelStayWhole) {
  using W = std::array<int, ui::kStatusPanels>;
  struct Case {
    const char* what;
    W needed;
    W least;
    W expected;
  } cases[] = {
      {"a long component name", {200, 900, 80, 60, 150}, {200, 100, 80, 60, 80}, {200, 220, 80, 60, 150}},
      {"a long component and parent", {200, 900, 80, 60, 900}, {200, 100, 80, 60, 80}, {200, 185, 80, 60, 185}},
      {"every name long", {900, 900, 80, 60, 900}, {210, 100, 80, 60, 80}, {210, 180, 80, 60, 180}},
      {"names fit", {100, 80, 60, 50, 40}, {50, 40, 60, 50, 30}, {250, 200, 90, 70, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const W widths = ui::StatusPanelWidths(c.needed, c.least, 710);
    EXPECT_EQ(widths, c.expected);
    EXPECT_GE(widths[2], c.needed[2]);
    EXPECT_GE(widths[3], c.needed[3]);
  }
}

// Large totals and a long parent name stay whole in their panels.
TEST_F(TotalsTest, StatusPanelsShowLargeTotalsAndLongParentNamesWhole) {
  Start();
  for (const char* line : {"ESTNAME \"FlightSoftware\"", "RENAME \"Flight Software\"", "SUBCOMP \"Guidance\"",
                           "DSI 9000000", "RELY very hi", "CPLX extra hi"}) {
    commands::DoCommand(line);
  }
  Settle();
  ASSERT_EQ(ui::StatusPanelText(4), QStringLiteral("Parent: Flight Software"));
  // Both texts need more than the panels' own widths.
  auto* totals = form().findChild<QLabel*>(QStringLiteral("StatusPanel0"));
  auto* parent = form().findChild<QLabel*>(QStringLiteral("StatusPanel4"));
  EXPECT_GT(totals->fontMetrics().horizontalAdvance(totals->text()), ui::kStatusWidths[0] - 8)
      << totals->text().toStdString();
  EXPECT_GT(parent->fontMetrics().horizontalAdvance(parent->text()), ui::kStatusWidths[4] - 8);
  int left = 0;
  for (int i = 0; i < ui::kStatusPanels; ++i) {
    auto* panel = form().findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
    ASSERT_NE(panel, nullptr);
    SCOPED_TRACE(panel->text().toStdString());
    EXPECT_EQ(panel->x(), left);
    const int textWidth = panel->fontMetrics().horizontalAdvance(panel->text());
    EXPECT_LE(textWidth, panel->contentsRect().width());
    left += panel->width();
  }
  EXPECT_EQ(left, 710);
}

// A long component name, and a long parent name too: the names are elided in
// their panels, the totals after them whole, and the EAF and "Level:" panels
// stay whole inside the bar.
TEST_F(TotalsTest, LongNamesAreElidedAndTheLevelPanelStaysWhole) {
  Start();
  const std::string name = "Guidance, Navigation & Control (phase 2), 50% reuse";
  struct Case {
    const char* what;
    std::string parent;
    std::string child;
    bool parentElided;
  } cases[] = {
      {"a long component name", "Top", "Sub " + name + " " + name + " " + name, false},
      {"a long parent too", name + " " + name + " " + name, "Sub " + name + " " + name, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    commands::DoCommand("GOTO .t");
    commands::DoCommand("RENAME \"" + c.parent + "\"");
    commands::DoCommand("SUBCOMP \"" + c.child + "\"");
    commands::DoCommand("DSI 20000");
    Settle();
    ASSERT_EQ(core::curest->curcomponent->name.str(), c.child);
    const int bar = std::max(form().findChild<QLabel*>(QStringLiteral("StatusPanel0"))->parentWidget()->width(), 710);
    int left = 0;
    for (int i = 0; i < ui::kStatusPanels; ++i) {
      auto* panel = form().findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
      ASSERT_NE(panel, nullptr);
      SCOPED_TRACE(panel->text().toStdString());
      EXPECT_EQ(panel->x(), left);
      EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
      left += panel->width();
    }
    EXPECT_EQ(left, bar);
    auto* level = form().findChild<QLabel*>(QStringLiteral("StatusPanel3"));
    EXPECT_EQ(level->text(), QStringLiteral("Level:   2"));
    EXPECT_LE(level->x() + level->width(), bar);
    EXPECT_TRUE(ui::StatusPanelText(2).startsWith(QStringLiteral("EAF: "))) << ui::StatusPanelText(2).toStdString();
    const QString component = ui::StatusPanelText(1);
    EXPECT_TRUE(component.startsWith(QStringLiteral("Sub Guidance"))) << component.toStdString();
    EXPECT_TRUE(component.contains(QChar(0x2026) + QStringLiteral(":  "))) << component.toStdString();
    EXPECT_TRUE(component.endsWith(QStringLiteral(" PM"))) << component.toStdString();
    const QString parent = ui::StatusPanelText(4);
    if (c.parentElided) {
      EXPECT_TRUE(parent.startsWith(QStringLiteral("Parent: Guidance"))) << parent.toStdString();
      EXPECT_TRUE(parent.endsWith(QChar(0x2026))) << parent.toStdString();
    } else {
      EXPECT_EQ(parent, QStringLiteral("Parent: Top"));
    }
  }
}

TEST(StatusTexts, EafLevelAndParentAreFormattedToTheirWidths) {
  test_support::ResetProgramState();
  core::InitializeProgram();
  commands::RealDoCommand("");
  core::ComponentRecord* c = core::curest->curcomponent;
  ASSERT_NE(c, nullptr);
  struct Case {
    float effort;
    const char* expected;
  } cases[] = {{0.8765f, "EAF: 0.8765"}, {12.5f, "EAF:12.5000"}, {100.0f, "EAF:*******"}, {0.0f, " "}};
  for (const Case& k : cases) {
    c->effort = {};
    c->effort[1] = k.effort;
    c->nominalpdtop5 = 1.0f;
    EXPECT_EQ(ui::EafText(c), k.expected) << k.effort;
  }
  c->nominalpdtop5 = 0.0f;
  EXPECT_EQ(ui::EafText(c), " ");
  EXPECT_EQ(ui::ParentText(c), "");
  c->level = 12;
  EXPECT_EQ(ui::LevelText(c), "Level:  12");
  test_support::ResetProgramState();
}

}  // namespace
