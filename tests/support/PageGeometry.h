#pragma once
// What a page shows to the eye: every label and button caption shown whole
// (its text fits its width), not covered by another widget drawn over it, and
// every control inside the panel that holds it, and no input field covered.
// Shared by the window suites of both programs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <string>
#include <type_traits>
#include <vector>

namespace page_geometry {

// The text a button shows: "&&" is one ampersand, a single one marks the
// shortcut and is not drawn.
inline QString ShownText(const QAbstractButton* button) {
  QString text = button->text();
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// Where a control's text is drawn, in its own coordinates, and the room the
// control gives it.
struct TextPlace {
  QRect text;
  int room = 0;
};

inline TextPlace PlaceOf(const QLabel* label) {
  const QRect inside = label->contentsRect();
  const int width = label->fontMetrics().horizontalAdvance(label->text());
  int left = inside.left();
  if (label->alignment() & Qt::AlignRight) left = inside.right() + 1 - width;
  else if (label->alignment() & Qt::AlignHCenter) left = inside.left() + (inside.width() - width) / 2;
  return {QRect(left, inside.top(), width, inside.height()), inside.width()};
}

// The width of the widest line of the text.
inline int TextWidth(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

inline TextPlace PlaceOf(const QAbstractButton* button) {
  const int width = TextWidth(button->fontMetrics(), ShownText(button));
  const QStyle* style = button->style();
  int indent = style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;  // a push button's frame and a margin
  if (qobject_cast<const QCheckBox*>(button) != nullptr || qobject_cast<const QRadioButton*>(button) != nullptr) {
    const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
    indent = style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth) +
             style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing);
    return {QRect(indent, 0, width, button->height()), button->width() - indent};
  }
  return {QRect((button->width() - width) / 2, 0, width, button->height()), button->width() - 2 * indent};
}

// Whether a is drawn above b: the later of their two ancestors that share a
// parent is painted last.
inline bool DrawnAbove(const QWidget* a, const QWidget* b) {
  for (const QWidget* x = a; x != nullptr; x = x->parentWidget()) {
    for (const QWidget* y = b; y != nullptr; y = y->parentWidget()) {
      if (x->parentWidget() != nullptr && x->parentWidget() == y->parentWidget() && x != y) {
        const QObjectList& order = x->parentWidget()->children();
        return order.indexOf(const_cast<QWidget*>(x)) > order.indexOf(const_cast<QWidget*>(y));
      }
    }
  }
  return false;
}

// The shown widget under `root` that lies over the control's text, if any.
inline const QWidget* CoveringWidget(QWidget* root, const QWidget* control, const QRect& text) {
  const QRect area(control->mapTo(root, text.topLeft()), text.size());
  for (const QWidget* other : root->findChildren<QWidget*>()) {
    if (other == control || !other->isVisible() || other->isAncestorOf(control) || control->isAncestorOf(other)) {
      continue;
    }
    const QRect place(other->mapTo(root, QPoint(0, 0)), other->size());
    if (place.intersects(area.adjusted(1, 1, -1, -1)) && DrawnAbove(other, control)) return other;
  }
  return nullptr;
}

inline std::string Describe(const QWidget* w, const QString& text) {
  return (w->objectName().isEmpty() ? std::string("(unnamed)") : w->objectName().toStdString()) + " \"" +
         text.toStdString() + "\"";
}

// A test parameter (a model's name) as a test name: what is not a letter or
// a digit becomes "_".
inline std::string ParamName(const ::testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

struct Checks {
  // Word-wrapped labels need the height their lines take.
  bool wrappedLabels = false;
};

// Checks every shown label (T = QLabel) or button caption (T = QAbstractButton)
// under `page`; covering widgets are looked for under `root`.
template <class T>
void CheckTexts(QWidget* page, QWidget* root, Checks checks = {}) {
  for (T* control : page->findChildren<T*>()) {
    QString text;
    bool wrapped = false;
    if constexpr (std::is_same_v<T, QLabel>) {
      if (Qt::mightBeRichText(control->text())) continue;
      wrapped = control->wordWrap();
      if (wrapped && !checks.wrappedLabels) continue;
      text = control->text();
    } else {
      text = ShownText(control);
    }
    if (!control->isVisible() || text.trimmed().isEmpty()) continue;
    TextPlace place;
    if constexpr (std::is_same_v<T, QLabel>) {
      if (wrapped) {
        const QRect inside = control->contentsRect();
        EXPECT_LE(control->heightForWidth(inside.width()), inside.height()) << "cut: " << Describe(control, text);
        place = {inside, inside.width()};
      } else {
        place = PlaceOf(control);
      }
    } else {
      place = PlaceOf(control);
    }
    EXPECT_LE(place.text.width(), place.room) << "cut: " << Describe(control, text);
    if (const QWidget* over = CoveringWidget(root, control, place.text)) {
      ADD_FAILURE() << "covered: " << Describe(control, text) << " by " << Describe(over, QString());
    }
  }
}

// No input field under the page has a part of it covered by another widget.
inline void CheckFields(QWidget* page) {
  for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
    if (!field->isVisible()) continue;
    if (const QWidget* over = CoveringWidget(page, field, field->rect())) {
      ADD_FAILURE() << "covered: field " << Describe(field, QString()) << " by " << Describe(over, QString());
    }
  }
}

// Every shown T under the page lies wholly inside its parent and each
// ancestor up to the page, and keeps `margin` pixels from the page's edges,
// so that nothing is cut by them or touches what stands beside the page.
template <class T>
void CheckInside(QWidget* page, int margin) {
  for (const T* control : page->findChildren<T*>()) {
    if (!control->isVisible()) continue;
    QString text;
    if constexpr (std::is_same_v<T, QLabel>) text = control->text();
    if constexpr (std::is_same_v<T, QAbstractButton>) text = control->text();
    const std::string name = Describe(control, text);
    for (const QWidget* parent = control->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
      const QRect place(control->mapTo(parent, QPoint(0, 0)), control->size());
      const int m = parent == page ? margin : 0;
      if (!parent->rect().adjusted(m, m, -m, -m).contains(place)) {
        ADD_FAILURE() << "outside its parent: " << name << " at (" << place.x() << ", " << place.y() << ", "
                      << place.width() << " x " << place.height() << ") in " << Describe(parent, QString()) << " of "
                      << parent->width() << " x " << parent->height();
        break;
      }
      if (parent == page) break;
    }
  }
}

// ---- Frames ----------------------------------------------------------------

// Whether the widget draws a frame: a group box that is not flat, or a
// QFrame with a shape and a width.
inline bool DrawsFrame(const QWidget* w) {
  if (const auto* group = qobject_cast<const QGroupBox*>(w)) return !group->isFlat();
  const auto* frame = qobject_cast<const QFrame*>(w);
  return frame != nullptr && qobject_cast<const QLabel*>(w) == nullptr && frame->frameShape() != QFrame::NoFrame &&
         frame->frameWidth() > 0;
}

// The run of line pixels (drawn, and not in the colour the frame fills its
// inside with) met first from one end of a line of pixels: its start and
// length (length 0: none).
struct Run {
  int first = -1;
  int length = 0;
};

inline Run FirstRun(const QImage& image, QRgb inside, QPoint from, QPoint step, int count) {
  int start = -1, length = 0;
  for (int i = 0; i < count; ++i) {
    const QPoint p = from + step * i;
    const QRgb pixel = image.pixel(p);
    const bool drawn = qAlpha(pixel) > 0 && pixel != inside;
    if (drawn && start < 0) start = i;
    if (drawn) ++length;
    if (!drawn && start >= 0) break;
  }
  return {start, length};
}

// The lines a shown frame draws, as strips in `root`'s coordinates, found
// where the style really paints them: the frame is drawn alone (without its
// children) and each side's line is the first drawn run met from that side,
// away from a group box's title.
inline std::vector<QRect> FrameLines(QWidget* frame, QWidget* root) {
  if (!DrawsFrame(frame) || frame->width() < 8 || frame->height() < 8) return {};
  QImage image(frame->size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  frame->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  const int w = frame->width(), h = frame->height();
  const QRgb inside = image.pixel(w / 2, h / 2 + h / 4);
  const Run top = FirstRun(image, inside, QPoint(w - 4, 0), QPoint(0, 1), h / 2);
  const Run bottom = FirstRun(image, inside, QPoint(w - 4, h - 1), QPoint(0, -1), h / 2);
  const int middle = top.first >= 0 && bottom.first >= 0 ? (top.first + h - 1 - bottom.first) / 2 : h / 2;
  const Run left = FirstRun(image, inside, QPoint(0, middle), QPoint(1, 0), w / 2);
  const Run right = FirstRun(image, inside, QPoint(w - 1, middle), QPoint(-1, 0), w / 2);
  std::vector<QRect> lines;
  const QPoint origin = frame->mapTo(root, QPoint(0, 0));
  // The sides run between the top and the bottom line, the top and bottom
  // lines between the sides.
  const int y0 = top.length > 0 ? top.first : 0, y1 = bottom.length > 0 ? h - bottom.first : h;
  const int x0 = left.length > 0 ? left.first : 0, x1 = right.length > 0 ? w - right.first : w;
  if (top.length > 0) lines.emplace_back(origin + QPoint(x0, y0), QSize(x1 - x0, top.length));
  if (bottom.length > 0) lines.emplace_back(origin + QPoint(x0, y1 - bottom.length), QSize(x1 - x0, bottom.length));
  if (left.length > 0) lines.emplace_back(origin + QPoint(x0, y0), QSize(left.length, y1 - y0));
  if (right.length > 0) lines.emplace_back(origin + QPoint(x1 - right.length, y0), QSize(right.length, y1 - y0));
  return lines;
}

// What of a control must stay clear of frame lines: the drawn text of a
// label, the indicator and caption of a check or radio button, the whole of
// any other button or field.
template <class T>
QRect DrawnPart(const T* control) {
  if constexpr (std::is_same_v<T, QLabel>) {
    return control->wordWrap() ? control->contentsRect() : PlaceOf(control).text;
  } else if constexpr (std::is_same_v<T, QAbstractButton>) {
    if (qobject_cast<const QCheckBox*>(control) == nullptr && qobject_cast<const QRadioButton*>(control) == nullptr) {
      return control->rect();
    }
    const TextPlace place = PlaceOf(control);
    const int height = control->fontMetrics().height();
    return QRect(0, (control->height() - height) / 2, place.text.right() + 1, height);
  } else {
    return control->rect();
  }
}

// No shown T (a label, a button or a field) under `page` crosses or touches
// a line of a shown frame under `root`: a pixel at least between them.
template <class T>
void CheckClearOfFrames(QWidget* page, QWidget* root) {
  std::vector<std::pair<const QWidget*, std::vector<QRect>>> frames;
  for (QWidget* frame : root->findChildren<QWidget*>()) {
    if (!frame->isVisible()) continue;
    std::vector<QRect> lines = FrameLines(frame, root);
    if (!lines.empty()) frames.emplace_back(frame, std::move(lines));
  }
  for (const T* control : page->findChildren<T*>()) {
    if (!control->isVisible()) continue;
    if constexpr (std::is_same_v<T, QLabel>) {
      if (control->text().trimmed().isEmpty()) continue;
    }
    const QRect part = DrawnPart(control);
    const QRect drawn(control->mapTo(root, part.topLeft()), part.size());
    for (const auto& [frame, lines] : frames) {
      if (frame == control) continue;
      for (const QRect& line : lines) {
        if (!drawn.adjusted(-1, -1, 1, 1).intersects(line)) continue;
        QString text;
        if constexpr (std::is_same_v<T, QLabel> || std::is_same_v<T, QAbstractButton>) text = control->text();
        ADD_FAILURE() << "on a frame line: " << Describe(control, text) << " at (" << drawn.x() << ", " << drawn.y()
                      << ", " << drawn.width() << " x " << drawn.height() << ") and the line of "
                      << Describe(frame, QString()) << " at (" << line.x() << ", " << line.y() << ", "
                      << line.width() << " x " << line.height() << ")";
        break;
      }
    }
  }
}

}  // namespace page_geometry
