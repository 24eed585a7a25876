// The SLOC and Size Distribution dialogs: opened from the size field's
// right-click menu, edited through their dialog-only commands, applied into
// the component, the rules message, the switch to 1,000 trials, and what a
// close without OK puts back.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWindow>
#include <QTabBar>
#include <QTest>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "DialogGestures.h"
#include "PagesFixture.h"
#include "core/Component.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtMessageBoxes.h"
#include "support/FormPlacement.h"
#include "ui/dialogs/DistributionDialogs.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainTabs.h"
#include "ui/controls/MyEdit.h"

namespace {

using dialog_test::Click;
using dialog_test::In;
using pages_test::PagesTest;

void TypeAndReturn(QDialog& d, const char* name, const char* text) { dialog_test::Type(d, name, text, true); }

// The control lies wholly inside the area's viewport along that axis.
bool InView(QScrollArea& area, const QWidget& control, Qt::Orientation axis) {
  const QRect shown(control.mapTo(area.viewport(), QPoint(0, 0)), control.size());
  const QRect room = area.viewport()->rect();
  return axis == Qt::Horizontal ? shown.left() >= room.left() && shown.right() <= room.right()
                                : shown.top() >= room.top() && shown.bottom() <= room.bottom();
}

// A click on one of the scroll bar's arrows.
void ClickArrow(QScrollBar& bar, QStyle::SubControl arrow) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  option.subControls = QStyle::SC_All;
  const QRect at = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, &bar);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, at.center());
}

// Scrolls as the user does with the arrows of each scroll bar: back to its
// start, then a step at a time until the control is in view or the bar at
// its end.
void ScrollIntoView(QScrollArea& area, const QWidget& control) {
  for (Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
    QScrollBar& bar = *(axis == Qt::Horizontal ? area.horizontalScrollBar() : area.verticalScrollBar());
    for (int step = 0; step < 100 && bar.value() > bar.minimum(); ++step) ClickArrow(bar, QStyle::SC_ScrollBarSubLine);
    for (int step = 0; step < 100 && !InView(area, control, axis) && bar.value() < bar.maximum(); ++step) {
      ClickArrow(bar, QStyle::SC_ScrollBarAddLine);
    }
  }
}

// The real message boxes, as the user sees them, each answered by a click on
// its OK button once it is on screen; the texts of those shown.
class ClickedBoxes {
 public:
  ClickedBoxes() : scope_(boxes_) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      shown_.push_back(box->text().toStdString());
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QLatin1String("OK")) QTest::mouseClick(button, Qt::LeftButton);
      }
      if (box->isVisible()) box->close();
    });
    poll_.start();
  }
  size_t Count() const { return shown_.size(); }

 private:
  platform::QtMessageBoxes boxes_{platform::QtMessageBoxes::Offscreen::ShowBox};
  platform::ScopedMessageBoxes scope_;
  QTimer poll_;
  std::vector<std::string> shown_;
};

class DistributionTest : public PagesTest {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    core::MonteCarloTrials = core::TrialChoice::UsePointEstimates;
    PagesTest::TearDown();
  }
  // Right-clicks the size field and picks "Select Distribution..."; the
  // gestures run on the dialog once it is on screen. The lines sent meanwhile
  // are handed back.
  std::vector<std::string> EditSize(const std::function<void(ui::TDistributionForm&)>& gestures) {
    return EditThrough(form().Field("CEDSI"), gestures);
  }
  // The same from any field that has the menu (a sizing cell opens the Size dialog).
  std::vector<std::string> EditThrough(ui::TMyEdit* size, const std::function<void(ui::TDistributionForm&)>& gestures) {
    Watch(gestures);
    QApplication::setActiveWindow(&form());  // as the window system gives it back after a dialog
    // A right click: the press, then the context-menu request the window system sends with it.
    const QPoint at(4, size->height() / 2);
    QTest::mousePress(size, Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, size->mapToGlobal(at));
    QApplication::sendEvent(size, &request);
    QTest::mouseRelease(size, Qt::RightButton, {}, at);
    auto* menu = form().findChild<QMenu*>(QStringLiteral("DistributionMenu"));
    EXPECT_TRUE(menu != nullptr && menu->isVisible());
    if (menu == nullptr) return {};
    QAction* select = menu->findChild<QAction*>(QStringLiteral("DistributionClick"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(select).center());
    return Finish();
  }
  // The Size dialog of one sizing cell, opened as its cell's menu item opens it.
  std::vector<std::string> EditCell(const std::string& word,
                                    const std::function<void(ui::TDistributionForm&)>& gestures) {
    Watch(gestures);
    ui::DistributionClick(form(), word);
    return Finish();
  }
  void Watch(const std::function<void(ui::TDistributionForm&)>& gestures) {
    opened_ = 0;
    platform::InstallModalObserver([this, gestures](QDialog& dialog) {
      auto* d = dynamic_cast<ui::TDistributionForm*>(&dialog);
      ASSERT_NE(d, nullptr);
      ++opened_;
      QApplication::setActiveWindow(d);  // as the window system activates a new dialog
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      gestures(*d);
      if (d->isVisible()) Click(*d, "CancelButton");
    });
    LinesSent();
  }
  std::vector<std::string> Finish() {
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(opened_, 1);
    return LinesSent();
  }
  static void Triangular(ui::TDistributionForm& d, const char* low, const char* likely, const char* high) {
    Click(d, "TriangularRadioButton");
    TypeAndReturn(d, "Tri_Min", low);
    TypeAndReturn(d, "Tri_Likely", likely);
    TypeAndReturn(d, "Tri_Max", high);
  }
  core::ComponentRecord& Current() { return *core::curest->curcomponent; }
  void ShowSizingPage() {
    QTabBar* tabs = form().TabSet();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (ui::NotebookPageOfTab(form(), tab) == kSizingPage) QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    }
    Settle();
    ASSERT_EQ(form().Notebook()->currentIndex(), kSizingPage);
  }
  static constexpr int kSizingPage = 5;
  int opened_ = 0;
};

TEST_F(DistributionTest, TriangularSizeAppliedOnOkSwitchesPointEstimatesToThousandTrials) {
  StartWith(pages_test::kCocomoII);
  Run("DSI 500");
  ASSERT_EQ(core::MonteCarloTrials, core::TrialChoice::UsePointEstimates);
  const auto sent = EditSize([](ui::TDistributionForm& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Select SLOC Distribution"));
    EXPECT_TRUE(In<QRadioButton>(d, "NoRadioButton")->isChecked());
    EXPECT_EQ(In<ui::TMyEdit>(d, "Point")->Text(), "     500");
    Triangular(d, "1000", "2000", "3000");
    for (const char* name : {"Tri_Min", "Tri_Likely", "Tri_Max"}) EXPECT_TRUE(In(d, name)->isEnabled()) << name;
    for (const char* name : {"Point", "Uniform_Min", "Normal_Mean"}) EXPECT_FALSE(In(d, name)->isEnabled()) << name;
    Click(d, "OKButton");
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(sent, (std::vector<std::string>{"WZSLOCDIST n 2 0 0", "WZSLOCDIST n 2 1  \"1000\"",
                                            "WZSLOCDIST n 2 2  \"2000\"", "WZSLOCDIST n 2 3  \"3000\"",
                                            "GOTO .c"}));
  EXPECT_EQ(Current().dsi, 2000);
  EXPECT_EQ(Current().slocdist.shape, core::kShapeTriangular);
  EXPECT_EQ(core::MonteCarloTrials, core::TrialChoice::Trials1000);
  EXPECT_TRUE(ui::MenuItem(form(), "SetNumberofTrials1000")->isChecked());
  core::hooks().FillInSize();
  EXPECT_EQ(ui::pages::Hint(form().Field("CEDSI")),
            "Triangular(1000,2000,3000).  Expected Value = 2000.  \rRight click to select a probability distribution.");
}

TEST_F(DistributionTest, OutOfOrderParametersShowTheRulesAndKeepTheDialog) {
  StartWith(pages_test::kCocomoII);
  Run("DSI 500");
  boxes_.Clear();
  EditSize([&](ui::TDistributionForm& d) {
    Click(d, "UniformRadioButton");
    TypeAndReturn(d, "Uniform_Min", "3000");
    TypeAndReturn(d, "Uniform_Max", "1000");
    for (const char* button : {"ApplyButton", "OKButton"}) {
      Click(d, button);
      EXPECT_TRUE(d.isVisible()) << button;
    }
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.LastText(),
              "Adjust parameters to conform to these rules:\r    Uniform:\tMaximum  >=  Minimum\r"
              "    Triangular:\tMaximum  >=  Most Likely  >=  Minimum\r"
              "    Trapezoidal:\tMaximum  >=  M2  >=  M1  >= Minimum");
  });
  EXPECT_EQ(Current().dsi, 500);
  EXPECT_EQ(Current().slocdist.shape, core::kShapePoint);
}

TEST_F(DistributionTest, DecliningToDeleteSubcomponentsKeepsTheDialogOpenAndTheTrials) {
  StartWith(pages_test::kCocomoII);
  Run("SUBCOMP Part");
  Run("GOTO .t");
  FillAll();
  EditSize([&](ui::TDistributionForm& d) {
    Triangular(d, "1000", "2000", "3000");
    boxes_.Answer(platform::mrCancel);
    Click(d, "OKButton");
    EXPECT_TRUE(d.isVisible());
  });
  EXPECT_NE(Current().firstchild, nullptr);
  EXPECT_EQ(core::MonteCarloTrials, core::TrialChoice::UsePointEstimates);
}

TEST_F(DistributionTest, ApplyThenCancelKeepsWhatWasApplied) {
  StartWith(pages_test::kCocomoII);
  Run("DSI 500");
  EditSize([&](ui::TDistributionForm& d) {
    Click(d, "UniformRadioButton");
    TypeAndReturn(d, "Uniform_Min", "1000");
    TypeAndReturn(d, "Uniform_Max", "3000");
    Click(d, "ApplyButton");
    Click(d, "NormalRadioButton");  // chosen, never applied
    Click(d, "CancelButton");
  });
  EXPECT_EQ(Current().dsi, 2000);
  EXPECT_EQ(Current().slocdist.shape, core::kShapeUniform);
  EXPECT_EQ(core::MonteCarloTrials, core::TrialChoice::UsePointEstimates);  // not accepted by OK
}

TEST_F(DistributionTest, PointEstimateAcceptedLeavesPointEstimatesOn) {
  StartWith(pages_test::kCocomoII);
  const auto sent = EditSize([&](ui::TDistributionForm& d) {
    TypeAndReturn(d, "Point", "4321");
    Click(d, "OKButton");
  });
  EXPECT_EQ(sent, (std::vector<std::string>{"WZSLOCDIST n 0 1  \"4321\"", "GOTO .c"}));
  EXPECT_EQ(Current().dsi, 4321);
  EXPECT_EQ(core::MonteCarloTrials, core::TrialChoice::UsePointEstimates);
}

TEST_F(DistributionTest, SizeDialogTakesItsOwnCommandsOnly) {
  StartWith(pages_test::kCosysmo);
  platform::ClearHelpRequests();
  EditCell("WSSZDIST y 2 1 0 0 1", [&](ui::TDistributionForm& d) {
    EXPECT_TRUE(d.windowTitle().startsWith(QStringLiteral("Select Size Distribution for ")));
    EXPECT_EQ(In<ui::TMyEdit>(d, "Tri_Likely")->PelmarCommand, "WZSZDIST n 2 1 0 2 2 ");
    EXPECT_EQ(In<ui::TMyEdit>(d, "Point")->maxLength(), 5);
    const std::pair<const char*, int> cases[] = {
        {"WZSZDIST n 2 1 0 1 1", 53}, {"WZSZDIST n 2 1 0 1 1 5 9", 12}, {"WZSZDIST n 2 1 9 1 1 5", 54},
        {"WZSZDIST n 2 1 0 1 1 100000", 54}, {"WZSZDIST n 2 1 0 1 1 40", -1}};
    for (const auto& [line, code] : cases) {
      commands::DoCommand(line);
      EXPECT_EQ(core::LastErrorCode(), code) << line;
    }
    EXPECT_EQ(In<ui::TMyEdit>(d, "Uniform_Min")->Text(), "   40");
    QTest::keyClick(&d, Qt::Key_F1);
  });
  EXPECT_EQ(platform::HelpRequests(), std::vector<int>{5001});
  commands::DoCommand("WZSZDIST n 2 1 0 1 1 40");  // no dialog open now
  EXPECT_EQ(core::LastErrorCode(), 2);
}

// The SLOC dialog opened from the size field shows in its Point field what
// the component's size comes from: its own point size, or, where the size
// comes from elsewhere (subcomponents, function points, adapted code), the
// size it delivers (in the size format: whole lines, or one decimal for
// COSYSMO); a distribution shows its own values.
TEST_F(DistributionTest, ThePointFieldShowsTheDeliveredSizeAsTheDialogOpens) {
  struct Case {
    const char* what;
    const char* model;
    std::vector<const char*> lines;
    const char* radio;
    const char* point;       // the Point field as the dialog opens
    const char* triangular;  // Tri_Min, Tri_Likely, Tri_Max
  } cases[] = {
      {"a leaf, point", pages_test::kCocomoII, {"DSI 500"}, "NoRadioButton", "     500", "0 0 0"},
      {"a leaf, triangular", pages_test::kCocomoII,
       {"WSSLOCDIST y 2 1 1000", "WSSLOCDIST y 2 2 2000", "WSSLOCDIST y 2 3 3000"}, "TriangularRadioButton",
       "       0", "1000 2000 3000"},
      {"a parent, point", pages_test::kCocomoII,
       {"SUBCOMP A", "DSI 10000", "COMPONENT B", "DSI 5000", "GOTO .t"}, "NoRadioButton", "   15000", "0 0 0"},
      {"a COSYSMO parent, point", pages_test::kCosysmo,
       {"SUBCOMP A", "WSSZDIST y 0 0 0 0 1 20", "COMPONENT B", "WSSZDIST y 0 0 0 0 1 9", "GOTO .t"},
       "NoRadioButton", "    14.5", "0 0 0"},
      {"function points, point", pages_test::kCocomoII, {"WSPCAF 1", "WSDSIPFP 100", "WSFP 0 0 10"},
       "NoRadioButton", "    3000", "0 0 0"},
      {"adapted code, point", pages_test::kCocomo81, {"DM 50", "CM 50", "IM 50", "ADSI 1000", "NDSI 2000"},
       "NoRadioButton", "    2500", "0 0 0"},
  };
  StartWith(pages_test::kCocomoII);
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("estcreate \"Case" + std::to_string(++made) + "\"");
    Use(c.model);
    for (const char* line : c.lines) {
      Run(line);
      ASSERT_EQ(core::LastErrorCode(), -1) << line;
    }
    FillAll();
    EditSize([&](ui::TDistributionForm& d) {
      EXPECT_TRUE(In<QRadioButton>(d, c.radio)->isChecked());
      EXPECT_EQ(In<ui::TMyEdit>(d, "Point")->Text(), c.point);
      std::string triangle;
      for (const char* name : {"Tri_Min", "Tri_Likely", "Tri_Max"}) {
        triangle += (triangle.empty() ? "" : " ") + core::TrimLeading(In<ui::TMyEdit>(d, name)->Text());
      }
      EXPECT_EQ(triangle, c.triangular);
    });
  }
}

// A worksheet command run while the dialog is open shows the component's
// record; a parent's point size shows what its subcomponents deliver.
TEST_F(DistributionTest, OpenDialogShowsTheComponentAfterAWorksheetCommand) {
  StartWith(pages_test::kCocomoII);
  for (const char* line : {"SUBCOMP A", "DSI 100", "COMPONENT B", "DSI 250", "GOTO .t"}) Run(line);
  FillAll();
  EditSize([&](ui::TDistributionForm& d) {
    core::hooks().FillInSLOCDistributionForm();
    EXPECT_EQ(core::TrimLeading(In<ui::TMyEdit>(d, "Point")->Text()), "350");
    boxes_.Answer(platform::mrOk);
    commands::DoCommand("WSSLOCDIST n 1 1 700");
    EXPECT_EQ(In<ui::TMyEdit>(d, "Uniform_Min")->Text(), "     700");
  });
  EXPECT_EQ(Current().slocdist.shape, core::kShapePoint);  // Cancel puts the sizing back
}

// Every value field of both dialogs sends its own line: the keyword, the
// cell (Size dialog), the shape and the parameter it sets, and the typed value.
TEST_F(DistributionTest, EveryFieldSendsItsParameter) {
  struct Case {
    const char* model;
    bool sizeCell;
    const char* head;   // a field's line up to the shape
    const char* shape;  // a shape button's (the Size dialog's has two blanks before the shape)
    int first;          // the first value typed
  } cases[] = {
      {pages_test::kCocomoII, false, "WZSLOCDIST n ", "WZSLOCDIST n ", 99999990},
      {pages_test::kCosysmo, true, "WZSZDIST n 2 1 0 ", "WZSZDIST n 2 1 0  ", 99970},
  };
  StartWith(pages_test::kCocomoII);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    Use(c.model);
    ui::TMyEdit* field = form().Field("CEDSI");
    if (c.sizeCell) {
      ShowSizingPage();
      field = form().SizingEdit[2][1];
    }
    std::vector<std::string> sent;
    EditThrough(field, [&](ui::TDistributionForm& d) {
      EXPECT_EQ(d.SizeDialog(), c.sizeCell);
      const char* shapes[] = {"NoRadioButton", "UniformRadioButton", "TriangularRadioButton",
                              "TrapezoidalRadioButton", "NormalRadioButton"};
      const std::vector<std::vector<const char*>> fields = {{"Point"},
                                                            {"Uniform_Min", "Uniform_Max"},
                                                            {"Tri_Min", "Tri_Likely", "Tri_Max"},
                                                            {"Trap_Min", "Trap_M1", "Trap_M2", "Trap_Max"},
                                                            {"Normal_Mean", "Normal_StdDev"}};
      for (int shape = 0; shape < 5; ++shape) {
        Click(d, shapes[shape]);
        for (size_t k = 0; k < fields[shape].size(); ++k) {
          TypeAndReturn(d, fields[shape][k], std::to_string(c.first + 2 * shape + k).c_str());
        }
        for (const std::string& line : LinesSent()) sent.push_back(line);  // the echo keeps the last ten
      }
    });
    std::vector<std::string> expected;
    const int counts[] = {1, 2, 3, 4, 2};
    for (int shape = 0; shape < 5; ++shape) {
      expected.push_back(c.shape + std::to_string(shape) + " 0 0");
      for (int k = 0; k < counts[shape]; ++k) {
        expected.push_back(c.head + std::to_string(shape) + " " + std::to_string(k + 1) + "  \"" +
                           std::to_string(c.first + 2 * shape + k) + "\"");
      }
    }
    EXPECT_EQ(sent, expected);
  }
}

// After the rules message the user corrects a value and applies again: the
// field is entered by a click, committed by Tab, Enter or a click into
// another field, and Apply and OK take the corrected distribution -- in both
// dialogs, with the real box answered by its OK button.
TEST_F(DistributionTest, ACorrectedValueIsTakenAfterTheRulesMessage) {
  struct Dialog {
    const char* model;
    bool sizeCell;
    int low, high, corrected;  // each gesture corrects to one more, so that every Apply changes the cell
    int width;                 // of the value as the field shows it once committed
    const char* head;          // of the line the correction sends
  } dialogs[] = {
      {pages_test::kCocomoII, false, 30000, 20000, 40000, 8, "WZSLOCDIST n 1 2  "},
      {pages_test::kCosysmo, true, 300, 200, 400, 5, "WZSZDIST n 2 1 0 1 2  "},
  };
  const std::pair<const char*, std::function<void(ui::TDistributionForm&, ui::TMyEdit*)>> commits[] = {
      {"Tab", [](ui::TDistributionForm&, ui::TMyEdit* field) { QTest::keyClick(field, Qt::Key_Tab); }},
      {"Enter", [](ui::TDistributionForm&, ui::TMyEdit* field) { QTest::keyClick(field, Qt::Key_Return); }},
      {"a click into another field",
       [](ui::TDistributionForm& d, ui::TMyEdit*) {
         auto* other = In<ui::TMyEdit>(d, "Uniform_Min");
         QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, other->height() / 2));
       }},
  };
  StartWith(pages_test::kCocomoII);
  for (const Dialog& k : dialogs) {
    int corrected = k.corrected;
    for (const auto& [how, commit] : commits) {
      SCOPED_TRACE(std::string(k.model) + ", " + how);
      Use(k.model);
      ui::TMyEdit* opener = form().Field("CEDSI");
      if (k.sizeCell) {
        ShowSizingPage();
        opener = form().SizingEdit[2][1];
      }
      const std::string typed = std::to_string(corrected);
      ClickedBoxes boxes;
      EditThrough(opener, [&](ui::TDistributionForm& d) {
        Click(d, "UniformRadioButton");
        TypeAndReturn(d, "Uniform_Min", std::to_string(k.low).c_str());
        dialog_test::Type(d, "Uniform_Max", std::to_string(k.high).c_str(), false);
        Click(d, "ApplyButton");
        ASSERT_EQ(boxes.Count(), 1u);
        LinesSent();
        auto* high = In<ui::TMyEdit>(d, "Uniform_Max");
        dialog_test::Type(d, "Uniform_Max", typed.c_str(), false);
        EXPECT_TRUE(high->State.Editing) << "the click entered the field";
        commit(d, high);
        QCoreApplication::processEvents();
        EXPECT_EQ(high->Text(), std::string(k.width - typed.size(), ' ') + typed);
        EXPECT_EQ(LinesSent(), std::vector<std::string>{k.head + ("\"" + typed + "\"")});
        Click(d, "ApplyButton");
        EXPECT_EQ(boxes.Count(), 1u) << "no second rules message";
        EXPECT_EQ(LinesSent(), std::vector<std::string>{"GOTO .c"});
        Click(d, "OKButton");
        EXPECT_FALSE(d.isVisible());
      });
      const core::ComponentRecord& c = Current();
      const core::DistributionRecord& got = k.sizeCell ? c.sizedriverdist[3][2][1] : c.slocdist;
      EXPECT_EQ(got.shape, core::kShapeUniform);
      EXPECT_EQ(got.uniformMin, k.low);
      EXPECT_EQ(got.uniformMax, corrected);
      EXPECT_EQ(k.sizeCell ? c.sizedrivercount[3][2][1] : c.dsi, (k.low + corrected) / 2.0);
      ++corrected;
    }
  }
}

// Both dialogs on the screen they open on: the frame inside the screen's
// area, the OK, Cancel and Apply buttons on it as the dialog opens, and every
// shape's button and field brought into view by the client area's scroll
// bars, on the screen, and taking a click. On a large screen the dialog opens
// at its full size; on a small one it is as large as the screen allows.
TEST_F(DistributionTest, BothDialogsOpenOnTheScreenWithEveryControlReachable) {
  const QSize natural(767, 552);
  StartWith(pages_test::kCosysmo);
  ShowSizingPage();
  for (ui::TMyEdit* opener : {form().Field("CEDSI"), form().SizingEdit[2][1]}) {
    EditThrough(opener, [&](ui::TDistributionForm& d) {
      SCOPED_TRACE(d.windowTitle().toStdString());
      test_support::ExpectPlaced(d, test_support::ScreenArea());
      const QSize room = test_support::ScreenArea().size().shrunkBy(d.windowHandle()->frameMargins());
      EXPECT_EQ(d.size(), natural.boundedTo(room));
      for (const char* button : {"OKButton", "CancelButton", "ApplyButton"}) test_support::ExpectOnScreen(*In(d, button));
      auto* client = In<QScrollArea>(d, "ClientArea");
      for (QScrollBar* bar : {client->horizontalScrollBar(), client->verticalScrollBar()}) {
        if (bar->isVisible()) test_support::ExpectOnScreen(*bar);
      }
      std::vector<QWidget*> controls;
      for (QRadioButton* radio : d.findChildren<QRadioButton*>()) controls.push_back(radio);
      for (ui::TMyEdit* field : d.findChildren<ui::TMyEdit*>()) controls.push_back(field);
      ASSERT_EQ(controls.size(), 17u);
      for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        ScrollIntoView(*client, *control);
        const QRect shown(control->mapTo(client->viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(client->viewport()->rect().contains(shown));
        test_support::ExpectOnScreen(*control);
        if (auto* radio = qobject_cast<QRadioButton*>(control)) {
          Click(d, radio->objectName().toLatin1().constData());
          EXPECT_TRUE(radio->isChecked());
        }
      }
    });
  }
}

// The same on a screen smaller than the dialogs and on a large one.
TEST(DistributionDialogScreens, OnASmallAndALargeScreen) {
  test_support::ExpectPassingOnEachScreen("DistributionTest.BothDialogsOpenOnTheScreen*");
}

TEST_F(DistributionTest, Screenshot) {
  StartWith(pages_test::kCocomoII);
  EditSize([](ui::TDistributionForm& d) {
    Click(d, "TrapezoidalRadioButton");
    const QByteArray folder = qgetenv("PELMAR_SCREENSHOTS");
    if (!folder.isEmpty()) d.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("sloc_distribution.png"));
  });
}

}  // namespace
