#pragma once
// Keys pressed at the X server's keyboard, as a user presses them: xdotool
// (scripts/setup installs it) gives the bare X server of the x11 test entries
// (Xvfb) key events, which reach the program with the modifiers and the text
// that the server's keyboard layout makes of them -- Ctrl+Alt+1 as Ctrl and
// Alt with "1", AltGr as the group switch with its character. A test that
// uses them runs in the x11 entries and is skipped offscreen.
#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace test_support {

// Whether the program runs on an X server (the x11 entries).
inline bool OnTheXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Runs an X client (xdotool, setxkbmap) to its end; false when it could not
// run or failed. The program then takes what the server sent it meanwhile:
// the server handled the client's requests before the client ended, and the
// sync is a round trip after them.
inline bool RunXClient(const QString& program, const QStringList& arguments) {
  QProcess client;
  client.start(program, arguments);
  const bool ran = client.waitForFinished(20000) && client.exitStatus() == QProcess::NormalExit &&
                   client.exitCode() == 0;
  QGuiApplication::sync();
  QCoreApplication::processEvents();
  return ran;
}

// Presses the keys one after another at the keyboard, as xdotool names them
// ("End", "ctrl+alt+1", "ISO_Level3_Shift+q", "Tab"): they go to the window
// that has the keyboard.
inline bool PressAtTheKeyboard(const QStringList& keys) {
  return RunXClient(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
}

// The keyboard layout of the X server ("de": AltGr+Q makes "@").
inline bool UseKeyboardLayout(const QString& layout) {
  return RunXClient(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layout});
}

}  // namespace test_support
