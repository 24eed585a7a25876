/*
 * Lets the user trade effort against schedule along the SCED curve of the current estimate's
 * model. The choice, a multiplier and a schedule factor, lives in the shared tradeoff state
 * together with the phase range, not in the dialog. FormCreate loads the curve and calls Rebuild,
 * which sets the choice to the estimate's own setting and draws the graph. Moving a slider changes
 * the choice and refreshes the labels, the circle and the other slider. The estimate itself
 * changes only through a command sent by Apply or OK, or through the Cost Driver Editor.
 */
#include "ui/dialogs/ConstrainProject.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "commands/CommandQueue.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "platform/HelpRequests.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/PostedCalls.h"
#include "ui/controls/ColorForm.h"
#include "ui/controls/ControlTable.h"
#include "ui/dialogs/CostDriverEditor.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/controls/Tags.h"
#include "ui/controls/FormPosition.h"
#include "ui/controls/FormFrame.h"

namespace ui {

using pages::Q;
using pages::S;

namespace {

constexpr int kHelpContext = 15001;
constexpr int kClientWidth = 629;
constexpr int kImageWidth = 331, kImageHeight = 216;
constexpr int kTargetSize = 10;
constexpr int kCloseMessage = 0x0010;
// The tolerance, for the multiplier and the schedule factor alike, within which OK takes the
// choice to be the estimate's own setting.
constexpr float kSameChoice = 0.001f;

const char* const kNoTradeOff =
    "The SCED ratings of this model give no trade-off between effort and schedule (its SCED table is flat or "
    "defines only one rating), so the graph and the sliders are not available.";

enum class Kind { Panel, Label, Check, HSlider, VSlider, Picture, Target, Push };
enum class Look { Plain, Right, Accent };
// One row of the control table. The name is also the key by which C() finds the control later, so
// renaming a row means changing each lookup of it.
struct ControlSpec {
  std::string name;
  Kind kind;
  std::string parent;  // empty: the dialog's client area
  std::string caption;
  int x, y, w, h;
  std::string hint;
  Look look = Look::Plain;
};

// Every control of the dialog, where the form places it.
std::vector<ControlSpec> ControlTable() {
  const std::string phaseHint = "Include phase in the graph?";
  return {
      {"TopLeftPanel", Kind::Panel, "", "", 8, 8, 302, 50, ""},
      {"OriginalEffortLabel", Kind::Label, "TopLeftPanel", "Current Effort:", 6, 8, 226, 16, ""},
      {"OriginalEffort", Kind::Label, "TopLeftPanel", "", 232, 8, 64, 16, "", Look::Right},
      {"OriginalSCEDLabel", Kind::Label, "TopLeftPanel", "Current SCED Setting:", 6, 26, 226, 16, ""},
      {"OriginalSCED", Kind::Label, "TopLeftPanel", "", 232, 26, 64, 16, "", Look::Right},
      {"TopRightPanel", Kind::Panel, "", "", 319, 8, 302, 50, ""},
      {"OriginalDurationlabel", Kind::Label, "TopRightPanel", "Current Duration:", 6, 8, 226, 16, ""},
      {"OriginalDuration", Kind::Label, "TopRightPanel", "", 232, 8, 64, 16, "", Look::Right},
      {"OriginalFactorLabel", Kind::Label, "TopRightPanel", "Current Schedule Acceleration Factor:", 6, 26, 226, 16,
       ""},
      {"OriginalFactor", Kind::Label, "TopRightPanel", "", 232, 26, 64, 16, "", Look::Right},
      {"MainPanel", Kind::Panel, "", "", 8, 66, 613, 330, ""},
      {"IncludeRQ", Kind::Check, "MainPanel", "Include RQ", 8, 10, 130, 17, phaseHint},
      {"IncludeTX", Kind::Check, "MainPanel", "Include TX", 8, 30, 130, 17, phaseHint},
      {"EffortLabel", Kind::Label, "MainPanel", "Effort (PM)", 8, 74, 140, 16, "", Look::Accent},
      {"EffortCaption", Kind::Label, "MainPanel", "Effort =", 8, 94, 48, 16, ""},
      {"Effort", Kind::Label, "MainPanel", "", 56, 94, 88, 16, "", Look::Right},
      {"TotalCostCaption", Kind::Label, "MainPanel", "Total Cost", 8, 122, 136, 16, ""},
      {"CostLabel", Kind::Label, "MainPanel", "(KX) = ", 8, 140, 48, 16, ""},
      {"Cost", Kind::Label, "MainPanel", "", 56, 140, 88, 16, "", Look::Right},
      {"EMCaption", Kind::Label, "MainPanel", "SCED Effort Multiplier =", 8, 168, 140, 16, ""},
      {"EM", Kind::Label, "MainPanel", "", 56, 186, 88, 16, "", Look::Right},
      {"VTrackBar", Kind::VSlider, "MainPanel", "", 152, 10, 30, 218, "Use  this slider to set the effort"},
      {"PicturePanel", Kind::Picture, "MainPanel", "", 186, 10, kImageWidth + 2, kImageHeight + 2, ""},
      {"GraphImage", Kind::Label, "PicturePanel", "", 1, 1, kImageWidth, kImageHeight,
       "The circle shows your current setting"},
      {"Target", Kind::Target, "PicturePanel", "", 0, 0, kTargetSize, kTargetSize, ""},
      {"HTrackBar", Kind::HSlider, "MainPanel", "", 186, 230, kImageWidth + 2, 30,
       "Use this slider to set the duration"},
      {"ScheduleLabel", Kind::Label, "MainPanel", "Schedule (Months)", 186, 268, 160, 16, "", Look::Accent},
      {"DurationCaption", Kind::Label, "MainPanel", "Duration =", 186, 288, 60, 16, ""},
      {"Duration", Kind::Label, "MainPanel", "", 250, 288, 150, 16, ""},
      {"SAFCaption", Kind::Label, "MainPanel", "Schedule Acceleration Factor =", 186, 308, 165, 16, ""},
      {"SAF", Kind::Label, "MainPanel", "", 353, 308, 170, 16, ""},
      {"OK", Kind::Push, "MainPanel", "OK", 530, 10, 75, 25, "Apply settings & exit"},
      {"Cancel", Kind::Push, "MainPanel", "Cancel", 530, 42, 75, 25, "Abandon changes & exit"},
      {"Apply", Kind::Push, "MainPanel", "Apply", 530, 74, 75, 25,
       "Apply current settings to your estimate & update reports"},
      {"Reset", Kind::Push, "MainPanel", "Reset", 530, 106, 75, 25, "Reset to current values"},
      {"EditSCED", Kind::Push, "MainPanel", "SCED...", 530, 138, 75, 25, "Open Cost Driver Editor for SCED"},
      {"HelpButton", Kind::Push, "MainPanel", "Help", 530, 170, 75, 25, ""},
  };
}

QPixmap CirclePicture() {
  QPixmap circle(kTargetSize, kTargetSize);
  circle.fill(Qt::transparent);
  QPainter p(&circle);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  // Qt's one-pixel outline reaches one pixel past the given width and height, so 9 is passed for
  // the circle to fill the 10 by 10 picture without being cut off.
  p.drawEllipse(0, 0, kTargetSize - 1, kTargetSize - 1);
  return circle;
}

QSlider* MakeSlider(Qt::Orientation orientation, QWidget* parent) {
  auto* slider = new QSlider(orientation, parent);
  // The 100 is only a start: DrawTradeOffGraph sets each maximum from the curve. The minimum stays
  // 1.
  slider->setRange(1, 100);
  slider->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  if (orientation == Qt::Vertical) {
    slider->setPageStep(10);
    slider->setInvertedAppearance(true);  // the top is the highest effort
    slider->setTickPosition(QSlider::NoTicks);
  } else {
    slider->setPageStep(5);
    slider->setTickPosition(QSlider::TicksAbove);
  }
  return slider;
}

QWidget* MakeControl(const ControlSpec& s, QWidget* parent) {
  switch (s.kind) {
    case Kind::Panel:
    case Kind::Picture: {
      auto* frame = new QFrame(parent);
      // The picture's plain box border is one pixel wide, which is why its row in the table is two
      // pixels larger than the image each way and the image sits at 1, 1.
      frame->setFrameStyle(s.kind == Kind::Picture ? QFrame::Box | QFrame::Plain : QFrame::Panel | QFrame::Raised);
      if (s.kind == Kind::Picture) {
        frame->setAutoFillBackground(true);
        QPalette p = frame->palette();
        p.setColor(QPalette::Window, QColor(0, 255, 255));
        frame->setPalette(p);
      }
      return frame;
    }
    case Kind::Label: return new QLabel(Q(s.caption), parent);
    case Kind::Check: return new QCheckBox(Q(s.caption), parent);
    case Kind::HSlider: return MakeSlider(Qt::Horizontal, parent);
    case Kind::VSlider: return MakeSlider(Qt::Vertical, parent);
    case Kind::Target: {
      auto* target = new QLabel(parent);
      target->setPixmap(CirclePicture());
      target->setAttribute(Qt::WA_TransparentForMouseEvents);
      // The tag must be in place before the constructor runs ColorForm over the finished controls.
      SetTag(target, kKeepDesignedColours);
      return target;
    }
    case Kind::Push: return new QPushButton(Q(s.caption), parent);
  }
  return nullptr;
}

void SetLook(QWidget* w, Look look) {
  auto* label = qobject_cast<QLabel*>(w);
  // Only labels have a look; on any other control the setting is ignored.
  if (label == nullptr) return;
  if (look == Look::Right) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (look != Look::Accent) return;
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  pages::SetTextColour(label, QColor(0, 0, 255));
}

tradeoff::TradeoffState& Tradeoff() { return tradeoff::state(); }

// The top component's effective SCED development setting: its multiplier and
// the text shown for it.
float TopScedSetting(const tradeoff::ScedCurve& curve, std::string& shown) {
  // A rated driver takes its multiplier from the curve, which must therefore belong to the current
  // estimate's model; an unrated one uses the value the driver itself gives. Without an estimate
  // or top component the result is 0 and the caller's text is left untouched.
  core::EstimateRecord* e = core::curest;
  if (e == nullptr || e->topcomponent == nullptr) return 0.0f;
  bool sameasdev = false, rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(e->topcomponent, core::cdSCED, true, sameasdev, rated, rating, value);
  if (rated) {
    shown = core::RatingLevelName(rating, true);
    value = rating < models::kRatingCount ? curve.em[rating] : 0.0f;
  } else {
    shown = core::FormatReal(7, 5, value);
  }
  // Only the text changes here: the low value itself is still returned, and becomes the current
  // choice in ShowCurrentSettings.
  if (value < models::kUndefinedMultiplier) shown = "Undefined";
  return value;
}

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// Makes the top component current while the Cost Driver Editor edits SCED,
// and the former one current again however the editing ends.
class TopComponentScope {
 public:
  explicit TopComponentScope(core::EstimateRecord& e) : e_(e), saved_(e.curcomponent) {
    e.curcomponent = e.topcomponent;
  }
  ~TopComponentScope() { e_.curcomponent = saved_; }
  // A copy would put the saved component back a second time, at the end of its own life.
  TopComponentScope(const TopComponentScope&) = delete;
  TopComponentScope& operator=(const TopComponentScope&) = delete;

 private:
  core::EstimateRecord& e_;
  core::ComponentRecord* saved_;
};

}  // namespace

// ---- Creation ---------------------------------------------------------------

template <class T>
T* TTotalScheduleForm::C(const std::string& name) const {
  // The cast is unchecked: the type asked for must match the kind in the control table.
  return static_cast<T*>(controls_.at(name));
}

// Makes the controls and the window but reads nothing from the estimate; FormCreate does that and
// has to run before the dialog is shown. BuildControls comes before Connect, which looks the
// controls up by name.
TTotalScheduleForm::TTotalScheduleForm(QWidget* owner, bool editSCEDAllowed)
    : QDialog(owner), EditSCEDAllowed(editSCEDAllowed), image_(kImageWidth, kImageHeight, QImage::Format_RGB32) {
  setObjectName(QStringLiteral("TotalScheduleForm"));
  setWindowTitle(QStringLiteral("Constrain Project"));
  SetFrameButtons(*this, FrameButtons::Maximise);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  setFont(font);
  image_.fill(Qt::white);
  BuildControls();
  Connect();
  const QWidget* panel = C("MainPanel");
  // The table puts the main panel at 66 with a height of 330, so the client area is 402 high with
  // the margin of 6 below.
  const int clientHeight = panel->y() + panel->height() + 6;
  scroll_->widget()->resize(kClientWidth, clientHeight);
  resize(kClientWidth, clientHeight);
  naturalWidth_ = static_cast<int16_t>(kClientWidth);
  naturalHeight_ = static_cast<int16_t>(clientHeight);
  // The window may be made smaller, when the scroll area gives access to the rest, but never
  // larger than its contents.
  setMaximumSize(naturalWidth_, naturalHeight_);
  ColorForm(this);
  CentreOnOwner(*this, owner);
}

void TTotalScheduleForm::BuildControls() {
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("ClientArea"));
  scroll_->setFrameShape(QFrame::NoFrame);
  // Made without a parent because setWidget hands it to the scroll area, which then owns and
  // deletes it.
  auto* client = new QWidget;
  scroll_->setWidget(client);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
  MakeControlTable(ControlTable(), client, controls_, [](const ControlSpec& s, QWidget* parent) {
    QWidget* w = MakeControl(s, parent);
    SetLook(w, s.look);
    return w;
  });
  C<QLabel>("GraphImage")->setPixmap(QPixmap::fromImage(image_));
  C<QPushButton>("OK")->setDefault(true);
}

void TTotalScheduleForm::Connect() {
  // Both sliders share one handler; the flag tells it which half of the choice was moved, true for
  // effort.
  connect(C<QSlider>("VTrackBar"), &QSlider::valueChanged, this, [this](int p) { SliderChange(true, p); });
  connect(C<QSlider>("HTrackBar"), &QSlider::valueChanged, this, [this](int p) { SliderChange(false, p); });
  connect(C<QPushButton>("OK"), &QPushButton::clicked, this, [this] { OKClick(); });
  connect(C<QPushButton>("Cancel"), &QPushButton::clicked, this, &QDialog::reject);
  connect(C<QPushButton>("Apply"), &QPushButton::clicked, this, [this] { ApplyClick(); });
  connect(C<QPushButton>("Reset"), &QPushButton::clicked, this, [this] { RefreshChoice(); });
  connect(C<QPushButton>("EditSCED"), &QPushButton::clicked, this, [this] { EditSCEDClick(); });
  connect(C<QPushButton>("HelpButton"), &QPushButton::clicked, this, [] { platform::ShowHelpContext(kHelpContext); });
  // The clicked signal comes from the user's action only, so the setChecked calls in FormCreate do
  // not start a Rebuild of their own.
  connect(C<QCheckBox>("IncludeRQ"), &QCheckBox::clicked, this, [this](bool on) { IncludeRQClick(on); });
  connect(C<QCheckBox>("IncludeTX"), &QCheckBox::clicked, this, [this](bool on) { IncludeTXClick(on); });
}

void TTotalScheduleForm::FormCreate() {
  // The estimate and its model are used without a test here; ShowConstrainProject has checked both
  // before it makes the dialog.
  core::EstimateRecord& e = *core::curest;
  tradeoff::TradeoffState& s = Tradeoff();
  curve_ = tradeoff::ModelScedCurve(*e.model);
  // A model with 7 phases counts as 5 and one with 0 as 1, so a range that ends with the
  // development phases always ends between 1 and 5.
  s.DevelopmentPhaseCount = static_cast<uint8_t>(std::clamp<int>(e.model->PhaseCount, 1, 5));
  auto* rq = C<QCheckBox>("IncludeRQ");
  auto* tx = C<QCheckBox>("IncludeTX");
  {
    const QSignalBlocker holdRQ(rq), holdTX(tx);
    // The phase range is kept in the shared state, so a range chosen earlier is taken up again;
    // only one not yet chosen gets a default.
    if (s.ConstrainFirstPhase == tradeoff::kPhaseNotChosen) s.ConstrainFirstPhase = 0;
    rq->setText(Q("Include " + core::ModelPhaseAbbrev(0)));
    rq->setChecked(s.ConstrainFirstPhase == 0);
    tx->setVisible(e.model->TaxPhaseEnabled != 0);
    if (s.ConstrainLastPhase == tradeoff::kPhaseNotChosen) {
      // With phase 6 disabled and 4 development phases, the range ends at phase 4.
      s.ConstrainLastPhase = core::PhaseEnabled(6) ? 6 : s.DevelopmentPhaseCount;
    }
    tx->setText(Q("Include " + core::ModelPhaseAbbrev(6)));
    tx->setChecked(s.ConstrainLastPhase == 6);
  }
  // Has to be settled before Rebuild, because the drawing, the circle and the sliders all test it.
  // With an unusable curve the dialog still opens and shows its labels, but the graph and sliders
  // are disabled.
  usable_ = tradeoff::ScedCurveUsable(curve_);
  if (!usable_) core::MsgDlg(kNoTradeOff, platform::DialogType::Warning, platform::mbOK);
  Rebuild();
}

void TTotalScheduleForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous event comes from the window system, as when a minimised window is restored; the
  // settings below are needed only when the program shows the dialog.
  if (event->spontaneous()) return;
  C("EditSCED")->setEnabled(EditSCEDAllowed);
  SetText("EffortLabel", "Effort (" + core::EffortUnitAbbrev() + ")");
}

void TTotalScheduleForm::keyPressEvent(QKeyEvent* event) {
  // The help and print keys are tried first; what they do not take goes to QDialog, which handles
  // Enter and Escape.
  if (!DialogHelpOrPrintKey(*this, event, [] { platform::ShowHelpContext(kHelpContext); })) {
    QDialog::keyPressEvent(event);
  }
}

void TTotalScheduleForm::SetText(const std::string& name, const std::string& text) {
  C<QLabel>(name)->setText(Q(text));
}

std::string TTotalScheduleForm::Text(const std::string& name) const { return S(C<QLabel>(name)->text()); }

// ---- What the labels show -------------------------------------------------------

void TTotalScheduleForm::ShowCurrentSettings() {
  // Does more than fill labels: it overwrites the multiplier and factor of the shared choice with
  // the estimate's own, so a choice made with the sliders is lost. Reset relies on this.
  tradeoff::TradeoffState& s = Tradeoff();
  const std::string range = PhaseRangeText(s.ConstrainFirstPhase, s.ConstrainLastPhase);
  SetText("OriginalEffortLabel", "Current Effort (" + range + "):");
  SetText("OriginalDurationlabel", "Current Duration (" + range + "):");
  SetText("OriginalEffort",
          core::FormatEffortGrouped(12, 1, core::PhaseRangeEffort(s.ConstrainFirstPhase, s.ConstrainLastPhase)));
  std::string shown;
  s.ConstrainEM = TopScedSetting(curve_, shown);
  SetText("OriginalSCED", shown);
  // Must be set before the next line, since ConstrainedDuration takes no argument and works from
  // the factor in the shared state.
  s.ConstrainScheduleFactor = core::ScheduleConstraintFactor();
  SetText("OriginalDuration", core::FormatRealGrouped(10, 1, tradeoff::ConstrainedDuration()));
  SetText("OriginalFactor", core::FormatReal(7, 3, s.ConstrainScheduleFactor * 100.0f) + " %");
}

void TTotalScheduleForm::ShowConstrainedResults() {
  const tradeoff::TradeoffState& s = Tradeoff();
  SetText("EM", core::FormatReal(7, 5, s.ConstrainEM));
  // A nominal effort of 200 with a multiplier of 1.25 shows 250. From 100000 on the decimal is
  // dropped.
  const float effort = s.NominalRangeEffort * s.ConstrainEM;
  SetText("Effort", core::FormatEffortGrouped(12, effort >= 100000.0f ? 0 : 1, effort));
  SetText("SAF", core::FormatReal(7, 3, s.ConstrainScheduleFactor * 100.0f) + " % of Nominal Schedule");
  SetText("Duration", core::TrimLeading(core::FormatRealGrouped(11, 1, tradeoff::ConstrainedDuration())) + " Months");
  // The two dashes are a mark left by DrawTradeOffGraph when the phases do not share one cost
  // rate; they stay until the next redraw, so that routine must run before this one.
  if (Text("Cost") == "--") return;
  const float cost = tradeoff::ConstrainedCost();
  // Shown in thousands: a cost of 250000 appears as 250 with one decimal, and from 1000000 on
  // there are no decimals.
  SetText("Cost", core::FormatRealGrouped(12, cost >= 1000000.0f ? 0 : 1, cost / 1000.0f));
}

// ---- The graph --------------------------------------------------------------------

void TTotalScheduleForm::DrawTradeOffGraph() {
  const models::ModelRecord& m = *core::curest->model;
  const std::string currency = m.Currency.Length > 0 ? std::string(1, m.Currency.Chars[0]) : std::string();
  SetText("CostLabel", "(K" + currency + ") =");
  // The empty text also clears dashes left from an earlier phase range, so that
  // ShowConstrainedResults writes a cost again.
  SetText("Cost", tradeoff::UniformPhaseCosts() ? "" : "--");
  range_ = ScanCurve(curve_);
  frame_ = GraphFrameFor(image_.width(), image_.height());
  EnableGraph(usable_);
  if (usable_) {
    // The maximums come before SyncSlider, which works out each position as a share of its
    // slider's maximum.
    C<QSlider>("HTrackBar")->setMaximum(DurationSliderMaximum(range_));
    C<QSlider>("VTrackBar")->setMaximum(EffortSliderMaximum(range_));
    Log(std::to_string(frame_.left) + "  " + std::to_string(frame_.top) + "  " + std::to_string(frame_.right) +
        "  " + std::to_string(frame_.bottom) + "  " + std::to_string(frame_.width) + "  " +
        std::to_string(frame_.height));
    SyncSlider(true);
    SyncSlider(false);
    // No slider position is -1, as they start at 1, so the first move after a redraw is worked out
    // wherever it lands.
    lastEffortPosition_ = lastDurationPosition_ = -1;
    ComputeGraphValues();
  }
  PaintGraph();
}

void TTotalScheduleForm::ComputeGraphValues() {
  tradeoff::TradeoffState& s = Tradeoff();
  // The ends of both axes. The durations are found by putting the curve's smallest and largest
  // factor into the shared state in turn and asking for the duration each time; the chosen factor
  // is saved first and put back at the end, or the redraw would change the user's choice.
  minimumEffort_ = range_.emmin * s.NominalRangeEffort;
  maximumEffort_ = range_.emmax * s.NominalRangeEffort;
  const float chosen = s.ConstrainScheduleFactor;
  s.ConstrainScheduleFactor = range_.fmin;
  shortestDuration_ = tradeoff::ConstrainedDuration();
  s.ConstrainScheduleFactor = range_.fmax;
  longestDuration_ = tradeoff::ConstrainedDuration();
  s.ConstrainScheduleFactor = chosen;
}

void TTotalScheduleForm::PaintGraph() {
  image_.fill(Qt::white);
  {
    // The inner scope ends the painter before the finished image is turned into a pixmap below.
    QPainter painter(&image_);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // Qt draws the far edges at left plus width and top plus height, so with the extra 1 they fall
    // just outside right and bottom: a right of 300 puts the line at 301.
    painter.drawRect(frame_.left, frame_.top, frame_.right + 1 - frame_.left, frame_.bottom + 1 - frame_.top);
    if (usable_) {
      PaintCurve(painter);
      PaintAxes(painter);
    }
  }
  C<QLabel>("GraphImage")->setPixmap(QPixmap::fromImage(image_));
}

void TTotalScheduleForm::PaintCurve(QPainter& painter) const {
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(9);
  painter.setFont(arial);
  painter.setPen(QColor(0, 0, 255));
  const QFontMetrics metrics(arial);
  QPoint pen;
  bool first = true;
  for (int r = 0; r < models::kRatingCount; ++r) {
    // An undefined rating is passed over and its defined neighbours are joined by a straight line;
    // the first defined one only sets the starting point.
    if (!RatingDefined(curve_, r)) continue;
    const QPoint p = GraphPoint(frame_, range_, curve_.s[r], curve_.em[r]);
    if (!first) painter.drawLine(pen, p);
    first = false;
    // The first corner is repeated because a polyline does not close itself. Around 100, 50 the
    // corners are 100, 48, then 102, 50, then 100, 52 and 98, 50.
    const QPoint diamond[5] = {{p.x(), p.y() - 2}, {p.x() + 2, p.y()}, {p.x(), p.y() + 2}, {p.x() - 2, p.y()},
                               {p.x(), p.y() - 2}};
    painter.drawPolyline(diamond, 5);
    const QString label = Q(core::TrimLeading(core::RatingLevelName(static_cast<uint8_t>(r), true)));
    const QPoint at = RatingLabelAt(frame_, p, r, metrics.horizontalAdvance(label));
    // The rectangle only fixes the top left corner: with clipping off, a longer label is still
    // drawn whole.
    painter.drawText(QRect(at, QSize(200, metrics.height())), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     label);
    pen = p;
  }
}

void TTotalScheduleForm::PaintAxes(QPainter& painter) const {
  QFont terminal(QStringLiteral("Terminal"));
  terminal.setStyleHint(QFont::TypeWriter);
  terminal.setPointSize(6);
  painter.setFont(terminal);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(terminal);
  const int h = metrics.boundingRect(QStringLiteral("Sample Text")).height();
  const auto text = [&](int x, int y, const std::string& s) {
    painter.drawText(QRect(x, y, 200, h + 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Q(s));
  };
  const bool hours = core::IsEffortInPersonHours();
  const int left = frame_.left, top = frame_.top, right = frame_.right, bottom = frame_.bottom;
  painter.drawLine(left, top, left - 6, top);
  // The label is raised by half the text height so that its middle is level with the tick.
  text(left - 40, top - h / 2, EffortAxisText(maximumEffort_, maximumEffort_, hours, range_.emmax));
  painter.drawLine(left, bottom, left - 6, bottom);
  text(left - 40, bottom - h / 2, EffortAxisText(minimumEffort_, maximumEffort_, hours, range_.emmin));
  painter.drawLine(left, bottom, left, bottom + 6);
  const QString shortest = Q(DurationAxisText(shortestDuration_));
  text(left - metrics.horizontalAdvance(shortest) / 2, bottom + 10, S(shortest));
  painter.drawLine(right, bottom, right, bottom + 6);
  const QString longest = Q(DurationAxisText(longestDuration_));
  // The shortest duration is centred under its tick, but this one ends at its tick, so that it
  // does not run out past the right of the frame.
  text(right - metrics.horizontalAdvance(longest), bottom + 10, S(longest));
}

void TTotalScheduleForm::EnableGraph(bool enabled) {
  // Disabling the picture panel disables the image in it as well; the circle is hidden, since
  // there is no point on a curve for it to mark.
  for (const char* name : {"PicturePanel", "VTrackBar", "HTrackBar"}) C(name)->setEnabled(enabled);
  C("Target")->setVisible(enabled);
}

void TTotalScheduleForm::PlaceTarget() {
  if (!usable_) return;
  const tradeoff::TradeoffState& s = Tradeoff();
  const QPoint centre = TargetCentre(frame_, range_, s.ConstrainScheduleFactor, s.ConstrainEM);
  QWidget* target = C("Target");
  const QPoint image = C("GraphImage")->pos();
  // The image and the circle have the same parent, so the image's position turns a point of the
  // graph into the parent's coordinates. With the image at 1, 1 and the centre at 100, 50, the
  // 10-pixel circle goes to 96, 46.
  target->move(image.x() + centre.x() - target->width() / 2, image.y() + centre.y() - target->height() / 2);
}

// ---- The sliders ----------------------------------------------------------------------

// Puts a slider at the current choice without running its change handler.
void TTotalScheduleForm::SyncSlider(bool effort) {
  if (!usable_) return;
  const tradeoff::TradeoffState& s = Tradeoff();
  auto* slider = C<QSlider>(effort ? "VTrackBar" : "HTrackBar");
  // Without the block, the slider that follows would report a change of its own, and SliderChange
  // would work the choice out again from its rounded position.
  const QSignalBlocker hold(slider);
  slider->setValue(effort ? EffortSliderPosition(range_, slider->maximum(), s.ConstrainEM)
                          : DurationSliderPosition(range_, slider->maximum(), s.ConstrainScheduleFactor));
}

// A slider moved: its value sets one half of the choice, the curve the other,
// and the other slider follows.
void TTotalScheduleForm::SliderChange(bool effort, int position) {
  int& last = effort ? lastEffortPosition_ : lastDurationPosition_;
  if (position != last) {
    tradeoff::TradeoffState& s = Tradeoff();
    if (effort) {
      s.ConstrainEM = MultiplierAtPosition(range_, C<QSlider>("VTrackBar")->maximum(), position);
      // The curve is read in the direction of the move: from multiplier to schedule here, from
      // schedule to multiplier for the duration slider.
      s.ConstrainScheduleFactor = tradeoff::ScheduleForSCEDMultiplier(curve_, s.ConstrainEM);
    } else {
      s.ConstrainScheduleFactor = ScheduleAtPosition(range_, C<QSlider>("HTrackBar")->maximum(), position);
      s.ConstrainEM = tradeoff::SCEDMultiplierForSchedule(curve_, s.ConstrainScheduleFactor);
    }
    PlaceTarget();
    ShowConstrainedResults();
    // Only the other slider is placed, so the one the user is dragging is not moved under the
    // mouse.
    SyncSlider(!effort);
  }
  last = position;
}

// ---- Buttons and check boxes ---------------------------------------------------------

// The choice back at the estimate's own setting.
void TTotalScheduleForm::RefreshChoice() {
  // Comes first because it loads the estimate's setting into the shared choice, which the four
  // calls after it read. The baseline and the graph are kept, as the phase range has not changed.
  ShowCurrentSettings();
  PlaceTarget();
  ShowConstrainedResults();
  SyncSlider(true);
  SyncSlider(false);
}

void TTotalScheduleForm::ApplyClick() {
  const tradeoff::TradeoffState& s = Tradeoff();
  commands::DoCommand(ScedLine(s.ConstrainEM, s.ConstrainScheduleFactor));
  // Reads the setting back from the estimate, so the dialog shows what the command left there and
  // not what the sliders asked for.
  RefreshChoice();
}

void TTotalScheduleForm::OKClick() {
  const tradeoff::TradeoffState& s = Tradeoff();
  // Compared with the estimate as it is now, so OK straight after Apply does not send the setting
  // twice. Both halves must agree: 1.0005 against 1.0 with equal factors sends nothing, while a
  // factor of 0.95 against 1.0 sends the command.
  const bool same = std::fabs(CurrentScedMultiplier() - s.ConstrainEM) <= kSameChoice &&
                    std::fabs(core::ScheduleConstraintFactor() - s.ConstrainScheduleFactor) <= kSameChoice;
  if (!same) commands::DoCommand(ScedLine(s.ConstrainEM, s.ConstrainScheduleFactor));
  accept();
}

void TTotalScheduleForm::EditSCEDClick() {
  core::EstimateRecord* e = core::curest;
  if (e == nullptr || e->topcomponent == nullptr) return;
  // Declared before the editor and so destroyed after it: the top component stays current through
  // the editing and the refresh, and the former one returns when the function ends.
  const TopComponentScope top(*e);
  TCDEditDialog editor(parentWidget(), core::cdSCED, false);
  if (platform::RunModal(editor) == QDialog::Accepted) RefreshChoice();
}

void TTotalScheduleForm::IncludeRQClick(bool checked) {
  Tradeoff().ConstrainFirstPhase = checked ? 0 : 1;
  Rebuild();
}

void TTotalScheduleForm::IncludeTXClick(bool checked) {
  // With both boxes cleared and 4 development phases the range is 1 to 4; with both checked it is
  // 0 to 6.
  Tradeoff().ConstrainLastPhase = checked ? 6 : Tradeoff().DevelopmentPhaseCount;
  Rebuild();
}

// The baseline for the phase range, the estimate's own setting and the graph.
void TTotalScheduleForm::Rebuild() {
  // Run again for each change of the phase range, since the efforts shown belong to that range.
  // This also puts the sliders back at the estimate's own setting.
  const bool ok = tradeoff::ComputeNominalBaseline();
  ShowCurrentSettings();
  if (!ok) {
    PostClose();
    return;
  }
  DrawTradeOffGraph();
  ShowConstrainedResults();
  PlaceTarget();
}

void TTotalScheduleForm::PostClose() {
  // Posted, not called directly: Rebuild may fail inside FormCreate, before the dialog runs, when
  // reject() would have nothing to end.
  platform::PostMessageCall(this, kCloseMessage, [this] { reject(); });
}

// ---- Module routines ------------------------------------------------------------------

float CurrentScedMultiplier() {
  // Builds the curve from the model each time, so it works without an open dialog; with no
  // estimate or model the result is 0.
  if (core::curest == nullptr || core::curest->model == nullptr) return 0.0f;
  std::string shown;
  return TopScedSetting(tradeoff::ModelScedCurve(*core::curest->model), shown);
}

void ShowConstrainProject(QWidget* owner, bool editSCEDAllowed) {
  // The dialog's routines use these three pointers without testing them all again, so nothing
  // opens when one is missing.
  if (core::curest == nullptr || core::curest->model == nullptr || core::curest->topcomponent == nullptr) return;
  TTotalScheduleForm dialog(owner, editSCEDAllowed);
  dialog.FormCreate();
  platform::RunModal(dialog);
}

void InstallConstrainProject() {
  MainMenuSeams& seams = menuSeams();
  // A handler that is already installed is kept. The owner is looked up when the menu item is
  // used, not at installation.
  if (!seams.ConstrainProject) seams.ConstrainProject = [] { ShowConstrainProject(MainPelmarForm, true); };
}

}  // namespace ui
