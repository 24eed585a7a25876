#pragma once
// F1 in both programs. A control's help context is a "HelpContext" property
// of the control, of the nearest part of its window around it (a notebook
// page, a group) or of the window; a menu item's is a property of its
// action. The application object hands every F1 to these routines: F1 in an
// open menu shows its highlighted item's section before the menu sees the
// key (an item without one, that of the control the menu was opened from),
// and an F1 that no window took shows the section of what the user looks at
// in that window: the control last clicked there (a button, a tab) even when
// the program has moved the focus on since, else the control the key was
// pressed in. A key typed or a focus moved by the keyboard brings the eyes
// back to the focus. F1 in a window without a context of its own (a message
// box; a file dialog, whose lists would take F1 and do nothing) is F1 in the
// window it belongs to. A key with no context at all says so (message 11):
// F1 is never silent.
#include <functional>

class QEvent;
class QMenu;
class QObject;
class QWidget;

namespace ui {

// The context of the control, else of the nearest part of its window that
// has one, else of the window (for a pop-up list, of the box it drops from);
// 0 for none.
int HelpContextAt(const QWidget* control);
// The context F1 asks for in an open menu: the highlighted item's, else the
// menu's own, else that of its first item that has one; 0 for none.
int MenuHelpContext(const QMenu& menu);
// The section of the context, or message 11 where there is none.
void AskForHelp(int context);

bool IsHelpKey(const QEvent* event);
// Delivers F1 with the application's own delivery: in an open menu the
// menus close and the highlighted item's section shows (the menu never sees
// the key); an F1 that no control or window took closes the open pop-ups
// and gets the section of what the user looks at in the window it was sent
// to.
bool DeliverHelpKey(QObject* receiver, QEvent* event, const std::function<bool()>& deliver);
// Follows what the user looks at from the events the application is about
// to deliver: a mouse press on a control, a key, a focus moved by the keyboard.
void NoteUserGesture(QObject* receiver, const QEvent* event);
// The control F1 describes in the control's window: the one last clicked
// there while it is still shown (for a notebook's tab, the page it shows),
// else the control itself.
QWidget* LookedAt(QWidget* control);
// Forgets the control last clicked.
void ResetHelpKeys();

}  // namespace ui
