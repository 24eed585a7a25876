#pragma once
// The model commands of the command language: DBLOAD reads a model file and
// puts the model to use, DBSELECT switches the current estimate to a model in
// memory, DBDELETE and ALLDBDELETE delete models no estimate uses, DBDEFAULTS
// re-creates missing default models and DBSKIP suppresses the question at exit
// about remembering models. The dispatcher calls them with the command's
// argument; failures go through core::Error and core::LastError.
#include <cstdint>
#include <string>

#include "models/ModelRecord.h"

namespace models {

// Set by the estimate-file reader while a file of commands is read, and the
// kind of the text estimate file being read (997 COSYSMO, 998 COCOMO, else 0).
extern bool ReadingEstimateFile;
extern int16_t EstimateFileType;

// The command language's TEAM keyword follows the current estimate's model;
// the keyword table installs the routine that adjusts it.
using TeamKeywordAdjuster = void (*)();
void SetTeamKeywordAdjuster(TeamKeywordAdjuster adjuster);

// True when some estimate of the estimate list uses the model.
bool IsModelInUse(const ModelRecord* model);

// Carries the current estimate's size-driver counts and distributions from
// the old model's reuse classes to the new model's classes of the same name,
// and tells the user when it did. Nothing while a file is read.
void ConvertReuseToModel(const ModelRecord* oldModel, const ModelRecord* newModel);

void DbLoadCommand(const std::string& fileName);   // DBLOAD
void DbSelectCommand(const std::string& name);     // DBSELECT
void DbDeleteCommand(const std::string& name);     // DBDELETE
void DeleteUnusedModels();                         // ALLDBDELETE
void DbDefaultsCommand();                          // DBDEFAULTS
void DbSkipCommand();                              // DBSKIP

// Back to the state at program start (tests).
void ResetModelCommands();

}  // namespace models
