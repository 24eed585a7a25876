/*
 * Paints the phasing of core::curest and edits it through mouse clicks. The selected increment and
 * phase are shared state: a click on a bar sets them, and DrawPhasing moves the delay field over
 * that cell, loads it and asks for a repaint. A click on a triangle steps the increment's
 * milestone, marks the estimate as changed and issues a command. SavePhasing must have taken its
 * copy of an estimate before ResetPhasing can bring that estimate's values back.
 */
#include "ui/main/PhasingPicture.h"

#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <array>
#include <cstdlib>

#include "commands/CommandQueue.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "platform/qt/PagePainter.h"
#include "platform/qt/PostedCalls.h"
#include "reports/PageMachinery.h"
#include "ui/controls/InputProtocol.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainPages.h"

namespace ui {

using namespace pages;

namespace {

constexpr std::array<const char*, 4> kStartButtons{"SDRRadioButton", "SSRRadioButton", "PDWRadioButton",
                                                   "PDRRadioButton"};
// Pixels from a cell's left edge to its abbreviation, by phase slot 0 to 6.
constexpr std::array<int, 7> kAbbrevOffset{10, 11, 11, 10, 13, 13, 11};

int selectedIncrement = 1;
// May lie before the first phase that the selected increment shows; DrawPhasing raises it before
// using it.
int selectedPhase = 0;

struct SavedPhasingState {
  uint8_t startPoint = 0;
  std::array<uint8_t, kPhasingIncrements + 1> milestone{};
  core::PhaseByColumn delay{};
};
// Holds zeros until SavePhasing runs with an estimate; ResetPhasing copies from it without a test.
SavedPhasingState savedPhasing;

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

TPhasingPaintBox* PaintBox() { return Find<TPhasingPaintBox>("PhasingPaintBox"); }
QScrollArea* ScrollBox() { return Find<QScrollArea>("PhasingScrollBox"); }
TMyEdit* DelayField() { return Form().Field("DELAYMyEdit"); }

// Runs the form's exit handling while the control still has the focus, then takes the focus away.
// Callers do this before DrawPhasing gives the delay field another cell's command word and text.
void ClearActiveControl() {
  Form().EWExitControl();
  if (QWidget* focus = Form().focusWidget()) focus->clearFocus();
}

void ActivateDelayField() {
  if (TMyEdit* field = DelayField(); field != nullptr && field->isVisible()) field->setFocus(Qt::OtherFocusReason);
}

void TextAt(QPainter& painter, int x, int y, const QString& text) {
  // The rectangle serves to place the text's top left corner; TextDontClip lets longer text run
  // past it.
  painter.drawText(QRect(x, y, 200, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void DrawTriangles(QPainter& painter, int top, int bottom, int left, int right) {
  const QBrush brush = painter.brush();
  painter.setBrush(QColor(0, 0, 255));
  // A bar at the picture's left edge, x 20, gets no left triangle.
  if (left > 20) {
    const std::array<QPoint, 3> l{QPoint(left, top), QPoint(left - 10, top + 15), QPoint(left, bottom)};
    painter.drawPolygon(l.data(), 3);
  }
  const std::array<QPoint, 3> r{QPoint(right, top), QPoint(right + 11, top + 15), QPoint(right, bottom)};
  painter.drawPolygon(r.data(), 3);
  // Qt fills polygons with the current brush, so the caller's brush is put back after the blue
  // one.
  painter.setBrush(brush);
}

void DrawCells(QPainter& painter, const PhasingLayout& p, int i, const QFont& small) {
  const core::EstimateRecord& e = *core::curest;
  const int top = IncrementTop(i);
  const int last = PhasingLastPhase(p);
  int x = IncrementLeft(p, i);
  const QFont report = painter.font();
  for (int phase = IncrementFirstPhase(p, i); phase <= last; ++phase) {
    // A phase that is switched off takes no width: x moves on only after a drawn cell, so the next
    // enabled phase closes the gap.
    if (!core::PhaseEnabled(phase)) continue;
    TextAt(painter, x + 4, top + 2, Q(core::FormatReal(4, 1, e.delay[phase][i])));
    // Font and pen change for the abbreviation alone; both are put back because the divider and
    // the next cell's delay need the earlier ones.
    painter.setFont(small);
    const QPen pen = painter.pen();
    painter.setPen(Qt::black);
    TextAt(painter, x + kAbbrevOffset[phase], top + 17, Q(core::ModelPhaseAbbrev(phase).substr(0, 3)));
    painter.setPen(pen);
    painter.setFont(report);
    // The last cell needs no divider, since DrawIncrementRow's outline closes the bar there.
    if (phase < last) {
      x += kPhasingCellWidth;
      painter.drawLine(x, top, x, IncrementBottom(i));
    }
  }
}

void DrawIncrementRow(QPainter& painter, const PhasingLayout& p, int i, const QFont& small) {
  const int top = IncrementTop(i);
  const int bottom = IncrementBottom(i);
  const int left = IncrementLeft(p, i);
  const int right = IncrementRight(p, i);
  TextAt(painter, 5, top + 5, Q(core::FormatInt(i, 2)));
  if (i >= 2) {
    const int x = SyncLineX(p, i);
    // Bridges the 5 pixels between two rows: for increment 2 it joins y 37, the row's top, to y
    // 32, the bottom of row 1.
    painter.drawLine(x, top, x, IncrementBottom(i - 1));
    DrawTriangles(painter, top, bottom, left, right);
  }
  DrawCells(painter, p, i, small);
  const std::array<QPoint, 5> outline{QPoint(left, top), QPoint(left, bottom), QPoint(right, bottom),
                                      QPoint(right, top), QPoint(left, top)};
  painter.drawPolyline(outline.data(), 5);
}

void DrawPicture(QPainter& painter, const QRect& area) {
  Log("DrawPicture() called");
  const PhasingLayout p = CurrentPhasingLayout();
  // The min keeps the index within the four buttons. Without an estimate the layout's default
  // start point, 0, marks the first one.
  if (auto* button = Find<QRadioButton>(kStartButtons[std::min(p.startPoint, 3)])) SetMark(button, true);
  painter.fillRect(area, Qt::white);
  // Comes after the white fill, so that without an estimate or a model the picture is blank
  // instead of keeping old pixels.
  if (core::curest == nullptr || core::curest->model == nullptr) return;
  painter.setFont(platform::QtFontOf(reports::ScreenFonts.body));
  painter.setPen(Qt::black);
  QFont small(QStringLiteral("Arial"));
  small.setPixelSize(10);
  for (int i = 1; i <= kPhasingIncrements; ++i) DrawIncrementRow(painter, p, i, small);
}

// Moves the stored milestone one step through core's milestone list: earlier only while it is
// above the start point, later only while it is below LastMilestone. The caller must have checked
// curest and its model, because both are used here without a test.
void StepMilestone(int increment, bool later) {
  core::EstimateRecord& e = *core::curest;
  const PhasingLayout p = CurrentPhasingLayout();
  const int m = e.milestone[increment];
  int moved = m;
  if (!later && m > e.startpoint) moved = core::MilestoneListPosition(m);
  if (later && m < LastMilestone(p)) moved = core::MilestoneAtListPosition(m);
  // At either limit nothing has moved, so the estimate is not marked as changed and no command is
  // issued.
  if (moved == m) return;
  e.milestone[increment] = static_cast<uint8_t>(moved);
  e.modified = 1;
  e.needscalc = 1;
  ClearActiveControl();
  DrawPhasing();
  commands::DoCommand("GOTO .c");
}

void BuildStartPointGroup(QWidget* page) {
  auto* group = Make<QGroupBox>(page, "StartPointGroupBox", 608, 16, 85, 130);
  group->setTitle(QStringLiteral("Start Point"));
  auto* reset = Make<QToolButton>(page, "ResetPhasingButton", 620, 160, 60, 24);
  reset->setText(QStringLiteral("Reset"));
  SetHint(reset, "Reset the Increment Phasing settings to the previous values.");
  QObject::connect(reset, &QToolButton::clicked, reset, [] { ResetPhasing(); });
}

}  // namespace

TPhasingPaintBox::TPhasingPaintBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PhasingPaintBox"));
  // Tall enough for 20 rows: the last bar ends at 35 * 20 - 33 + 30 = 697.
  setFixedSize(3035, 705);
}

void TPhasingPaintBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  DrawPicture(painter, event->rect());
  TMyEdit* field = DelayField();
  if (field != nullptr && !field->isVisible() && core::curest != nullptr && !Replaying()) {
    // Queued, because DrawPhasing shows the field and asks for another repaint, which does not
    // belong inside a paint event. Once the field is visible the condition above fails, so
    // painting does not keep calling for more painting.
    QMetaObject::invokeMethod(this, [] { DrawPhasing(); }, Qt::QueuedConnection);
  }
}

void TPhasingPaintBox::mousePressEvent(QMouseEvent* event) { pressed_ = event->position().toPoint(); }

void TPhasingPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Press and release may differ by up to 5 pixels on each axis; a longer drag is no click.
  // Pressing at (100, 50) and releasing at (105, 45) counts, releasing at (106, 50) does not.
  if (std::abs(at.x() - pressed_.x()) <= 5 && std::abs(at.y() - pressed_.y()) <= 5) PhasingClick(at.x(), at.y());
}

PhasingLayout CurrentPhasingLayout() {
  PhasingLayout p;
  const core::EstimateRecord* e = core::curest;
  // Without an estimate or a model the layout keeps its struct defaults, so callers get usable
  // geometry but must test curest themselves before touching the estimate.
  if (e == nullptr || e->model == nullptr) return p;
  p.phaseCount = e->model->PhaseCount;
  p.lastMilestone = e->model->LastMilestone;
  p.rqEnabled = core::PhaseEnabled(0);
  p.txEnabled = core::PhaseEnabled(6);
  p.startPoint = e->startpoint;
  p.milestone = e->milestone;
  return p;
}

int PhasingIncrement() { return selectedIncrement; }
int PhasingPhase() { return selectedPhase; }

namespace pages {

void BuildPhasingControls() {
  QWidget* page = Page(kIncrements);
  auto* scroll = Make<QScrollArea>(page, "PhasingScrollBox", 14, 4, 582, 263);
  scroll->setWidgetResizable(false);
  scroll->setBackgroundRole(QPalette::Base);
  if (PaintBox() == nullptr) scroll->setWidget(new TPhasingPaintBox);
  if (TMyEdit* field = DelayField()) {
    // A child of the viewport, not of the paint box, so scrolling does not carry it along.
    // DrawPhasing therefore subtracts the scroll positions, and the scroll bar connections below
    // call it again on each change.
    field->setParent(scroll->viewport());
    // Its own colours, black on white: the window's colouring leaves the
    // field alone, and the scroll box's colours would reach it otherwise.
    QPalette colours = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      colours.setColor(group, QPalette::Base, Qt::white);
      colours.setColor(group, QPalette::Text, Qt::black);
    }
    field->setPalette(colours);
    field->resize(32, 20);
    field->hide();
    field->raise();
  }
  auto follow = [] {
    // Scrolling moves a field that is already visible; it does not bring up a hidden one.
    if (TMyEdit* field = DelayField(); field != nullptr && field->isVisible()) DrawPhasing();
  };
  QObject::connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, scroll, follow);
  QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, scroll, follow);
  BuildStartPointGroup(page);
}

}  // namespace pages

void DrawPhasing() {
  TMyEdit* field = DelayField();
  if (core::curest == nullptr || core::curest->model == nullptr || field == nullptr) return;
  Log("DrawPhasing() called -- moves DME");
  const PhasingLayout p = CurrentPhasingLayout();
  const int i = selectedIncrement;
  // Increments from 2 on may start at a later phase. With start point 3, increment 4 begins at
  // phase 2, so a selected phase 0 becomes 2.
  selectedPhase = std::max(selectedPhase, IncrementFirstPhase(p, i));
  const int k = DelayFieldColumn(p, i, selectedPhase);
  QScrollArea* scroll = ScrollBox();
  // From picture to viewport coordinates. Increment 1, phase 6, with four development phases and
  // TX is column 5; scrolled right by 50, the field goes to x 20 + 30 * 5 - 50 = 120.
  field->move(IncrementLeft(p, i) + kPhasingCellWidth * k - scroll->horizontalScrollBar()->value(),
              IncrementTop(i) - scroll->verticalScrollBar()->value());
  // Command word, format and text change together with the position, so the field stands for the
  // cell it covers.
  field->PelmarCommand = DelayCommandWord(i, selectedPhase);
  field->PelmarFormat = DelayPicture(p, i, selectedPhase);
  ShowFieldText(field, core::FormatReal(4, 1, core::curest->delay[selectedPhase][i]));
  field->show();
  field->raise();
  PaintBox()->update();
}

void SavePhasing() {
  Log("SavePhasing(): set init state, sending UM_REFOCUS");
  if (Form().Notebook()->currentIndex() == kIncrements) {
    // The call runs later, when the field may already be gone; QPointer is then null and the focus
    // stays where it is.
    QPointer<TMyEdit> field(DelayField());
    platform::PostMessageCall(&Form(), UM_REFOCUS, [field] {
      if (field) field->setFocus(Qt::OtherFocusReason);
    });
  }
  if (const core::EstimateRecord* e = core::curest) {
    savedPhasing.startPoint = e->startpoint;
    savedPhasing.milestone = e->milestone;
    savedPhasing.delay = e->delay;
  }
  // The selection returns to the first cell even when there is no estimate to copy; the saved
  // values then stay as they were.
  selectedIncrement = 1;
  selectedPhase = 0;
}

void ResetPhasing() {
  core::EstimateRecord* e = core::curest;
  if (e == nullptr) return;
  // Leaving the field comes first, so that a value stored while leaving it is overwritten by the
  // saved ones and not the other way round.
  ClearActiveControl();
  e->startpoint = savedPhasing.startPoint;
  // Milestones are restored from increment 2 on, the range EffectiveMilestone reads; the delays
  // are copied back whole.
  for (int i = 2; i <= kPhasingIncrements; ++i) e->milestone[i] = savedPhasing.milestone[i];
  e->delay = savedPhasing.delay;
  selectedIncrement = 1;
  selectedPhase = 0;
  DrawPhasing();
  e->modified = 1;
  e->needscalc = 1;
  commands::DoCommand("GOTO .c");
  ActivateDelayField();
}

void PhasingClick(int x, int y) {
  // Guards the whole click: StepMilestone uses curest without testing it.
  if (core::curest == nullptr || core::curest->model == nullptr) return;
  const PhasingHit hit = PhasingHitAt(CurrentPhasingLayout(), x, y);
  switch (hit.kind) {
    case PhasingHitKind::Bar:
      selectedIncrement = hit.increment;
      selectedPhase = hit.phase;
      // The delay field still carries the old cell's command word here. It has to be left before
      // DrawPhasing turns it to the new cell, and it can take the focus again only after that.
      ClearActiveControl();
      DrawPhasing();
      ActivateDelayField();
      break;
    case PhasingHitKind::LeftTriangle:
      StepMilestone(hit.increment, false);
      break;
    case PhasingHitKind::RightTriangle:
      StepMilestone(hit.increment, true);
      break;
    case PhasingHitKind::None:
      break;
  }
}

}  // namespace ui
