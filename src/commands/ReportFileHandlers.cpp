#include "commands/ReportFileHandlers.h"

#include "commands/EstimateFileReader.h"
#include "commands/EstimateFileWriter.h"
#include "commands/KeywordTable.h"
#include "commands/ReportCommands.h"
#include "commands/Tokenizer.h"
#include "models/ModelCommands.h"

namespace commands {

namespace {

// The model routines take the command's argument; a change of the current
// estimate's model also gives TEAM the form that model uses.
void DbLoadHandler() {
  models::DbLoadCommand(Argv[2]);
  AdjustTeamKeyword();
}

void DbSelectHandler() {
  models::DbSelectCommand(Argv[2]);
  AdjustTeamKeyword();
}

void DbDeleteHandler() { models::DbDeleteCommand(Argv[2]); }

}  // namespace

std::vector<HandlerEntry> ReportAndFileCommandHandlers() {
  return {
      {acACTIVITY, ActivityCommand},
      {acREPARCHIVE, RepArchiveCommand},
      {acCDREPORT, CdReportCommand},
      {acMILESTONES, MilestonesCommand},
      {acCLEF, ClefCommand},
      {acESTCOMPARE, EstCompareCommand},
      {acCOST, CostCommand},
      {acCBREAKAGE, CBreakageCommand},
      {acDISPLAY, DisplayCommand},
      {acEBREAKAGE, EBreakageCommand},
      {acEQUATIONS, EquationsCommand},
      {acESTIMATE, DetailsCommand},
      {acDETAILS, DetailsCommand},
      {acEXCELIMAGES, ExcelImagesCommand},
      {acEXCELREPORTS, ExcelReportsCommand},
      {acEXCELALLREPS, ExcelAllRepsCommand},
      {acEXCELALLIMGS, ExcelAllImgsCommand},
      {acGCDF, GCdfCommand},
      {acGCOST, GCostCommand},
      {acGSTAFF, GStaffCommand},
      {acGPDF, GPdfCommand},
      {acGMILESTONES, GMilestonesCommand},
      {acINCDETAILS, IncDetailsCommand},
      {acINCSUMMARY, IncSummaryCommand},
      {acMAINTSIZE, MaintSizeCommand},
      {acNAMES, NamesCommand},
      {acPRINT, PrintCommand},
      {acREDRAW, RedrawCommand},
      {acREPCOST, RepCostCommand},
      {acREPEFFORT, RepEffortCommand},
      {acREPRISK, RepRiskCommand},
      {acREPREUSE, RepReuseCommand},
      {acSCHEDULE, ScheduleCommand},
      {acSIZESUMMARY, SizeSummaryCommand},
      {acSIZING, SizingCommand},
      {acSTAFF, StaffCommand},
      {acSTRUCTURE, StructureCommand},
      {acLOAD, LoadCommand},
      {acREAD, LoadTextEstimate},
      {acSAVE, SaveCommand},
      {acWRITE, WriteCommand},
      {acDBLOAD, DbLoadHandler},
      {acDBSELECT, DbSelectHandler},
      {acDBDELETE, DbDeleteHandler},
      {acALLDBDELETE, models::DeleteUnusedModels},
      {acDBSKIP, models::DbSkipCommand},
  };
}

}  // namespace commands
