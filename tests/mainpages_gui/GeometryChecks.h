#pragma once
// Checks of what a window shows to the eye, for any widget and its children
// (a notebook page, a dialog): every label and button caption shown whole
// (its text fits its width), and no caption or input field covered by
// another widget drawn above it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

namespace geometry_test {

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

inline TextPlace PlaceOf(const QAbstractButton* button) {
  const int width = button->fontMetrics().horizontalAdvance(ShownText(button));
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

// The shown widget of the page that lies over the control's text, if any.
inline const QWidget* CoveringWidget(QWidget* page, const QWidget* control, const QRect& text) {
  const QRect area(control->mapTo(page, text.topLeft()), text.size());
  for (const QWidget* other : page->findChildren<QWidget*>()) {
    if (other == control || !other->isVisible() || other->isAncestorOf(control) || control->isAncestorOf(other)) {
      continue;
    }
    const QRect place(other->mapTo(page, QPoint(0, 0)), other->size());
    if (place.intersects(area.adjusted(1, 1, -1, -1)) && DrawnAbove(other, control)) return other;
  }
  return nullptr;
}

inline std::string Describe(const QWidget* w, const QString& text) {
  return (w->objectName().isEmpty() ? std::string("(unnamed)") : w->objectName().toStdString()) + " \"" +
         text.toStdString() + "\"";
}

template <class T>
inline void CheckTexts(QWidget* page) {
  for (T* control : page->findChildren<T*>()) {
    QString text;
    if constexpr (std::is_same_v<T, QLabel>) {
      if (control->wordWrap() || Qt::mightBeRichText(control->text())) continue;
      text = control->text();
    } else {
      text = ShownText(control);
    }
    if (!control->isVisible() || text.trimmed().isEmpty()) continue;
    const TextPlace place = PlaceOf(control);
    EXPECT_LE(place.text.width(), place.room) << "cut: " << Describe(control, text);
    if (const QWidget* over = CoveringWidget(page, control, place.text)) {
      ADD_FAILURE() << "covered: " << Describe(control, text) << " by " << Describe(over, QString());
    }
  }
}

// No input field has a part of it covered by another widget.
inline void CheckFields(QWidget* page) {
  for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
    if (!field->isVisible()) continue;
    if (const QWidget* over = CoveringWidget(page, field, field->rect())) {
      ADD_FAILURE() << "covered: field " << Describe(field, QString()) << " by " << Describe(over, QString());
    }
  }
}

}  // namespace geometry_test
