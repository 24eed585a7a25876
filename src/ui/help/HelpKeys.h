#pragma once
// F1 in both programs. A control's help context is a "HelpContext" property
// of the control, of the nearest part of its window around it (a notebook
// page, a group) or of the window; a menu item's is a property of its
// action. The application object hands every F1 to these routines: F1 in an
// open menu shows its highlighted item's section before the menu sees the
// key, and an F1 that no window took shows the section of the control it was
// pressed in. A key with no context at all says so (message 11): F1 is never
// silent.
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
// the key); an F1 that no control or window took gets the section of the
// control it was sent to.
bool DeliverHelpKey(QObject* receiver, QEvent* event, const std::function<bool()>& deliver);

}  // namespace ui
