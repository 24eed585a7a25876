/*
 * Builds and runs the wizard windows from a table of control specs. BuildForm sets up a fixed-size
 * client inside a scroll area, then ControlSet makes each control with Make and positions it with
 * Place, keeping it by name for later lookup through C. Place carries a running y per parent, so
 * the table order decides how texts stack. The dialog calls the derived form's FormActivate on
 * first show, by which time that form must have built what the hook uses. The pictures are painted
 * in code at the requested size.
 */
#include "ui/wizards/EstimateWizardControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "core/DebugLog.h"
#include "ui/controls/ColorForm.h"
#include "ui/controls/ControlTable.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPageControls.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MyTabSheet.h"
#include "ui/controls/Tags.h"
#include "ui/controls/FormFrame.h"

namespace ui::wizard {

namespace {

constexpr int kTextGap = 8;

QLabel* NewLabel(const ControlSpec& s, QWidget* parent, bool wrap) {
  auto* label = new QLabel(pages::Q(s.caption), parent);
  label->setWordWrap(wrap);
  if (wrap) label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Plain text keeps Qt from reading a caption with angle brackets as rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The buttons of the radio button's exclusive set: those of its button
// group, or the auto-exclusive radio buttons that share its parent.
QList<QAbstractButton*> ExclusiveSet(QRadioButton& radio) {
  // A button group wins over the parent, since its buttons may sit on different parents. Without a
  // group the radio button must have a parent, which is dereferenced below.
  if (radio.group() != nullptr) return radio.group()->buttons();
  QList<QAbstractButton*> set;
  for (QRadioButton* b : radio.parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
    if (b->autoExclusive()) set.push_back(b);
  }
  return set;
}

// Tab into a set of radio buttons lands on its checked button (the arrow
// keys then move among them), whichever button that is: only the checked
// one is a Tab stop.
void TabToCheckedButton(QRadioButton& checked) {
  for (QAbstractButton* b : ExclusiveSet(checked)) {
    const Qt::FocusPolicy policy = b->focusPolicy();
    // Only the Tab bit changes, so a StrongFocus button (11) becomes 10 and still takes focus by
    // click.
    b->setFocusPolicy(b == &checked ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                    : Qt::FocusPolicy(policy & ~Qt::TabFocus));
  }
}

QRadioButton* NewRadioButton(const ControlSpec& s, QWidget* parent) {
  auto* radio = new QRadioButton(pages::Q(s.caption), parent);
  // This runs only when a button becomes checked. Until then each button in the set keeps its
  // original focus policy.
  QObject::connect(radio, &QAbstractButton::toggled, radio, [radio](bool checked) {
    if (checked) TabToCheckedButton(*radio);
  });
  return radio;
}

}  // namespace

// Creates the control without positioning it. Page and InnerPage yield the same widget type; Place
// tells them apart by how it adds them.
QWidget* ControlSet::Make(const ControlSpec& s, QWidget* parent) {
  switch (s.kind) {
    case Kind::Tabs:
      return new QTabWidget(parent);
    case Kind::Stack:
      return new QStackedWidget(parent);
    case Kind::Page:
    case Kind::InnerPage:
      return new TMyTabSheet(parent);
    case Kind::Panel:
    case Kind::Picture: {
      auto* panel = new QLabel(parent);
      panel->setAutoFillBackground(s.kind == Kind::Panel);
      return panel;
    }
    case Kind::Title: {
      QLabel* title = NewLabel(s, parent, true);
      title->setFont(WizardFont(16, true));
      return title;
    }
    case Kind::Text:
      return NewLabel(s, parent, true);
    case Kind::Label:
      // A label designed taller than 20 pixels is taken to hold several lines and wraps; a lower
      // one stays on one line.
      return NewLabel(s, parent, s.h > 20);
    case Kind::Edit:
      return new TMyEdit(parent);
    case Kind::Radio:
      return NewRadioButton(s, parent);
    case Kind::Check:
      return new QCheckBox(pages::Q(s.caption), parent);
    case Kind::Push: {
      auto* button = new QPushButton(pages::Q(s.caption), parent);
      // Push buttons in a QDialog are auto-default otherwise, and Enter in a field would click one
      // of them.
      button->setAutoDefault(false);
      return button;
    }
  }
  return nullptr;
}

// The casts rely on the table: a Page needs a Tabs parent and an InnerPage a Stack parent. Both
// containers size their pages, so x, y, w and h go unused there. A title at y 10 with h 40 starts
// the flow at 66; a text 30 high then ends at 96 and the next starts at 104.
void ControlSet::Place(const ControlSpec& s, QWidget* control, QWidget* parent) {
  if (s.kind == Kind::Page) {
    static_cast<QTabWidget*>(parent)->addTab(control, pages::Q(s.caption));
    return;
  }
  if (s.kind == Kind::InnerPage) {
    static_cast<QStackedWidget*>(parent)->addWidget(control);
    return;
  }
  if (s.kind != Kind::Text) {
    control->setGeometry(s.x, s.y, s.w, s.h);
    if (s.kind == Kind::Title) flow_[parent] = s.y + s.h + 2 * kTextGap;  // the texts below it start here
    return;
  }
  // An explicit y also restarts the flow from that text. On a parent with no title or earlier
  // text, the map lookup inserts 0, so the text starts at the top.
  const int top = s.y != 0 ? s.y : flow_[parent];
  const int height = control->heightForWidth(s.w);
  control->setGeometry(s.x, top, s.w, height);
  flow_[parent] = top + height + kTextGap;
}

void ControlSet::Build(const std::vector<ControlSpec>& table, QWidget* client) {
  MakeControlTable(
      table, client, controls_, [this](const ControlSpec& s, QWidget* parent) { return Make(s, parent); },
      [this](const ControlSpec& s, QWidget* control, QWidget* parent) { Place(s, control, parent); });
}

// The closeLog pointer is stored, not copied, so its text must outlive the dialog.
WizardDialog::WizardDialog(QWidget* owner, const char* name, const char* caption, const char* closeLog)
    : QDialog(owner), closeLog_(closeLog) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(QString::fromLatin1(caption));
  SetFrameButtons(*this, FrameButtons::SystemMenuOnly);
  setFont(WizardFont(12));
}

void WizardDialog::BuildForm(const std::vector<ControlSpec>& table, int width, int height) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* area = new QScrollArea(this);
  area->setFrameShape(QFrame::NoFrame);
  // The area only holds the pages: it is no Tab stop of its own, which would
  // show no focus.
  area->setFocusPolicy(Qt::NoFocus);
  auto* client = new QWidget;
  client->setObjectName(QStringLiteral("Client"));
  client->setFixedSize(width, height);
  area->setWidget(client);
  layout->addWidget(area);
  setMaximumSize(width, height);
  resize(width, height);
  controls_.Build(table, client);
  // The table must contain this name, because the lookup uses map::at and throws when it is
  // absent.
  QWidget* graphics = C("Panel_for_Graphics");
  SetTag(graphics, kKeepDesignedColours);
  QPalette aqua = graphics->palette();
  aqua.setColor(QPalette::Window, Aqua());
  graphics->setPalette(aqua);
}

void WizardDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  // Set before the call, so that a show event arriving during FormActivate cannot run it again.
  activated_ = true;
  FormActivate();
}

// Enter presses the focused button, as Space does. The buttons are no
// default buttons, so that Enter in a field only commits the field.
void WizardDialog::keyPressEvent(QKeyEvent* event) {
  if (DialogHelpOrPrintKey(*this, event, [this] { HelpClick(); })) return;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // With focus on a disabled button or another control, the key goes on to QDialog.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button != nullptr && button->isEnabled()) {
      button->click();
      event->accept();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void WizardDialog::closeEvent(QCloseEvent* event) {
  if (core::DebugEnabled) core::DebugLog(closeLog_);
  QDialog::closeEvent(event);
}

QFont WizardFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QColor Aqua() { return QColor(0, 255, 255); }

QPixmap StarPicture(bool filled, int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainterPath star;
  // The outer radius stops one pixel short of the edge to leave room for the outline. At size 20
  // the centre is 10, the radii are 9 and 4.05, and the first point is (10, 1).
  const double c = size / 2.0, outer = size / 2.0 - 1, inner = outer * 0.45;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart alternate between tip and notch. Starting at minus 90 degrees
    // points the first tip up, as y grows downwards.
    const double r = i % 2 == 0 ? outer : inner, a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const QPointF p(c + r * std::cos(a), c + r * std::sin(a));
    if (i == 0)
      star.moveTo(p);
    else
      star.lineTo(p);
  }
  star.closeSubpath();
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 128), 1));
  painter.setBrush(filled ? QBrush(QColor(255, 255, 0)) : QBrush(Qt::white));
  painter.drawPath(star);
  return picture;
}

// 0: a page of figures; 1: a rising bar chart.
QPixmap EstimatePicture(int which, int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QPen(QColor(0, 0, 128), 2));
  if (which == 0) {
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(size / 5, 2, size * 3 / 5, size - 4));
    // At size 80 the lines run from x 22 to 58 at y 16, 26 and so on to 66, inside the page's
    // border.
    for (int y = size / 5; y < size - 8; y += size / 8) painter.drawLine(size / 5 + 6, y, size * 4 / 5 - 6, y);
    return picture;
  }
  const QColor colours[] = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 0, 128)};
  for (int i = 0; i < 3; ++i) {
    // At size 80 the bars are 20, 40 and 60 high, 20 wide, at x 4, 28 and 52. Subtracting h from
    // the baseline at 78 makes them grow upwards.
    const int h = size * (i + 1) / 4, x = 4 + i * (size - 8) / 3;
    painter.fillRect(QRect(x, size - 2 - h, (size - 8) / 3 - 4, h), colours[i]);
  }
  painter.drawLine(2, size - 2, size - 2, size - 2);
  return picture;
}

}  // namespace ui::wizard
