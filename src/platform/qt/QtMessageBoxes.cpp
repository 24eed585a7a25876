#include "platform/qt/QtMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QThread>
#include <algorithm>

#include "platform/BoxOpening.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/WindowActivation.h"

namespace platform {

namespace {

const char* const kResultProperty = "pelmarModalResult";
constexpr int kButtonGap = 10;
constexpr int kTabGap = 12;  // pixels between a tabbed line's two columns
constexpr qsizetype kLongRun = 40;

struct ButtonSpec {
  Button button;
  const char* caption;
};

// The buttons of a box stand left to right in this order, whatever order the
// platform's style gives to accepting and rejecting buttons.
constexpr ButtonSpec kButtons[] = {
    {mbYes, "&Yes"},         {mbNo, "&No"},       {mbOK, "OK"},
    {mbCancel, "Cancel"},    {mbAbort, "&Abort"}, {mbRetry, "&Retry"},
    {mbIgnore, "&Ignore"},   {mbAll, "&All"},     {mbNoToAll, "N&o to All"},
    {mbYesToAll, "Yes to &All"}, {mbHelp, "&Help"},
};

// A box whose only button is OK asks nothing: where it was raised as a
// confirmation it tells, and carries the information icon, not a question mark.
QMessageBox::Icon IconOf(DialogType type, uint16_t buttons) {
  if (type == DialogType::Confirmation && buttons == mbOK) return QMessageBox::Information;
  switch (type) {
    case DialogType::Warning: return QMessageBox::Warning;
    case DialogType::Error: return QMessageBox::Critical;
    case DialogType::Information: return QMessageBox::Information;
    case DialogType::Confirmation: return QMessageBox::Question;
    case DialogType::Custom: return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

QString CaptionOf(const ButtonSpec& entry, const MessageRequest& request) {
  const std::string* custom = nullptr;
  if (entry.button == mbOK) custom = &request.okCaption;
  if (entry.button == mbCancel) custom = &request.cancelCaption;
  if (entry.button == mbIgnore) custom = &request.ignoreCaption;
  return (custom && !custom->empty()) ? TextToQString(*custom) : QString::fromLatin1(entry.caption);
}

void AddButtons(QMessageBox& box, const MessageRequest& request) {
  const int16_t defaultResult = DefaultButtonResult(request);
  const int16_t cancelResult = CancelButtonResult(request.buttons);
  for (const ButtonSpec& entry : kButtons) {
    if (!(request.buttons & entry.button)) continue;
    // One role for every button: the button box keeps the order of one role's
    // buttons as they were added.
    QPushButton* button = box.addButton(CaptionOf(entry, request), QMessageBox::ActionRole);
    int16_t result = ResultOfButton(entry.button);
    button->setProperty(kResultProperty, int(result));
    if (result == defaultResult) box.setDefaultButton(button);
    if (result == cancelResult) box.setEscapeButton(button);
  }
}

const QScreen* ScreenOf(const QMessageBox& box) {
  return box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
}

// The widest a box's text may make it: what is wider (a long path) wraps.
int WidestText(const QScreen* screen) {
  return screen != nullptr ? screen->availableGeometry().width() * 2 / 3 : 640;
}

// The widest a box may be. QMessageBox makes itself no wider than the screen
// less 480 pixels, nor than 1000 (on a screen of 1024 pixels or less, the
// whole screen); what its contents want beyond that is cut at its right edge.
int WidestBox(const QScreen* screen) {
  const int available = screen != nullptr ? screen->availableGeometry().width() : 1024;
  return available <= 1024 ? available : std::min(available - 480, 1000);
}

QLabel* TextLabel(const QMessageBox& box) { return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

// Widens the text and the buttons by a fifth and the box by a fifth and a
// tenth of its height, with the buttons centred kButtonGap apart; the text
// is never widened past WidestText, nor the box past WidestBox: a text that
// would make it wider wraps within it.
void Enlarge(QMessageBox& box) {
  box.ensurePolished();
  if (box.layout()) box.layout()->activate();
  const QSize old = box.sizeHint();
  const QScreen* screen = ScreenOf(box);
  const int widestBox = WidestBox(screen);
  QLabel* label = TextLabel(box);
  if (label != nullptr && !label->text().isEmpty()) {
    label->setMinimumWidth(std::min(int(label->sizeHint().width() * 1.2), WidestText(screen)));
  }
  int width = 0;
  const auto buttons = box.buttons();
  for (QAbstractButton* button : buttons) width = std::max(width, int(button->sizeHint().width() * 1.2));
  for (QAbstractButton* button : buttons) button->setMinimumWidth(width);
  if (auto* buttonBox = box.findChild<QDialogButtonBox*>()) {
    buttonBox->setCenterButtons(true);
    if (buttonBox->layout()) buttonBox->layout()->setSpacing(kButtonGap);
  }
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  const int spacerWidth = std::min({int(old.width() * 1.2), WidestText(screen), widestBox});
  auto* spacer = new QSpacerItem(spacerWidth, int(old.height() * 0.1), QSizePolicy::Fixed, QSizePolicy::Fixed);
  grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
  // The text gives up what the box would be wider than it may be.
  grid->invalidate();
  grid->activate();
  const int over = grid->totalMinimumSize().width() - widestBox;
  if (label != nullptr && over > 0) label->setMinimumWidth(std::max(label->minimumWidth() - over, 1));
}

// A run of characters without a blank that is longer than kLongRun (a
// path), or wider than the text may be, may break after any of its
// characters. QLabel breaks lines at blanks only and cuts a part wider than
// itself at its edge; with fewer places (after each '/', every so many
// characters) a part of wide letters, or one in a larger font, would still be
// wider than the box allows and lose its end.
QString BreakableLongRuns(const QString& text, const QFontMetrics& metrics, int width) {
  constexpr QChar kBreak(0x200B);  // zero-width space: a break that shows nothing
  QString out;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    while (end < text.size() && !text.at(end).isSpace()) ++end;
    const bool longRun = end - start > kLongRun || metrics.horizontalAdvance(text.mid(start, end - start)) > width;
    for (qsizetype i = start; i < end; ++i) {
      out += text.at(i);
      // A pair of UTF-16 units is one character: no break between them.
      if (longRun && i + 1 < end && !text.at(i).isHighSurrogate()) out += kBreak;
    }
    if (end < text.size()) out += text.at(end);
    start = end + 1;
  }
  return out;
}

// A text whose lines hold tabs shows as a table, so that what follows the
// tab starts in one column on every line, as tab stops place it.
QString TabbedTextAsTable(const QString& text) {
  const auto cell = [](const QString& part, int span, int gap) {
    return QStringLiteral("<td colspan=\"%1\" style=\"white-space:pre; padding-right:%2px\">%3</td>")
        .arg(span)
        .arg(gap)
        .arg(part.toHtmlEscaped());
  };
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
  for (const QString& line : text.split(QChar(u'\n'))) {
    const qsizetype tab = line.indexOf(QChar(u'\t'));
    html += QStringLiteral("<tr>") +
            (tab < 0 ? cell(line, 2, 0) : cell(line.left(tab), 1, kTabGap) + cell(line.mid(tab + 1), 1, 0)) +
            QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table>");
}

}  // namespace

QString MessageTextForDisplay(const std::string& text) {
  QString shown = TextToQString(text);
  shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QChar(u'\r'), QChar(u'\n'));
  return shown;
}

QtMessageBoxes::QtMessageBoxes(Offscreen offscreen) : offscreen_(offscreen) {}

void QtMessageBoxes::SetFont(const QFont& font) { font_ = font; }

bool QtMessageBoxes::CanShowBoxes() const {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) return false;
  return offscreen_ == Offscreen::ShowBox || QGuiApplication::platformName() != QLatin1String("offscreen");
}

std::unique_ptr<QMessageBox> QtMessageBoxes::Build(const MessageRequest& request, QWidget* parent) const {
  auto box = std::make_unique<QMessageBox>(parent);
  if (font_) box->setFont(*font_);
  std::string title = DialogTitle(request.type);
  box->setWindowTitle(title.empty() ? QGuiApplication::applicationDisplayName() : QString::fromLatin1(title));
  box->setIcon(IconOf(request.type, request.buttons));
  const QString text = MessageTextForDisplay(request.text);
  const bool tabbed = text.contains(QChar(u'\t'));
  box->setTextFormat(tabbed ? Qt::RichText : Qt::PlainText);
  box->setText(tabbed ? TabbedTextAsTable(text) : text);
  AddButtons(*box, request);
  Enlarge(*box);
  // Where the text may break is known once its width is.
  if (QLabel* label = TextLabel(*box); label != nullptr && !tabbed) {
    const QMargins margins = label->contentsMargins();
    const int room = label->minimumWidth() - margins.left() - margins.right() - 2 * label->margin();
    box->setText(BreakableLongRuns(text, label->fontMetrics(), room));
  }
  return box;
}

int16_t QtMessageBoxes::ResultOf(const QAbstractButton* button) {
  if (!button) return mrNone;
  QVariant result = button->property(kResultProperty);
  return result.isValid() ? static_cast<int16_t>(result.toInt()) : int16_t(mrNone);
}

int16_t QtMessageBoxes::Show(const MessageRequest& request) {
  if (!CanShowBoxes()) return stderr_.Show(request);
  BoxOpening();
  // The box belongs to the window the user works in, which is active again
  // once the box has gone, with the keyboard on the control that had it
  // before the box (platform/qt/WindowActivation.h): a window lets go of its
  // control while a box has the keyboard (a page commits the field being
  // typed into), and the command that raised the box goes on from there.
  std::unique_ptr<QMessageBox> box = Build(request, WorkingWindow());
  box->exec();
  const int16_t result = ResultOf(box->clickedButton());
  box.reset();
  return result;
}

}  // namespace platform
