// The Constrain Project dialog opened from the Tools menu: the SCED curve of
// the model on its picture, the two sliders moving together along it, the
// SCED line Apply and OK send, Reset, the phase range, the Cost Driver Editor
// behind its SCED... button, and a model whose SCED table gives no curve.
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <functional>

#include "DialogGestures.h"
#include "PagesFixture.h"
#include "core/Component.h"
#include "core/PadCopy.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelFileWriter.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "support/ScedExample.h"
#include "support/TempDir.h"
#include "ui/dialogs/ConstrainProject.h"
#include "ui/dialogs/CostDriverEditor.h"
#include "ui/main/MainMenus.h"

namespace {

using dialog_test::Click;
using dialog_test::In;
using pages_test::PagesTest;
using Gestures = std::function<void(QDialog&)>;

using models::kSCED;

using test_support::ExampleScedCurve;

// ---- The arithmetic, on the example table and the designed image ------------------

TEST(ConstrainGeometry, FrameRangesAndSliderSteps) {
  const ui::GraphFrame f = ui::GraphFrameFor(331, 216);
  EXPECT_EQ(QRect(f.left, f.top, f.width, f.height), QRect(QPoint(43, 10), QPoint(320, 195)));
  const ui::CurveRange r = ui::ScanCurve(ExampleScedCurve());
  EXPECT_FLOAT_EQ(r.fmin, 0.75f);
  EXPECT_FLOAT_EQ(r.fmax, 1.60f);
  EXPECT_FLOAT_EQ(r.emmin, 1.00f);
  EXPECT_FLOAT_EQ(r.emmax, 1.43f);
  const int h = ui::DurationSliderMaximum(r), v = ui::EffortSliderMaximum(r);
  EXPECT_EQ(h, 171);  // 85 steps of 0.005 each way plus one
  EXPECT_EQ(v, 431);  // 43 hundredths in steps of 0.001 plus one
  struct Case {
    float f, em;
    int duration, effort;
  } cases[] = {{0.75f, 1.43f, 1, 1}, {1.60f, 1.00f, 171, 431}, {0.80f, 1.285f, 11, 146}, {1.00f, 1.00f, 51, 431}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    EXPECT_EQ(ui::DurationSliderPosition(r, h, c.f), c.duration);
    EXPECT_EQ(ui::EffortSliderPosition(r, v, c.em), c.effort);
    EXPECT_NEAR(ui::ScheduleAtPosition(r, h, c.duration), c.f, 0.00001f);
    EXPECT_NEAR(ui::MultiplierAtPosition(r, v, c.effort), c.em, 0.0006f);
  }
}

TEST(ConstrainGeometry, PointsTargetAndRatingLabels) {
  const ui::GraphFrame f = ui::GraphFrameFor(331, 216);
  const ui::CurveRange r = ui::ScanCurve(ExampleScedCurve());
  struct Case {
    float s, em;
    QPoint point, target;
  } cases[] = {
      {0.75f, 1.43f, {43, 10}, {43, 10}},     {1.00f, 1.00f, {124, 195}, {124, 195}},
      {1.60f, 1.00f, {320, 195}, {320, 195}}, {1.70f, 0.0f, {353, 625}, {326, 201}},  // held outside the frame
      {0.50f, 2.00f, {-38, -235}, {37, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(ui::GraphPoint(f, r, c.s, c.em), c.point);
    EXPECT_EQ(ui::TargetCentre(f, r, c.s, c.em), c.target);
  }
  struct Label {
    QPoint point;
    int rating, width;
    QPoint at;
  } labels[] = {
      {{43, 10}, 1, 40, {53, 20}},      // left half: to the right, never above top + 10
      {{124, 195}, 3, 40, {119, 170}},  // Nominal: just left of its point
      {{200, 195}, 4, 20, {190, 170}},  // right half: to the left
      {{320, 195}, 5, 50, {265, 170}},  // moved to end 5 left of the frame's right
  };
  for (const Label& l : labels) EXPECT_EQ(ui::RatingLabelAt(f, l.point, l.rating, l.width), l.at) << l.rating;
}

TEST(ConstrainGeometry, ScedLineAndAxisTexts) {
  EXPECT_EQ(ui::ScedLine(1.285f, 0.80f), "SCED 1.28500  80.000");
  EXPECT_EQ(ui::ScedLine(0.0f, 1.30f), "SCED 0.00000 130.000");
  struct Case {
    float effort, largest, multiplier;
    const char* text;
  } cases[] = {
      {512.34f, 730.0f, 1.0f, "512.3"},       {12345.4f, 17000.0f, 1.0f, "12,345"},
      {123456.0f, 176000.0f, 1.0f, "123456"}, {1234567.0f, 1765000.0f, 1.43f, "143 %"},  // too wide
  };
  for (const Case& c : cases) EXPECT_EQ(ui::EffortAxisText(c.effort, c.largest, false, c.multiplier), c.text);
  EXPECT_EQ(ui::DurationAxisText(1234.56f), "1,234.6");
}

// ---- The dialog in the program ----------------------------------------------------

// The rectangle of a slider's handle, where the user grabs it.
QRect Handle(QSlider* s) {
  QStyleOptionSlider o;
  o.initFrom(s);
  o.orientation = s->orientation();
  o.minimum = s->minimum();
  o.maximum = s->maximum();
  o.sliderPosition = s->sliderPosition();
  o.sliderValue = s->value();
  o.singleStep = s->singleStep();
  o.pageStep = s->pageStep();
  o.tickPosition = s->tickPosition();
  o.upsideDown = s->orientation() == Qt::Horizontal ? s->invertedAppearance() : !s->invertedAppearance();
  if (s->orientation() == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
  return s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s);
}

// Grabs the handle and drags it to the point.
void Drag(QSlider* s, QPoint to) {
  const QPoint from = Handle(s).center();
  QTest::mousePress(s, Qt::LeftButton, {}, from);
  QTest::mouseMove(s, (from + to) / 2);
  QTest::mouseMove(s, to);
  QTest::mouseRelease(s, Qt::LeftButton, {}, to);
  QCoreApplication::processEvents();
}

// Keys pressed on a slider the user has clicked into (its handle, so that it
// does not move).
void Keys(QSlider* s, const std::vector<Qt::Key>& keys) {
  QTest::mouseClick(s, Qt::LeftButton, {}, Handle(s).center());
  for (Qt::Key key : keys) QTest::keyClick(s, key);
  QCoreApplication::processEvents();
}

// The darkest pixel of a control as drawn: its text's, unless greyed.
int Darkest(QWidget* w) {
  const QImage image = w->grab().toImage();
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, image.pixelColor(x, y).lightness());
  }
  return darkest;
}

std::string Said(QDialog& d, const char* label) { return In<QLabel>(d, label)->text().toStdString(); }

class ConstrainTest : public PagesTest {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    PagesTest::TearDown();
  }
  // Chooses Tools > Constrain Project... with the mouse; the gestures run on
  // the dialog once it is on screen (and on a Cost Driver Editor it opens).
  // The lines sent meanwhile are handed back.
  std::vector<std::string> Constrain(const Gestures& gestures, const Gestures& editor = {}) {
    Watch(gestures, editor);
    QAction* item = ui::MenuItem(form(), "TotalSchedule1");
    EXPECT_TRUE(item->isEnabled());
    auto* tools = qobject_cast<QMenu*>(ui::MenuItem(form(), "Constraints1")->menu());
    QMenuBar* bar = form().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools->menuAction()).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tools->isVisible(); }));
    QTest::mouseClick(tools, Qt::LeftButton, {}, tools->actionGeometry(item).center());
    return Finish(1);
  }
  void Watch(const Gestures& gestures, const Gestures& editor) {
    opened_ = 0;
    platform::InstallModalObserver([this, gestures, editor](QDialog& dialog) {
      const bool constrain = dynamic_cast<ui::TTotalScheduleForm*>(&dialog) != nullptr;
      opened_ += constrain ? 1 : 0;
      QApplication::setActiveWindow(&dialog);
      const Gestures& run = constrain ? gestures : editor;
      if (run) run(dialog);
      if (dialog.isVisible()) Click(dialog, constrain ? "Cancel" : "CancelButton");
    });
    LinesSent();
  }
  std::vector<std::string> Finish(int expected) {
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(opened_, expected);
    return LinesSent();
  }
  int opened_ = 0;
};

TEST_F(ConstrainTest, OpensOnTheNominalPointOfTheModelsCurve) {
  StartWith(pages_test::kCocomoII);
  Run("DSI 25000");
  Run("SCED n");
  Constrain([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Constrain Project"));
    EXPECT_EQ(Said(d, "OriginalSCED"), "   Nominal");
    EXPECT_EQ(Said(d, "OriginalFactor"), "100.000 %");
    EXPECT_EQ(Said(d, "EM"), "1.00000");
    EXPECT_EQ(Said(d, "SAF"), "100.000 % of Nominal Schedule");
    EXPECT_EQ(Said(d, "EffortLabel"), "Effort (PM)");
    EXPECT_EQ(In<QSlider>(d, "HTrackBar")->value(), 51);
    EXPECT_EQ(In<QSlider>(d, "VTrackBar")->value(), 431);
    // The target circle centred on the Nominal point (124, 195) of the picture.
    QWidget* image = In(d, "GraphImage");
    EXPECT_EQ(In(d, "Target")->pos(), image->pos() + QPoint(124 - 5, 195 - 5));
    const QImage picture = image->grab().toImage();
    EXPECT_EQ(picture.pixelColor(124, 193), QColor(0, 0, 255));  // the diamond of the Nominal point
    EXPECT_EQ(picture.pixelColor(43, 100), QColor(Qt::black));   // the frame's left side
    EXPECT_EQ(picture.pixelColor(60, 100), QColor(Qt::white));   // inside it
  });
}

// Dragging the duration slider to its left end: the shortest schedule of the
// defined ratings and that rating's multiplier; the effort slider follows to its top.
TEST_F(ConstrainTest, DurationSliderAtItsLeftEndGivesTheShortestSchedule) {
  StartWith(pages_test::kCocomoII);
  Run("SCED n");
  Constrain([](QDialog& d) {
    auto* duration = In<QSlider>(d, "HTrackBar");
    Drag(duration, QPoint(-20, duration->height() / 2));
    EXPECT_EQ(duration->value(), 1);
    EXPECT_EQ(Said(d, "EM"), "1.43000");
    EXPECT_EQ(Said(d, "SAF"), " 75.000 % of Nominal Schedule");
    EXPECT_EQ(In<QSlider>(d, "VTrackBar")->value(), 1);
    EXPECT_EQ(In(d, "Target")->pos(), In(d, "GraphImage")->pos() + QPoint(43 - 5, 10 - 5));
  });
}

// Along the flat part of the curve the schedule jumps to where the curve
// first reaches the multiplier.
TEST_F(ConstrainTest, EffortSliderOnTheFlatStretchTakesTheEarliestSchedule) {
  StartWith(pages_test::kCocomoII);
  Run("SCED vh");
  Constrain([](QDialog& d) {
    EXPECT_EQ(Said(d, "SAF"), "160.000 % of Nominal Schedule");
    auto* effort = In<QSlider>(d, "VTrackBar");
    Keys(effort, {Qt::Key_Home});
    EXPECT_EQ(Said(d, "EM"), "1.43000");
    Keys(effort, {Qt::Key_End});
    EXPECT_EQ(Said(d, "EM"), "1.00000");
    EXPECT_EQ(Said(d, "SAF"), "100.000 % of Nominal Schedule");
    EXPECT_EQ(In<QSlider>(d, "HTrackBar")->value(), 51);
  });
}

// What each way of closing sends after a move of the duration slider: ten
// steps right of its left end (f = 0.80 on the slope of the curve), or to its
// right end (f = 1.60 on the flat part, where the multiplier stays at the
// Nominal 1.00 and only the schedule changes). The estimate's duration
// follows the line sent: 19.0 months at Nominal (as the program gives it),
// 80 % of that is 15.2, 160 % is 30.4.
TEST_F(ConstrainTest, ApplyAndOkSendTheChoiceOnce) {
  StartWith(pages_test::kCocomoII);
  Run("DSI 25000");
  std::vector<Qt::Key> slope(11, Qt::Key_Right);
  slope.front() = Qt::Key_Home;
  const std::vector<Qt::Key> flat = {Qt::Key_End};
  const std::string onSlope = "SCED 1.28500  80.000", onFlat = "SCED 1.00000 160.000";
  struct Case {
    const char* what;
    std::vector<Qt::Key> move;  // none: untouched
    const char* em;
    const char* saf;
    std::vector<const char*> clicks;
    std::vector<std::string> sent;
    const char* months;  // the estimate's duration afterwards
  } cases[] = {
      {"OK right after Apply", slope, "1.28500", " 80.000", {"Apply", "OK"}, {onSlope}, "15.2"},
      {"OK after a move", slope, "1.28500", " 80.000", {"OK"}, {onSlope}, "15.2"},
      {"Cancel after a move", slope, "1.28500", " 80.000", {"Cancel"}, {}, "19.0"},
      {"Reset then OK", slope, "1.28500", " 80.000", {"Reset", "OK"}, {}, "19.0"},
      {"OK untouched", {}, "1.00000", "100.000", {"OK"}, {}, "19.0"},
      {"OK after a move along the flat part", flat, "1.00000", "160.000", {"OK"}, {onFlat}, "30.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("SCED n");
    const auto sent = Constrain([&](QDialog& d) {
      if (!c.move.empty()) Keys(In<QSlider>(d, "HTrackBar"), c.move);
      EXPECT_EQ(Said(d, "EM"), c.em);
      EXPECT_EQ(Said(d, "SAF"), std::string(c.saf) + " % of Nominal Schedule");
      for (const char* button : c.clicks) {
        Click(d, button);
        if (std::string(button) == "Apply") {
          EXPECT_EQ(Said(d, "OriginalSCED"), c.em);
          EXPECT_EQ(Said(d, "OriginalFactor"), std::string(c.saf) + " %");
        }
        if (std::string(button) == "Reset") {
          EXPECT_EQ(Said(d, "EM"), "1.00000");
        }
      }
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(QString::fromStdString(Text("TotalDuration")).trimmed().toStdString(), c.months);
  }
}

TEST_F(ConstrainTest, WithoutRequirementsTheRangeStartsAtProductDesign) {
  StartWith(pages_test::kCocomoII);
  Run("DSI 25000");
  std::string withRQ, withoutRQ;
  Constrain([&](QDialog& d) {
    auto* rq = In<QCheckBox>(d, "IncludeRQ");
    EXPECT_TRUE(rq->isChecked());
    EXPECT_EQ(rq->text(), QStringLiteral("Include RQ"));
    EXPECT_EQ(Said(d, "OriginalEffortLabel").rfind("Current Effort (RQ+PD+", 0), 0u);
    withRQ = Said(d, "OriginalDuration");
    Click(d, "IncludeRQ");
    EXPECT_EQ(Said(d, "OriginalEffortLabel").rfind("Current Effort (PD+", 0), 0u);
    EXPECT_EQ(Said(d, "OriginalDurationlabel").rfind("Current Duration (PD+", 0), 0u);
    withoutRQ = Said(d, "OriginalDuration");
  });
  EXPECT_LT(std::stof(withoutRQ), std::stof(withRQ));
  // The range is kept for the next opening.
  Constrain([](QDialog& d) { EXPECT_FALSE(In<QCheckBox>(d, "IncludeRQ")->isChecked()); });
}

// A model with the TX phase offers it in the range, checked at first.
TEST_F(ConstrainTest, AModelWithTheTXPhaseOffersIt) {
  StartWith("REVIC_9.2");
  Run("DSI 25000");
  std::string withTX, withoutTX;
  Constrain([&](QDialog& d) {
    auto* tx = In<QCheckBox>(d, "IncludeTX");
    ASSERT_TRUE(tx->isVisible());
    EXPECT_TRUE(tx->isChecked());
    EXPECT_EQ(tx->text(), QStringLiteral("Include DT"));
    const std::string label = Said(d, "OriginalDurationlabel");
    EXPECT_EQ(label.substr(label.size() - 5), "+DT):");
    withTX = Said(d, "OriginalDuration");
    Click(d, "IncludeTX");
    EXPECT_EQ(Said(d, "OriginalDurationlabel").find("DT"), std::string::npos);
    withoutTX = Said(d, "OriginalDuration");
  });
  EXPECT_LT(std::stof(withoutTX), std::stof(withTX));
}

// The range captions name, whole, the phases of the range that the model
// uses: never a phase it leaves out (P5 of a four-phase model, the unused
// phases of an MBASE model between its last development phase and TX), with
// and without RQ and TX.
TEST_F(ConstrainTest, TheRangeCaptionsNameTheModelsPhasesOfTheRange) {
  struct Case {
    const char* model;
    bool rq, tx;  // TX only where the model has it
    const char* range;
  } cases[] = {
      {pages_test::kCocomoII, true, false, "RQ+PD+DD+CT+IT"},
      {pages_test::kCocomoII, false, false, "PD+DD+CT+IT"},
      {"REVIC_9.2", true, true, "RQ+PD+DD+CT+IT+DT"},
      {"REVIC_9.2", false, true, "PD+DD+CT+IT+DT"},
      {"REVIC_9.2", true, false, "RQ+PD+DD+CT+IT"},
      {"REVIC_9.2", false, false, "PD+DD+CT+IT"},
      {"COCOMO_II.2000_MBASE", true, true, "IN+EL+CN+TR"},
      {"COCOMO_II.2000_MBASE", false, true, "EL+CN+TR"},
      {"COCOMO_II.2000_MBASE", true, false, "IN+EL+CN"},
      {"COCOMO_II.2000_MBASE", false, false, "EL+CN"},
  };
  StartWith(pages_test::kCocomoII);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.range);
    Use(c.model);
    Run("DSI 25000");
    Constrain([&c](QDialog& d) {
      auto* rq = In<QCheckBox>(d, "IncludeRQ");
      auto* tx = In<QCheckBox>(d, "IncludeTX");
      if (rq->isChecked() != c.rq) Click(d, "IncludeRQ");
      if (tx->isVisible() && tx->isChecked() != c.tx) Click(d, "IncludeTX");
      EXPECT_EQ(Said(d, "OriginalEffortLabel"), std::string("Current Effort (") + c.range + "):");
      EXPECT_EQ(Said(d, "OriginalDurationlabel"), std::string("Current Duration (") + c.range + "):");
    });
  }
}

// The cost is shown only while every leaf costs the same per person-month in
// each phase; otherwise "--" throughout.
TEST_F(ConstrainTest, CostOnlyWhenEveryComponentCostsTheSame) {
  StartWith(pages_test::kCocomoII);
  struct Case {
    const char* what;
    std::vector<const char*> lines;  // on the second of two subcomponents
    bool shown;
  } cases[] = {{"same costs", {}, true}, {"one dearer phase", {"PDCOST 9000"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(std::string("estcreate \"") + c.what + "\"");
    Use(pages_test::kCocomoII);
    for (const char* line : {"SUBCOMP A", "DSI 10000", "PDCOST 5000", "COMPONENT B", "DSI 20000", "PDCOST 5000"}) {
      Run(line);
    }
    for (const char* line : c.lines) Run(line);
    Run("SCED n");
    Constrain([&](QDialog& d) {
      EXPECT_EQ(Said(d, "CostLabel"), "(K$) =");
      for (Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
        Keys(In<QSlider>(d, "HTrackBar"), {key});
        const std::string cost = Said(d, "Cost");
        EXPECT_EQ(cost == "--", !c.shown) << cost;
        if (c.shown) {
          EXPECT_GT(std::stof(cost.substr(cost.find_first_not_of(' '))), 0.0f) << cost;
        }
      }
    });
  }
}

// SCED... edits SCED on the top component in the Cost Driver Editor; the
// dialog then shows the new setting, and the current component is back.
TEST_F(ConstrainTest, SCEDButtonEditsTheTopComponentsSchedule) {
  StartWith(pages_test::kCocomoII);
  Run("SCED n");
  Run("SUBCOMP Part");
  core::ComponentRecord* part = core::curest->curcomponent;
  ASSERT_NE(part, core::curest->topcomponent);
  const auto sent = Constrain(
      [](QDialog& d) {
        ASSERT_TRUE(In(d, "EditSCED")->isEnabled());
        Click(d, "EditSCED");
        EXPECT_EQ(Said(d, "OriginalSCED"), "      High");
        EXPECT_EQ(Said(d, "SAF"), "130.000 % of Nominal Schedule");
        Click(d, "OK");
      },
      [&](QDialog& editor) {
        EXPECT_EQ(In<QLabel>(editor, "CDLabel")->text(), QStringLiteral("SCED"));
        EXPECT_EQ(core::curest->curcomponent, core::curest->topcomponent);
        Click(editor, "HighButton");
        Click(editor, "OKButton");
      });
  EXPECT_EQ(sent, std::vector<std::string>{"SCED h"});
  EXPECT_EQ(core::curest->curcomponent, part);
}

// From the Cost Driver Editor the dialog's own SCED... button is greyed.
TEST_F(ConstrainTest, FromTheCostDriverEditorTheSCEDButtonIsGreyed) {
  StartWith(pages_test::kCocomoII);
  bool seen = false;
  Watch(
      [&](QDialog& d) {
        seen = true;
        EXPECT_FALSE(In(d, "EditSCED")->isEnabled());
        EXPECT_GT(Darkest(In(d, "EditSCED")), Darkest(In(d, "Reset")) + 40);  // drawn greyed
      },
      [](QDialog& editor) {
        ASSERT_TRUE(In(editor, "TotalSchedule")->isEnabled());
        Click(editor, "TotalSchedule");
      });
  QTest::mouseClick(form().DriverButton[kSCED], Qt::LeftButton);
  Finish(1);
  EXPECT_TRUE(seen);
}

// A model file whose SCED table has been edited into one without a trade-off.
class EditedModelTest : public ConstrainTest {
 protected:
  void LoadEditedModel(const std::function<void(models::ModelRecord&)>& edit) {
    models::ModelRecord model = *models::FindModelByName(pages_test::kCocomoII);
    core::PadCopy("Edited SCED", model.ShortName);
    edit(model);
    const std::string path = dir_.File("edited.mdl");
    modelfiles::SetCurrentModel(&model);
    ASSERT_TRUE(modelfiles::SaveModelFile(path, true));
    modelfiles::SetCurrentModel(nullptr);
    Run("dbload \"" + path + "\"");
    FillAll();
  }
  test_support::TempDir dir_{"constrain"};
};

TEST_F(EditedModelTest, ASCEDTableWithoutATradeOffIsReportedAndTheGraphDisabled) {
  struct Case {
    const char* what;
    std::function<void(models::ModelRecord&)> edit;
  } cases[] = {
      {"flat", [](models::ModelRecord& m) { for (int r = 1; r <= 5; ++r) m.DevMultipliers[kSCED][r] = 1.0f; }},
      {"one rating", [](models::ModelRecord& m) {
         for (int r = 0; r < models::kRatingCount; ++r) {
           if (r != 3) m.DevMultipliers[kSCED][r] = 0.0f;
         }
       }},
  };
  StartWith(pages_test::kCocomoII);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadEditedModel(c.edit);
    Run("SCED n");
    boxes_.Clear();
    const auto sent = Constrain([](QDialog& d) {
      for (const char* name : {"PicturePanel", "HTrackBar", "VTrackBar"}) EXPECT_FALSE(In(d, name)->isEnabled()) << name;
      EXPECT_FALSE(In(d, "Target")->isVisible());
      EXPECT_NE(In(d, "GraphImage")->grab().toImage().pixelColor(60, 100), QColor(Qt::white));  // drawn greyed
      EXPECT_EQ(Said(d, "EM"), "1.00000");
      QDir().mkpath(QStringLiteral("screens"));
      EXPECT_TRUE(d.grab().save(QStringLiteral("screens/constrain_project_no_tradeoff.png")));
      Click(d, "OK");
    });
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(boxes_.LastText().find("no trade-off between effort and schedule"), std::string::npos)
        << boxes_.LastText();
  }
}

// Every label shown is inside its parent, its caption uncut and uncovered;
// F1 and Help ask for the dialog's topic; and a picture for a reader.
TEST_F(ConstrainTest, LabelsUncutHelpAndPicture) {
  StartWith(pages_test::kCocomoII);
  Run("DSI 125000");
  platform::ClearHelpRequests();
  Constrain([](QDialog& d) {
    for (QLabel* label : d.findChildren<QLabel*>()) {
      if (!label->isVisible() || label->pixmap().isNull() == false) continue;
      const std::string name = label->objectName().toStdString();
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
      EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry())) << name;
      for (QWidget* other : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != label && other->isVisible()) {
          EXPECT_FALSE(other->geometry().intersects(label->geometry())) << name;
        }
      }
    }
    QTest::keyClick(&d, Qt::Key_F1);
    Click(d, "HelpButton");
    // Never larger than its design; smaller, it scrolls.
    EXPECT_EQ(d.maximumSize(), QSize(629, 402));
    d.resize(400, 300);
    QCoreApplication::processEvents();
    auto* client = d.findChild<QScrollArea*>(QStringLiteral("ClientArea"));
    EXPECT_TRUE(client->horizontalScrollBar()->isVisible() && client->verticalScrollBar()->isVisible());
    d.resize(d.maximumSize());
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral("screens"));
    EXPECT_TRUE(d.grab().save(QStringLiteral("screens/constrain_project.png")));
  });
  EXPECT_EQ(platform::HelpRequests(), (std::vector<int>{15001, 15001}));
}

}  // namespace
