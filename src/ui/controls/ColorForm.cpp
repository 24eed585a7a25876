/*
 * Recolours a form's controls from the application's palette. ColorForm walks all descendants of
 * the form, and ColorControl picks the palette roles by each control's class and has SetColours
 * write them. With debugging on, it also logs unexpected fonts and named controls of a class it
 * does not colour. SetHintColour treats the tooltips separately, as they have a palette of their
 * own.
 */
#include "ui/controls/ColorForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <array>
#include <optional>

#include "core/DebugLog.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/Tags.h"

namespace ui {

namespace {

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// Compares red, green and blue; transparency plays no part.
bool IsAccent(const QColor& c) {
  static const std::array<QColor, 4> accents{QColor(0, 0, 255), QColor(255, 255, 0), QColor(0, 0, 128),
                                             QColor(255, 0, 0)};
  for (const QColor& a : accents) {
    if (c.rgb() == a.rgb()) return true;
  }
  return false;
}

// The active and inactive groups only: the disabled group keeps the scheme's
// own greyed colours, so that a disabled control looks disabled.
void SetColours(QWidget* w, std::optional<QPalette::ColorRole> background, QPalette::ColorRole text) {
  const QPalette scheme = QApplication::palette();
  QPalette p = w->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    // Without a background role the control keeps its present Base colour.
    if (background) p.setColor(group, QPalette::Base, scheme.color(group, *background));
    // Widget classes draw their text with different roles, so all three get the same colour.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
      p.setColor(group, role, scheme.color(group, text));
    }
  }
  w->setPalette(p);
}

// Logs just the fonts that differ from the expected family at 10 points.
void LogFont(const QWidget* w, const char* houseFamily) {
  if (!core::DebugEnabled) return;
  QFont f = w->font();
  if (f.family() == QLatin1String(houseFamily) && f.pointSize() == 10) return;
  Log(f.family().toStdString() + " " + std::to_string(f.pointSize()) + " " + w->objectName().toStdString());
}

// One control; false when its class is not one ColorForm colours.
bool ColorControl(QWidget* w) {
  // Tested ahead of the plain line edit, because these fields expect another font and one of them
  // is exempt by name. The exempt field still returns true, so it is not logged as skipped.
  if (auto* field = qobject_cast<TMyEdit*>(w)) {
    LogFont(w, "Courier New");
    if (field->objectName() != QLatin1String("DELAYMyEdit")) SetColours(w, QPalette::Base, QPalette::Text);
    return true;
  }
  if (auto* label = qobject_cast<QLabel*>(w)) {
    LogFont(w, "Arial");
    // An accent colour carries meaning, so such a label is left alone yet counts as handled.
    if (!IsAccent(label->palette().color(QPalette::WindowText))) SetColours(w, std::nullopt, QPalette::WindowText);
    return true;
  }
  LogFont(w, "Arial");
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w)) {
    SetColours(w, QPalette::Base, QPalette::Text);
  } else if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) {
    SetColours(w, std::nullopt, QPalette::ButtonText);
  } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QGroupBox*>(w) ||
             qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTableWidget*>(w) ||
             qobject_cast<QTabBar*>(w) || qobject_cast<TMyComboBox*>(w)) {
    SetColours(w, std::nullopt, QPalette::WindowText);
  } else if (qobject_cast<QScrollArea*>(w)) {
    SetColours(w, std::nullopt, QPalette::Light);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void ColorForm(QWidget* form) {
  if (form == nullptr) return;
  Log("**** FORM " + form->windowTitle().toStdString() + " FONT: " + form->font().family().toStdString() + " " +
      std::to_string(form->font().pointSize()));
  // The search goes through all levels, so controls inside panels are reached too. The form's own
  // palette is not changed.
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (Tag(w) == kKeepDesignedColours) continue;
    // The combo box inside a TMyComboBox is passed over, since the outer control gets the colours.
    if (qobject_cast<QComboBox*>(w) && qobject_cast<TMyComboBox*>(w->parentWidget())) continue;
    // Controls without a name are passed over silently, as the log line could not identify them.
    if (!ColorControl(w) && !w->objectName().isEmpty()) Log("COLORFORM SKIPPING: " + w->objectName().toStdString());
  }
}

void SetHintColour() {
  // Being static, this keeps the colour found at the first call, even after a later call has set
  // grey. The first call must therefore come before anything else changes the tooltip palette.
  // Going from a scheme with white text to one with black text thus brings the designed colour
  // back.
  static const QColor designed = QToolTip::palette().color(QPalette::ToolTipBase);
  QPalette tips = QToolTip::palette();
  bool blackText = QApplication::palette().color(QPalette::WindowText).rgb() == QColor(Qt::black).rgb();
  tips.setColor(QPalette::ToolTipBase, blackText ? designed : QColor(0x80, 0x80, 0x80));
  QToolTip::setPalette(tips);
}

}  // namespace ui
