// The main window's input fields and combo boxes, with their command words,
// pictures, lengths, neighbours, hints and help contexts, and the combo-box
// protocol that sends a box's choice once at close-up.
#include <QLabel>
#include <QStackedWidget>
#include <array>

#include "commands/CommandQueue.h"
#include "core/DebugLog.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/Tags.h"

namespace ui {

namespace {

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

QWidget* Page(QStackedWidget* notebook, int index) { return notebook->widget(index); }

// The order is that of the notebook's pages, since the values go straight to
// QStackedWidget::widget(). Inserting a page in the middle shifts the numbers after it, including
// those repeated in MainDynamicControls.cpp.
enum PageIndex { kDrivers, kModel, kRevl, kReuse, kFunctionPoints, kProxies, kIncrements, kBreakage, kCosts,
                 kRates, kMaint, kFilter, kSchedule, kDescr };

// One row of the table from which BuildDesignedFields makes a field. The height is not listed
// because each of them is 23 pixels high.
struct FieldDesign {
  const char* name;
  int page;  // -1 estimate bar, -2 component bar
  const char* command;
  const char* picture;
  // Zero or less means that NewField sets no limit.
  int maxLength;
  // May hold two texts parted by a bar: the first becomes the tooltip, the second the status tip.
  // Without a bar the text serves as both.
  const char* hint;
  int helpContext;
  int left, top, width;
  const char* caption;  // shown left of the field (above it for wide fields); "" for none
};

const char* const kCediHint =
    "Enter size in SLOC|Enter the component's size (in lines) here -- or, use the Reuse or Function Points tabs.";

// The name becomes the object name by which Field() is asked for the control, here and in other
// files, so renaming one means changing those calls too. The array size must match the rows: a
// missing row would be zero-filled, and its null command cannot be made into a std::string.
const std::array<FieldDesign, 16> kFields{{
    {"EName", -1, "ESTNAME", "N", 200, "Enter a name for the Current Estimate", 20001, 290, 3, 156, ""},
    {"EID", -1, "ESTID", "T", 4, "Enter 4 character ID", 20002, 474, 3, 50, ""},
    {"CName", -2, "RENAME", "N", 200, "Enter a name for the Current Component", 2002, 308, 3, 138, ""},
    {"CID", -2, "ID", "T", 4, "Enter 4 character ID", 2003, 474, 3, 50, ""},
    {"CEDSI", kDrivers, "DSI", "I", 8, kCediHint, 6001, 560, 8, 90, ""},
    {"BRAK", kRevl, "BRAK", "I", 3,
     "What percentage of the software is thrown away due to Requirements Volatility?", 6002, 260, 40, 40, ""},
    {"CWDM", kReuse, "DM", "I", 3,
     "How much of the Design will have to change as you adapt from the exisiting software?", 3001, 230, 20, 40, "Design Modified (DM):"},
    {"CWCM", kReuse, "CM", "I", 3,
     "How much of the Code will have to change as you adapt from the existing software?", 3002, 230, 50, 40, "Code Modified (CM):"},
    {"CWIM", kReuse, "IM", "I", 3,
     "How much Integration and Testing will be required, compared to the original effort?", 3003, 230, 80, 40, "Integration Modified (IM):"},
    {"CPI", kReuse, "CPI", "5", 1,
     "CPI is no longer used.  Leave it at 0.  It's included for compatibility with COCOMO 81.", 3004, 230, 110, 40, "Conversion Planning (CPI):"},
    {"ADSI", kReuse, "ADSI", "I", 8, "What is the size of the existing software that will be adapted (reused)?", 3005,
     230, 140, 90, "Adapted Size (ADSI):"},
    {"NDSI", kReuse, "NDSI", "I", 8, "How much brand new code will you be adding?", 3006, 230, 170, 90, "New Size (NDSI):"},
    {"AMCF", kMaint, "AMCF", "I", 3, "What percentage of the software will change each year during Maintenance?", 7001,
     280, 50, 40, "Annual Change Factor (AMCF):"},
    {"PACT", kMaint, "PACT", "I", 3, "What percentage of the software will change each year during Maintenance?", 7002,
     280, 20, 40, "Annual Change Traffic (PACT):"},
    {"EComment", kDescr, "ESTCOMM", "T", 70, "Each estimate can have a 70 character description.", 27000, 120, 40, 560,
     "Estimate Description:"},
    {"Comment", kDescr, "COMMENT", "T", 70, "Each component can have a 70 character description.", 8001, 120, 100, 560,
     "Component Description:"},
}};

// The position is the row of the function-point grid and the first number of its WSFP command.
// These texts are used for the hints; LabelFunctionPointGrid has its own captions, which must stay
// in the same order.
const std::array<const char*, 5> kFpTypes{"External Inputs", "External Outputs", "Logical Internal Files",
                                          "External Interface Files", "External Inquires"};
const std::array<const char*, 3> kFpComplexities{"Simple", "Average", "Complex"};
// The phases supply the endings of the object names, as in DelayPS and DurationPS, and their
// position added to 101 gives the number in the command. Reordering them would tie names to other
// phase numbers.
const std::array<const char*, 5> kSchedulePhases{"PS", "SD", "SB", "DD", "IT"};

// One combo box of the Model page. Its command word also serves as the label beside it.
struct ComboDesign {
  const char* name;
  const char* command;
  int helpContext;  // 0: none
  // Decides what close-up sends: a number when true, the chosen text in quotes when false.
  bool rating;
  // Unused places are nullptr, and BuildComboBoxes skips them.
  std::array<const char*, 6> items;
};

// The five scale factors must stay first and in this order, because IsScaleFactorBox and
// ScaleFactorItemText index the table from 0 to 4. Their items run from the highest rating down,
// as RatingFromScaleIndex expects.
const std::array<ComboDesign, 7> kCombos{{
    {"PRECComboBox", "PREC", 21004, true,
     {"Thoroughly Familiar", "Largely Familiar", "Generally Familiar", "Somewhat Unprecedented",
      "Largely Unprecedented", "Thoroughly Unprecedented"}},
    {"FLEXComboBox", "FLEX", 21005, true,
     {"General Goals", "Some Conformity", "General Conformity", "Some Relaxation", "Occasional Relaxation",
      "Rigorous"}},
    {"RESLComboBox", "RESL", 21006, true,
     {"Full (100%)", "Mostly (90%)", "Generally (75%)", "Often (60%)", "Some (40%)", "Little (20%)"}},
    {"TEAMComboBox", "TEAM", 21007, true,
     {"Seamless Interactions", "Highly Cooperative", "Largely Cooperative", "Basically Cooperative",
      "Some Difficult Interactions", "Very Difficult Interactions"}},
    {"PMATComboBox", "PMAT", 21008, true,
     {"SEI CMM Level 5", "SEI CMM Level 4", "SEI CMM Level 3", "SEI CMM Level 2", "SEI CMM Level 1 (upper half)",
      "SEI CMM Level 1 (lower half)"}},
    {"ModeComboBox", "MODE", 0, false, {"Organic", "Semidetached", "Embedded", nullptr, nullptr, nullptr}},
    {"CalcModeComboBox", "CALC", 0, false, {"Detailed", "Intermediate", nullptr, nullptr, nullptr, nullptr}},
}};

// Compares the object name with the first five table entries, so a box counts as a scale factor
// only by the name BuildComboBoxes gave it.
bool IsScaleFactorBox(const TMyComboBox* box) {
  for (int i = 0; i < 5; ++i) {
    if (box->objectName() == QLatin1String(kCombos[i].name)) return true;
  }
  return false;
}

// A field's caption: above a field wider than its page's half, else on its left.
void PlaceCaption(QWidget* field, const char* caption) {
  if (caption[0] == '\0') return;
  auto* label = new QLabel(QString::fromLatin1(caption), field->parentWidget());
  // The label takes its natural size first, because both placements below use its height.
  label->adjustSize();
  const QRect f = field->geometry();
  // The limit is a fixed 300 pixels, not measured from the page. The 560-pixel description fields
  // get their caption above them; a 90-pixel size field gets it at x = 20, centred on the field's
  // height.
  if (f.width() > 300) label->move(f.left(), f.top() - label->height() - 4);
  else label->move(20, f.top() + (f.height() - label->height()) / 2);
}

// The headings of the function-point grid: the complexities above the
// columns, the types left of the rows.
void LabelFunctionPointGrid(QWidget* page, const std::array<TMyEdit*, 15>& fp) {
  const std::array<const char*, 5> types{"External Inputs (EI):", "External Outputs (EO):",
                                         "Logical Internal Files (ILF):", "External Interface Files (EIF):",
                                         "External Inquiries (EQ):"};
  // The fields are stored column by column, five to a column, so fp[5 * c] is the top field of
  // column c and fp[t] is row t of the first column. Each heading is 15 pixels wider than its
  // field on both sides: 80 pixels, which still fits the 90-pixel column step.
  for (int c = 0; c < 3; ++c) {
    const QRect column = fp[5 * c]->geometry();
    auto* heading = new QLabel(QString::fromLatin1(kFpComplexities[c]), page);
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(column.left() - 15, column.top() - 22, column.width() + 30, 16);
  }
  for (int t = 0; t < 5; ++t) PlaceCaption(fp[t], types[t]);
}

void Chain(TMyEdit* above, TMyEdit* below) {
  above->PelmarBelow = below;
  below->PelmarAbove = above;
}

}  // namespace

// The lists begin with the highest rating, so the index is turned round: item 0 is rating 6 and
// item 5 is rating 1. An index outside the list, such as -1 for no choice, gives 0.
int RatingFromScaleIndex(int index) { return index >= 0 && index <= 5 ? 6 - index : 0; }

// Gives an empty string when either number is out of range. The limit of 4 on the driver also
// keeps out the last two boxes, whose tables hold null items that could not become a std::string.
std::string ScaleFactorItemText(int driver, int item) {
  if (driver < 0 || driver > 4 || item < 0 || item > 5) return {};
  return kCombos[driver].items[item];
}

// The common maker of the window's edit fields, both those from the table and those made through
// NewDynamicField. It sets no geometry, which is left to the caller, and the parent owns the
// result.
TMyEdit* TMainPelmarForm::NewField(QWidget* parent, const char* name, const std::string& command, const char* picture,
                                   int maxLength, const QString& hint, int helpContext) {
  auto* field = new TMyEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->PelmarCommand = command;
  field->PelmarFormat = picture;
  if (maxLength > 0) field->SetMaxCharacters(maxLength);
  if (!hint.isEmpty()) {
    // For the CEDSI hint the tooltip is "Enter size in SLOC" and the longer sentence after the bar
    // goes to the status bar.
    int bar = hint.indexOf(QLatin1Char('|'));
    field->setToolTip(bar < 0 ? hint : hint.left(bar));
    field->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
  }
  if (helpContext != 0) field->setProperty("HelpContext", helpContext);
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setPixelSize(13);
  field->setFont(fixed);
  // The form itself receives the input events of each field made here.
  field->SetInputEvents(this);
  return field;
}

// The field has no object name, so the caller must keep the returned pointer to find it again. The
// font is copied from EName, which therefore has to be built already.
TMyEdit* TMainPelmarForm::NewDynamicField(QWidget* parent, const std::string& command, const char* picture,
                                          int maxLength) {
  TMyEdit* field = NewField(parent, "", command, picture, maxLength, QString(), 0);
  field->setFont(Field("EName")->font());
  return field;
}

// Order matters here: the table's fields come first, since the neighbour links below look them up
// by name, and the driver rows come last because they need EName's font.
void TMainPelmarForm::BuildDesignedFields() {
  for (const FieldDesign& d : kFields) {
    QWidget* parent = d.page == -1 ? Bar(MainBar::EstimateBar)
                      : d.page == -2 ? Bar(MainBar::ComponentBar)
                                     : Page(Notebook(), d.page);
    TMyEdit* field = NewField(parent, d.name, d.command, d.picture, d.maxLength, QString::fromLatin1(d.hint),
                              d.helpContext);
    field->setGeometry(d.left, d.top, d.width, 23);
    PlaceCaption(field, d.caption);
  }
  // The two descriptions are shown in the window's own font instead of the fixed-width one
  // NewField gives.
  Field("EComment")->setFont(font());
  Field("Comment")->setFont(font());
  // The two bars form a grid of two by two: the estimate's name and ID above, the component's
  // below. Next and Prev lead across a bar, Above and Below from one bar to the other. Each link
  // is set from both ends, so a change must be made in pairs.
  Field("EName")->PelmarBelow = Field("CName");
  Field("EName")->PelmarNext = Field("EID");
  Field("EID")->PelmarBelow = Field("CID");
  Field("EID")->PelmarPrev = Field("EName");
  Field("CName")->PelmarAbove = Field("EName");
  Field("CName")->PelmarNext = Field("CID");
  Field("CID")->PelmarAbove = Field("EID");
  Field("CID")->PelmarPrev = Field("CName");
  Chain(Field("CWDM"), Field("CWCM"));
  Chain(Field("CWCM"), Field("CWIM"));
  Chain(Field("CWIM"), Field("CPI"));
  Chain(Field("CPI"), Field("ADSI"));
  Chain(Field("ADSI"), Field("NDSI"));

  QWidget* fpPage = Page(Notebook(), kFunctionPoints);
  std::array<TMyEdit*, 15> fp{};
  for (int c = 0; c < 3; ++c) {
    for (int t = 0; t < 5; ++t) {
      // Fields are numbered from 1, down each column in turn. For c = 1 and t = 2, n is 8: the
      // field is FPEdit8, its command "WSFP 2 1" and its tag 21, the type in the tens and the
      // complexity in the units.
      const int n = c * 5 + t + 1;
      std::string command = "WSFP " + std::to_string(t) + " " + std::to_string(c);
      if (n == 7 || n == 9) command += " ";
      QString hint = QStringLiteral("Enter the number of %1 %2").arg(QLatin1String(kFpComplexities[c]),
                                                                      QLatin1String(kFpTypes[t]));
      std::string name = "FPEdit" + std::to_string(n);
      TMyEdit* field = NewField(fpPage, name.c_str(), command, "I", 3, hint, 4001);
      SetTag(field, 10 * t + c);
      field->setGeometry(220 + 90 * c, 40 + 30 * t, 50, 23);
      fp[n - 1] = field;
      // fp[n - 2] is the field made just before, one row up. The test on t keeps the top of a
      // column from being linked to the bottom of the previous one.
      if (t > 0) Chain(fp[n - 2], field);
    }
  }
  // The headings take their places from the fields' geometry, so the whole grid has to be laid out
  // first.
  LabelFunctionPointGrid(fpPage, fp);

  TMyEdit* delay = NewField(Page(Notebook(), kIncrements), "DELAYMyEdit", "WSDELAY", "PX.X", 4,
                            QStringLiteral("Enter a delay (in Months) before each phase."), 23001);
  // ClickFocus takes this field out of the Tab order; it starts hidden and without a position.
  delay->setFocusPolicy(Qt::ClickFocus);
  delay->setFont(font());
  delay->hide();

  QWidget* schedule = Page(Notebook(), kSchedule);
  // Each phase has two fields side by side. The first pair sends "WSDELAY 1 101" and "WSSCHEDULE
  // 101", the last pair ends in 105. The zeros passed for length and help context make NewField
  // leave both unset.
  for (int i = 0; i < 5; ++i) {
    std::string delayName = std::string("Delay") + kSchedulePhases[i];
    std::string durationName = std::string("Duration") + kSchedulePhases[i];
    NewField(schedule, delayName.c_str(), "WSDELAY 1 " + std::to_string(101 + i), "XX.X", 0,
             QStringLiteral("Delay before phase, in Months."), 0)
        ->setGeometry(200, 40 + 30 * i, 60, 23);
    NewField(schedule, durationName.c_str(), "WSSCHEDULE " + std::to_string(101 + i), "XX.X", 0,
             QStringLiteral("Duration in Months."), 0)
        ->setGeometry(300, 40 + 30 * i, 60, 23);
  }
  // The total goes by the letter t where the phase durations have a number.
  NewField(schedule, "TotalInputDuration", "WSSCHEDULE t", "XXX.X", 0,
           QStringLiteral("Supply the total duration of the project."), 0)
      ->setGeometry(300, 200, 60, 23);
  BuildDriverRows();
}

void TMainPelmarForm::BuildComboBoxes() {
  QWidget* page = Page(Notebook(), kModel);
  int top = 12;
  for (const ComboDesign& d : kCombos) {
    auto* box = new TMyComboBox(page);
    box->setObjectName(QString::fromLatin1(d.name));
    box->PelmarCommand = d.command;
    if (d.helpContext != 0) box->setProperty("HelpContext", d.helpContext);
    box->SetCB_DropDownCount(8);
    std::vector<std::string> items;
    for (const char* item : d.items) {
      if (item != nullptr) items.emplace_back(item);
    }
    // The items and the first choice are set before the signals are connected, so filling the box
    // runs none of the handlers below.
    box->SetCB_Items(items);
    box->SetCB_ItemIndex(0);
    box->setGeometry(170, top, 220, 23);
    auto* label = new QLabel(QString::fromLatin1(d.command), page);
    label->setGeometry(20, top + 3, 140, 16);
    top += 30;
    const bool rating = d.rating;
    // The box's tag records how far the open list has got: -1 once it drops down, 1 when it is
    // cancelled, and 0 again after close-up. ComboBoxCloseUp reads it to tell a choice from a
    // cancel.
    connect(box, &TMyComboBox::CB_OnDropDown, this, [](TMyComboBox* b) {
      SetTag(b, -1);
      Log("In CB_OnDropDown().  Item = " + std::to_string(b->CB_ItemIndex()));
    });
    connect(box, &TMyComboBox::CB_OnSelCancel, this, [](TMyComboBox* b) {
      Log("In CB_OnSelCancel().  Tag      = " + std::to_string(Tag(b)));
      // Only an open list can be cancelled; a cancel that comes when the tag is not -1 changes
      // nothing.
      if (Tag(b) == -1) SetTag(b, 1);
    });
    connect(box, &TMyComboBox::CB_OnClick, this, [](TMyComboBox* b) {
      Log("In CB_OnClick().  Tag  = " + std::to_string(Tag(b)));
      Log("In CB_OnClick().  Item = " + std::to_string(b->CB_ItemIndex()));
    });
    connect(box, &TMyComboBox::CB_OnSelOK, this,
            [](TMyComboBox* b) { Log("In CB_OnSelOK().  Tag      = " + std::to_string(Tag(b))); });
    connect(box, &TMyComboBox::CB_OnCloseUp, this, [this, rating](TMyComboBox* b) { ComboBoxCloseUp(b, rating); });
  }
}

// Close-up: a new choice made in the open list is sent once; a cancelled
// list goes back to the item it showed when it opened.
void TMainPelmarForm::ComboBoxCloseUp(TMyComboBox* box, bool rating) {
  const int index = box->CB_ItemIndex();
  Log(std::string(rating ? "In IntCB_OnCloseUp().  Original = " : "In CB_OnCloseUp().  Original = ") +
      std::to_string(box->CB_OriginalIndex));
  Log("In CB_OnCloseUp().  Tag      = " + std::to_string(Tag(box)) + ", Item = " + std::to_string(index));
  // A command goes out only if the list was opened, was not cancelled, and now shows a valid item
  // other than the original. Picking the same item again sends nothing.
  if (Tag(box) == -1 && index >= 0 && index != box->CB_OriginalIndex) {
    std::string line;
    if (!rating) {
      std::string quoted;
      core::QuoteText(box->CB_Text(), quoted);
      line = box->PelmarCommand + " " + quoted;
    } else {
      // The third item of PREC has index 2 and goes out as rating 4. No space is added after the
      // command word, so the gap has to come from the formatted number.
      int value = IsScaleFactorBox(box) ? RatingFromScaleIndex(index) : index;
      line = box->PelmarCommand + core::FormatInt(value, 2);
    }
    commands::DoCommand(line);
  } else if (Tag(box) == 1) {
    box->SetCB_ItemIndex(box->CB_OriginalIndex);
  }
  // Reset on each path, so that a further close-up without a new drop-down neither sends nor
  // restores.
  SetTag(box, 0);
  // The box the user clicked keeps the focus, as every field does, so that
  // F1 and the arrow keys reach it; a box that went away leaves none.
  if (box->isVisible() && box->Box()->isEnabled()) box->Box()->setFocus(Qt::MouseFocusReason);
  else if (QWidget* focus = focusWidget()) focus->clearFocus();
}

}  // namespace ui
