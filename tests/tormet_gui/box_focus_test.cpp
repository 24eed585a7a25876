// The model editor's boxes and the keyboard: every box a menu command or a
// page's action shows, answered with Return at the keyboard, leaves the
// keyboard where it was when the box came (the control that had it, or no
// control), and the next key typed never reaches the model's name. Without
// a window manager, as the offscreen platform is, and once more on a bare X
// server (the entry tormet_gui_x11).
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTableWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TormetWindowFixture.h"
#include "core/TextHelpers.h"
#include "editor/ModelFileCommands.h"
#include "modelfiles/EditorServices.h"
#include "platform/BoxOpening.h"
#include "platform/qt/WindowActivation.h"
#include "support/FileBytes.h"
#include "support/TestPaths.h"
#include "ui_gui/WindowReturn.h"

namespace tormetgui {
namespace {

using window_return_test::AnsweredBoxes;
using window_return_test::HasTheKeyboardSoon;
using window_return_test::KeyboardWindow;
using window_return_test::LetItSettle;
using window_return_test::PressKey;

// Where the keyboard is each time a box is about to show: the window the
// user works in and its control that has the focus (none: no control has
// it), as the box seam tells it before the box takes the keyboard.
struct KeyboardAtBox {
  QPointer<QWidget> window;
  QPointer<QWidget> control;
};
std::vector<KeyboardAtBox>* keyboardAtBoxes = nullptr;

void ListenForBoxFocus() {
  static const bool listening = (platform::AddBoxOpeningListener([] {
                                   if (keyboardAtBoxes == nullptr) return;
                                   QWidget* window = platform::WorkingWindow();
                                   keyboardAtBoxes->push_back(
                                       {window, window != nullptr ? window->focusWidget() : nullptr});
                                 }),
                                 true);
  (void)listening;
}

class TormetBoxFocus;

// One command or action of a page and the boxes it shows.
struct BoxCase {
  const char* what;
  // Makes what the command needs (files, histories), the boxes answered
  // from the script; the page the command is given on.
  std::function<void(TormetBoxFocus&)> prepare;
  int page;
  // The control clicked into before the command (none: the page's first
  // cell); for a page's action, the control the gesture acts in.
  const char* control;
  // The user's gesture that shows the boxes.
  std::function<void(TormetBoxFocus&)> gesture;
  // The beginning of each box's text, in order.
  std::vector<std::string> boxes;
  // A page's action (the control clicked into keeps the focus up to the box),
  // not a menu command (which commits the control and lets it go first).
  bool pageAction = false;
  // The control the command, going on after its box, gives the keyboard
  // to itself, as it does when no box comes (none: the box leaves it).
  const char* commandFocuses = nullptr;
  // The box comes over a dialog of the command's, which closes after it.
  bool overADialog = false;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.what; }

class TormetBoxFocus : public TormetFileDialogsTest, public ::testing::WithParamInterface<BoxCase> {
 protected:
  void SetUp() override {
    TormetFileDialogsTest::SetUp();
    ListenForBoxFocus();
    // Started as the program starts, the main window shown with the
    // keyboard (a bare X server gives it to no window only shown).
    form_ = std::make_unique<editor::gui::TMainPelmarForm>();
    form_->startUp();
    platform::ShowWithTheKeyboard(form());
    ASSERT_TRUE(HasTheKeyboardSoon(&form()));
    LetItSettle();
    boxes.Clear();
  }
  void TearDown() override {
    keyboardAtBoxes = nullptr;
    TormetFileDialogsTest::TearDown();
  }

 public:
  // A right click on the history grid's first row, then a click on the
  // pop-up's item, as the mouse gives them through the window.
  void ChooseFromGridMenu(const char* item) {
    QTableWidget* grid = Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->rowCount(), 0);
    const QRect row = grid->visualItemRect(grid->item(0, 1));
    QWidget* window = grid->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                      grid->viewport()->mapTo(window, row.center()));
    auto* menu = window->findChild<QMenu*>(QStringLiteral("HistoryPopupMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    QAction* action = menu->findChild<QAction*>(QString::fromLatin1(item));
    if (action == nullptr) {
      for (QAction* a : menu->actions())
        if (a->objectName() == QString::fromLatin1(item)) action = a;
    }
    ASSERT_NE(action, nullptr) << item;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  }
  QTableWidget* Grid() {
    return form().Page(editor::gui::kCalibrationPage)->findChild<QTableWidget*>(QStringLiteral("CGrid"));
  }
  QLineEdit* ModelName() { return form().findChild<QLineEdit*>(QStringLiteral("CalDBName")); }
  // A file of the test's folder with these bytes.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder_.File(name);
    test_support::WriteBytes(path, bytes);
    return path;
  }
  // The current model saved into a file of the test's folder.
  std::string SavedModel(const std::string& name) {
    const std::string path = folder_.File(name);
    EXPECT_TRUE(editor::SaveModelAs(path));
    return path;
  }
  void ImportHistories() { editor::ImportCommandsFile(WorkedHistoryFile()); }
  using TormetWindowTest::ChooseMenuItem;
  using TormetWindowTest::ClickTab;
  using TormetWindowTest::SelectModel;
  using TormetWindowTest::form;
  platform::ScriptedFileDialogs& Dialogs() { return dialogs; }
};

// The control of the page the user clicks into before the command: the
// named one, else the page's first cell shown.
QWidget* ClickIntoBeforeTheBox(TormetBoxFocus& test, const char* name) {
  QWidget* control = nullptr;
  if (name != nullptr) {
    control = test.form().findChild<QWidget*>(QString::fromLatin1(name));
  } else {
    for (int column = 1; column <= 20 && control == nullptr; ++column)
      for (int row = 1; row <= 12 && control == nullptr; ++row)
        if (test.form().Cell(row, column)->isVisible() && test.form().Cell(row, column)->isEnabled())
          control = test.form().Cell(row, column);
  }
  if (control == nullptr) return nullptr;
  QWidget* target = control;
  if (auto* grid = qobject_cast<QTableWidget*>(control)) target = grid->viewport();
  QWidget* window = target->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, QPoint(6, target->height() / 2)));
  LetItSettle();
  return control;
}

// Where the keyboard is, as the test compares it: the control, or none
// when the window itself or nothing has it.
QWidget* KeyboardPlace(QWidget* focused, QWidget* window) { return focused == window ? nullptr : focused; }

std::string DescribedControl(QWidget* w) {
  if (w == nullptr) return "no control";
  return w->metaObject()->className() + std::string(" ") + w->objectName().toStdString();
}

TEST_P(TormetBoxFocus, AKeyTypedAfterTheBoxGoesWhereTheKeyboardWasNeverIntoTheModelsName) {
  const BoxCase& c = GetParam();
  if (c.prepare) c.prepare(*this);
  boxes.Clear();
  ClickTab(c.page);
  LetItSettle();
  QApplication::setActiveWindow(&form());
  ASSERT_TRUE(HasTheKeyboardSoon(&form()));
  // A page's action is taken in its control by the gesture itself.
  const QPointer<QWidget> clicked = c.pageAction
                                        ? form().findChild<QWidget*>(QString::fromLatin1(c.control))
                                        : ClickIntoBeforeTheBox(*this, c.control);
  if (c.control != nullptr && !c.pageAction) {
    ASSERT_EQ(QApplication::focusWidget(), clicked.data()) << "the click gave it no focus";
  }
  // The control that has the keyboard as the command starts: the one
  // clicked into, else the one the page gave it to.
  const QPointer<QWidget> before = c.pageAction ? clicked.data() : QApplication::focusWidget();
  std::vector<KeyboardAtBox> atBoxes;
  keyboardAtBoxes = &atBoxes;
  std::vector<std::string> shown;
  {
    AnsweredBoxes answered([](QMessageBox&) {
      LetItSettle();
      EXPECT_TRUE(PressKey(Qt::Key_Return));
    });
    c.gesture(*this);
    LetItSettle();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    shown = answered.Texts();
  }
  keyboardAtBoxes = nullptr;
  LetItSettle();
  std::string told;
  for (const std::string& text : shown) told += "[" + text + "] ";
  ASSERT_EQ(shown.size(), c.boxes.size()) << told;
  for (size_t k = 0; k < shown.size(); ++k) {
    EXPECT_EQ(QString::fromStdString(shown[k]).remove(QChar(0x200B)).toStdString().substr(0, c.boxes[k].size()),
              c.boxes[k]);
  }
  // The last box leaves the keyboard in the window it came over, with the
  // control that had it as the command started, also where the command let
  // go of it before its box came.
  ASSERT_EQ(atBoxes.size(), shown.size());
  const KeyboardAtBox last = atBoxes.back();
  QWidget* now = nullptr;
  if (last.window == nullptr) {
    // The box came over a dialog the command has closed since (Select
    // Model's): the main window has the keyboard back.
    EXPECT_TRUE(c.overADialog);
    EXPECT_TRUE(HasTheKeyboardSoon(&form())) << DescribedControl(KeyboardWindow());
    now = KeyboardPlace(QApplication::focusWidget(), &form());
  } else if (c.commandFocuses != nullptr) {
    // The window the command opens takes the keyboard as the window system
    // shows it, which on a busy machine comes a while later.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      const QWidget* focused = QApplication::focusWidget();
      return focused != nullptr && focused->objectName() == QLatin1String(c.commandFocuses);
    }));
    now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->objectName().toStdString(), c.commandFocuses);
    EXPECT_EQ(KeyboardWindow(), now->window());
  } else {
    EXPECT_TRUE(last.window != nullptr && HasTheKeyboardSoon(last.window)) << DescribedControl(KeyboardWindow());
    now = KeyboardPlace(QApplication::focusWidget(), last.window);
    EXPECT_TRUE(last.control == nullptr || last.control == before.data()) << DescribedControl(last.control);
    EXPECT_EQ(DescribedControl(now), DescribedControl(before));
  }
  if (c.pageAction) {
    // A page's action raises its box with the control it was taken in, and
    // that control has the keyboard again.
    EXPECT_EQ(DescribedControl(last.control), DescribedControl(clicked));
    EXPECT_EQ(DescribedControl(now), DescribedControl(clicked));
  }
  EXPECT_NE(QApplication::focusWidget(), ModelName());
  const QString name = ModelName()->text();
  const std::string shortName = core::FieldText(modelfiles::CurrentModel()->ShortName);
  EXPECT_TRUE(PressKey(Qt::Key_Z));
  EXPECT_EQ(ModelName()->text().toStdString(), name.toStdString());
  EXPECT_EQ(core::FieldText(modelfiles::CurrentModel()->ShortName), shortName);
}

const std::string kBoxFocusLinesRead = "   40 lines read, 0 errors.";

void ChooseWithFile(TormetBoxFocus& t, const char* item, const std::string& path) {
  t.Dialogs().Answer(path);
  t.ChooseMenuItem(item);
}

const BoxCase kBoxFocusCases[] = {
    {"File > Import Commands of a history file", nullptr, editor::gui::kCalibrationPage, "CGrid",
     [](TormetBoxFocus& t) { ChooseWithFile(t, "ImportCommands1", WorkedHistoryFile()); }, {kBoxFocusLinesRead}},
    {"File > Import Commands of a file of edits with a bad line", nullptr, editor::gui::kCalibrationPage, nullptr,
     [](TormetBoxFocus& t) { ChooseWithFile(t, "ImportCommands1", t.Write("edits.cmd", "no such line\r\n")); },
     {" OK to modify current model?", " Not a valid command.", "Error reading model command file."}},
    {"File > Import Commands of a missing file", nullptr, 0, nullptr,
     [](TormetBoxFocus& t) { ChooseWithFile(t, "ImportCommands1", t.Write("gone.cmd", "") + ".missing"); },
     {"Can't open file."}},
    {"File > Save Commands As into a folder that is not there", nullptr, 0, nullptr,
     [](TormetBoxFocus& t) { ChooseWithFile(t, "SaveCommandsAs1", t.Write("there.cmd", "") + ".d/saved.cmd"); },
     {""}},
    {"File > Save Model As into a folder that is not there", nullptr, 0, nullptr,
     [](TormetBoxFocus& t) { ChooseWithFile(t, "SaveModelAs1", t.Write("there.mdl", "") + ".d/saved.mdl"); },
     {""}},
    {"File > Open Model", nullptr, 0, nullptr,
     [](TormetBoxFocus& t) { ChooseWithFile(t, "OpenModel1", t.SavedModel("saved.mdl")); },
     {"A model named \"COCOMO_II.2000_Waterfall\" already exists.", "Loaded: "}},
    {"File > Open History of a file that holds none", nullptr, editor::gui::kCalibrationPage, "CGrid",
     [](TormetBoxFocus& t) { ChooseWithFile(t, "OpenHistory1", t.Write("none.hst", "not a history\r\n")); }, {""}},
    {"File > Import Estimate of a file that is none", nullptr, editor::gui::kCalibrationPage, "CGrid",
     [](TormetBoxFocus& t) { ChooseWithFile(t, "ImportPelmarEstimate1", t.Write("none.pmt", "not an estimate\r\n")); },
     {""}},
    {"File > Select Model of the other kind, histories changed", [](TormetBoxFocus& t) { t.ImportHistories(); },
     editor::gui::kCalibrationPage, "CGrid",
     [](TormetBoxFocus& t) {
       t.SelectModel(QStringLiteral("COSYSMO 2.0"), [](QDialog& d) { return HasTheKeyboardSoon(&d); });
     },
     {"To switch models"}, false, nullptr, true},
    {"the history grid's Delete History on a changed history", [](TormetBoxFocus& t) { t.ImportHistories(); },
     editor::gui::kCalibrationPage, "CGrid", [](TormetBoxFocus& t) { t.ChooseFromGridMenu("DeleteHistory1"); },
     {" History modified but not saved -- OK to delete?"}, false, "CGrid"},
    {"the history grid's Calibrate with no history tagged", [](TormetBoxFocus& t) { t.ImportHistories(); },
     editor::gui::kCalibrationPage, "CGrid",
     [](TormetBoxFocus& t) { t.ChooseFromGridMenu("CalibrateEffortEquationConstant1"); }, {""}, false,
     "EffortRadioButton"},
    {"the Miscellaneous page's COCOMO II button on a COCOMO 81 model",
     [](TormetBoxFocus& t) { t.SelectModel(QStringLiteral("COCOMO_85")); }, editor::gui::kMiscellaneousPage,
     "Misc_COCOMOII",
     [](TormetBoxFocus& t) {
       auto* button = t.form().findChild<QRadioButton*>(QStringLiteral("Misc_COCOMOII"));
       QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
     },
     {""}, true},
};

std::string BoxFocusCaseName(const ::testing::TestParamInfo<BoxCase>& info) {
  std::string name;
  for (const char* p = info.param.what; *p != '\0'; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name.substr(0, 60) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, TormetBoxFocus, ::testing::ValuesIn(kBoxFocusCases), BoxFocusCaseName);

}  // namespace
}  // namespace tormetgui
