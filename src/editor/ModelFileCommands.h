#pragma once
// The File menu's model commands of the model editor: open a model file,
// save the current model as a model file or as a command file, import a
// command file (a whole model, edits to the current model or history lines)
// and copy the current model. The routines taking a path do the work after
// the dialog; the *Click routines show the dialog first.
#include <string>

#include "models/ModelRecord.h"

namespace editor {

// Reads a model file into a new model that becomes current; its errors are
// shown and leave the current model as it was.
void OpenModelFile(const std::string& path);
// Writes the whole model file (false after error 24 or 29, the model then
// stays modified and the old file untouched).
bool SaveModelAs(const std::string& path, const std::string& debugLabel = "SaveModelAs");
// Writes the model's command lines alone; flag and checksum stay.
bool SaveCommandsAs(const std::string& path);
// Reads a command file by what its first word says it is: a model file's
// type line (99x) makes a new model, history lines (1000..1033) edit the
// current history at once, anything else asks question 3 first.
void ImportCommandsFile(const std::string& path);
// Reads a model file through the model command processor into a new model.
void ImportModelFile(const std::string& path);
// Applies a command file's lines to the current model and history.
void ImportModelCommands(const std::string& path, bool ask);
// Copies the current model into a new one named "Model" + the lowest free
// number, which becomes current; false after error 37.
bool CopyModel();

// The names the save dialogs propose. A model file's name is cut on a whole
// character where its path in the save dialog's folder would pass the 255
// bytes a model keeps of it.
std::string ProposedModelFileName(const models::ModelRecord& model);
std::string ProposedSaveModelName(const models::ModelRecord& model);
std::string ProposedCommandFileName(const models::ModelRecord& model);

// The menu items (dialog first).
void OpenModel1Click();
void SaveModel1Click();
void SaveModelAs1Click();
void SaveCommandsAs1Click();
void ImportCommands1Click();
void CopyModel1Click();

}  // namespace editor
