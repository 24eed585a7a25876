#pragma once
// What the page fill-ins of the main window share: the window they fill, the
// replay guard, the controls they reach by name (made on first use where the
// window does not yet have them), hints with their short and long parts, and
// check marks set without running the control's click handler.
#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>
#include <QString>
#include <string>

#include "commands/FileState.h"
#include "platform/qt/Cp1252.h"
#include "ui/main/MainPelmarForm.h"

namespace ui::pages {

enum PageIndex { kDrivers, kModel, kRevl, kReuse, kFunctionPoints, kProxies, kIncrements, kBreakage, kCosts,
                 kRates, kMaint, kFilter, kSchedule, kDescr };

// The main window whose pages are filled (set by InstallPageFillIns).
TMainPelmarForm& Form();
void SetForm(TMainPelmarForm* form);
inline bool Replaying() { return commands::ReadingEstimateFile || commands::ImportingUSCFile; }
QWidget* Page(int index);

template <class T>
T* Find(const QString& name) {
  return Form().findChild<T*>(name);
}
template <class T>
T* Find(const char* name) {
  return Find<T>(QString::fromLatin1(name));
}

// The control of that name; when the window has none yet, a new one on the
// parent at the geometry (a width or height of 0 keeps the natural size).
template <class T>
T* Make(QWidget* parent, const QString& name, int left, int top, int width = 0, int height = 0) {
  T* control = Find<T>(name);
  if (control == nullptr) {
    control = new T(parent);
    control->setObjectName(name);
    if (width == 0 || height == 0) control->adjustSize();
  }
  if (control->parentWidget() != parent) control->setParent(parent);
  control->setGeometry(left, top, width > 0 ? width : control->width(), height > 0 ? height : control->height());
  control->show();
  return control;
}
template <class T>
T* Make(QWidget* parent, const char* name, int left, int top, int width = 0, int height = 0) {
  return Make<T>(parent, QString::fromLatin1(name), left, top, width, height);
}
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width = 0,
                  int height = 0);

inline QString Q(const std::string& text) { return platform::TextToQString(text); }
inline std::string S(const QString& text) { return platform::QStringToText(text); }

// A hint is "short|long" (or one text for both); the whole text is kept on the
// control so that it can be read back and changed.
void SetHint(QWidget* control, const std::string& hint);
std::string Hint(const QWidget* control);
// The mark set with the control's click handlers held back, so that filling
// never issues a command.
void SetMark(QAbstractButton* button, bool checked);
// A label's caption; a field's text as the input protocol shows it.
void SetCaption(const char* name, const std::string& text);
void ShowFieldText(TMyEdit* field, const std::string& text);
void ShowFieldText(const char* name, const std::string& text);
void SetShown(const char* name, bool shown);
void SetEnabledByName(const char* name, bool enabled);
void MoveTo(const char* name, int left, int top);
void SetTextColour(QWidget* control, const QColor& colour);

// Builders of the controls each page's fill-ins write (each once, at start).
void BuildModelPageControls();
void BuildDriverPageControls();
void BuildRevlPageControls();
void BuildSizePageControls();
void BuildCostPageControls();
void BuildSchedulePageControls();
void BuildPhasingControls();
// The hooks of the size, reuse and maintenance fill-ins.
void InstallSizeHooks();

}  // namespace ui::pages
