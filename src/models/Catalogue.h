#pragma once
// The model catalogue: every model in memory, a singly linked list through
// ModelRecord::Next with the newest model at the head; the default model of
// each family; and the two emergency models (whole copies of the standard
// defaults, never linked) that re-create a default model that was deleted.
//
// The catalogue owns its records: they are freed by DeleteModelByName or
// ResetModelCatalogue. A record is never moved while it is in the list.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "models/ModelRecord.h"

namespace models {

// Head of the list; none when empty.
extern ModelRecord* ModelList;
// Allocated at start-up, never linked; hold whole copies of the standard
// defaults without help texts.
extern ModelRecord* COCOMOEmergencyModel;
extern ModelRecord* COSYSMOEmergencyModel;

// Names of the standard default models.
inline constexpr std::string_view kStandardCOCOMOName = "COCOMO_II.2000_Waterfall";
inline constexpr std::string_view kStandardCOSYSMOName = "COSYSMO 2.0";

// Model kind of the COSYSMO family; kinds 0..2 form the COCOMO family.
inline constexpr uint8_t kModelKindCOSYSMO = 3;

// Frees every record of the list and both emergency records; the list is
// empty and both defaults are none afterwards.
void ResetModelCatalogue();

// Pushes a record at the head of the list.
void PushModel(ModelRecord* model);

// Keeps whole copies of the two standard defaults in the emergency records
// (each allocated when it is still none); the copies get no link and no help
// texts. False when a record could not be allocated.
bool KeepEmergencyCopies(const ModelRecord& cocomo, const ModelRecord& cosysmo);

void SetDefaultCOCOMODatabase(ModelRecord* model);
void SetDefaultCOSYSMODatabase(ModelRecord* model);
ModelRecord* GetDefaultCOCOMODatabase();
ModelRecord* GetDefaultCOSYSMODatabase();

// The family's default model, re-created from the emergency record when it
// was deleted. None only when memory ran out: error 37 has then been reported
// and the default stays none, so the next call tries again.
ModelRecord* EnsureDefaultCOCOMODatabase();
ModelRecord* EnsureDefaultCOSYSMODatabase();
void EnsureDefaultModels();

// After the command line at start-up: a family still without a default gets
// its standard model from the list. False when either default is still none
// (the caller stops with "Missing database").
bool ChooseStartupDefaults();

// Name comparison of every model look-up: trailing blanks and control
// characters ignored, ASCII letters without regard to case, other bytes exact.
bool SameModelName(std::string_view a, std::string_view b);

// The names a model can carry: every name that DBSELECT and DBDELETE take
// and an estimate file's "dbselect" line carries back, so that every model
// the selection dialog lists can be chosen. 1 to 255 characters (of any
// width; blanks and control characters at the end not counted), none of them
// a double quote or a control character. A model file, an old binary model
// file and the model editor give a model no other name.
bool IsUsableModelName(std::string_view name);
// What the user is told of a name refused where it enters.
inline constexpr const char* kModelNameRule =
    " Invalid model name.  A model's name holds 1 to 255\n characters, not counting blanks at its end, none\n of "
    "them a double quote or a control character.";

// The first record from the head whose ShortName matches; none when no match.
ModelRecord* FindModelByName(std::string_view name);
// The first record from the head whose FileName matches; none when no match.
ModelRecord* FindModelByFile(std::string_view fileName);

// Loads a model file into the catalogue: the model (none on failure) and the
// error code (0 = success). The model-file reader installs it at start-up;
// until then every load fails with error 24.
struct LoadResult {
  ModelRecord* model = nullptr;
  int16_t error = 0;
  bool told = false;  // the user has been told why, in one box naming the file
};
using ModelFileLoader = std::function<LoadResult(const std::string& fileName)>;
void SetModelFileLoader(ModelFileLoader loader);

// The record whose FileName matches (error 0), else the loader's answer.
LoadResult FindOrLoadModelByFile(const std::string& fileName);
// FindModelByName, else the loader with the name as file name; none when that fails.
ModelRecord* FindOrLoadModelByName(const std::string& name);

// Unlinks and frees the record FindModelByName finds; a default that was
// this record becomes none. Nothing happens when no record matches.
void DeleteModelByName(std::string_view name);

// Every disabled driver slot gets the abbreviation "    " (length 4) and a
// long name of fifty blanks.
void BlankDisabledDrivers(ModelRecord& model);

// A new record holding COCOMO_85; none when memory ran out.
ModelRecord* NewCOCOMO85Model();

}  // namespace models
