#pragma once
// Where a form stands on the screen, as its form says: centred on the screen
// or on its owner, its frame inside the screen's available area, and, when it
// is larger than the area, starting at the area's top left so that its title
// bar can be reached.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>

#include "platform/qt/ModalRunner.h"
#include "support/OtherScreens.h"

namespace test_support {

inline QRect ScreenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The copy started on another screen has that screen, not the default one.
inline void ExpectTheScreenAsked() {
  const char* asked = std::getenv(kScreenVariable);
  if (asked == nullptr) return;
  const QSize size = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(ScreenName({size.width(), size.height()}), asked);
}

// One axis: the window's frame from frameStart (frameSize long), its own area
// from start (size long), the anchor it is centred on and the screen's area.
struct Axis {
  const char* name;
  int frameStart, frameSize, start, size, anchorStart, anchorSize, areaStart, areaSize;
};

inline void ExpectPlacedOnAxis(const Axis& a) {
  SCOPED_TRACE(a.name);
  EXPECT_GE(a.frameStart, a.areaStart) << "the title bar and the left edge stay on the screen";
  if (a.frameSize > a.areaSize) {
    EXPECT_EQ(a.frameStart, a.areaStart) << "a window larger than the screen starts at its edge";
    return;
  }
  EXPECT_LE(a.frameStart + a.frameSize, a.areaStart + a.areaSize) << "a window that fits stays inside";
  const int centred = a.anchorStart + (a.anchorSize - a.size) / 2;
  const int frameAtCentred = a.frameStart + (centred - a.start);
  if (frameAtCentred >= a.areaStart && frameAtCentred + a.frameSize <= a.areaStart + a.areaSize) {
    EXPECT_NEAR(a.start, centred, 1) << "centred on its anchor";
  }
}

// The form centred on the anchor (the screen's area or its owner's window).
inline void ExpectPlaced(const QWidget& form, const QRect& anchor) {
  ExpectTheScreenAsked();
  const QRect frame = form.frameGeometry(), own = form.geometry(), area = ScreenArea();
  ExpectPlacedOnAxis({"x", frame.x(), frame.width(), own.x(), own.width(), anchor.x(), anchor.width(), area.x(),
                      area.width()});
  ExpectPlacedOnAxis({"y", frame.y(), frame.height(), own.y(), own.height(), anchor.y(), anchor.height(), area.y(),
                      area.height()});
}

// The widget (a button, a scroll bar) shown and wholly on the screen's area.
inline void ExpectOnScreen(const QWidget& widget) {
  SCOPED_TRACE(widget.objectName().isEmpty() ? std::string(widget.metaObject()->className())
                                             : widget.objectName().toStdString());
  EXPECT_TRUE(widget.isVisible());
  const QRect shown(widget.mapToGlobal(QPoint(0, 0)), widget.size());
  EXPECT_TRUE(ScreenArea().contains(shown)) << "at " << shown.x() << "," << shown.y() << " size " << shown.width()
                                            << "x" << shown.height();
}

// The buttons a form's frame offers, as the window asks the window system for
// them: the title bar with the system menu and its close button always, the
// minimise and maximise buttons where the form has them, nothing else.
struct FrameButtons {
  bool minimise = false;
  bool maximise = false;
};
inline constexpr FrameButtons kSystemMenuOnly{false, false};
inline constexpr FrameButtons kWithMaximise{false, true};
inline constexpr FrameButtons kWithMinimise{true, false};

inline void ExpectFrameButtons(const QWidget& form, FrameButtons buttons) {
  SCOPED_TRACE(form.windowTitle().toStdString());
  ASSERT_NE(form.windowHandle(), nullptr);
  const Qt::WindowFlags asked = form.windowHandle()->flags();
  EXPECT_TRUE(asked.testFlag(Qt::CustomizeWindowHint)) << "the buttons are the form's own, not the defaults";
  EXPECT_TRUE(asked.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(asked.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(asked.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(asked.testFlag(Qt::WindowMinimizeButtonHint), buttons.minimise) << "the minimise button";
  EXPECT_EQ(asked.testFlag(Qt::WindowMaximizeButtonHint), buttons.maximise) << "the maximise button";
  EXPECT_FALSE(asked.testFlag(Qt::WindowContextHelpButtonHint));
}

// The modal forms `open` shows, each checked by `check` while it is on screen
// and then closed; how many there were.
inline int CheckModalForms(const std::function<void()>& open, const std::function<void(QDialog&)>& check) {
  int seen = 0;
  platform::InstallModalObserver([&](QDialog& dialog) {
    ++seen;
    check(dialog);
    dialog.reject();
  });
  open();
  QCoreApplication::processEvents();
  platform::InstallModalObserver(nullptr);
  return seen;
}

}  // namespace test_support
