#pragma once
// The input-field protocol: how an edit field (TMyEdit) is entered, filtered
// key by key against its picture, moved out of with the arrow keys, and how a
// changed value leaves it as one command line -- the field's command word, a
// blank and the quoted text -- while an unchanged value or Escape sends
// nothing. Shared by both programs: what a committed line is given to is set
// by the program (its profile's edit sink by default).
#include <functional>
#include <string>

class QObject;
class QWidget;

namespace ui {

// The owning form's message that gives the focus back to a field after a
// click on a field that was no longer being edited.
inline constexpr int UM_REFOCUS = 1125;

void GetInputEnter(QObject* sender);
void GetInputClick(QObject* sender);
void GetInputKeyDown(QObject* sender, int& key);
void GetInputKeyPress(QObject* sender, char& key);
void GetInputKeyUp(QObject* sender, int& key);
void GetInputExit(QObject* sender);
// Drops every edit in progress in the form: no field of it commits when it
// loses the focus.
void GetInputAbandon(QWidget* form);

// Set by a typed digit, point or backspace; cleared by every enter.
bool NumericKeyTyped();

// What a committed command line is given to; none restores the program profile's edit sink.
void SetInputCommandSender(std::function<void(const std::string& line)> sender);
// Whether the Create Estimate Wizard exists (its size field is reformatted
// instead of sent); none answers false.
void SetWizardPresentQuery(std::function<bool()> query);

// The line a field commits: the command word, a blank and the text between
// double quotes, the text cut to the 253 characters a quoted token holds.
std::string CommittedLine(const std::string& command, const std::string& text);

}  // namespace ui
