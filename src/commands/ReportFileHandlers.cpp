/*
 * Builds the table that ties command action codes to their handler functions, covering reports,
 * export, redraw and estimate files. Each entry pairs a code with a function that takes its
 * arguments from Argv and Argc, so nothing is passed through the table. The functions are only
 * referenced here and none runs while the table is built.
 */
#include "commands/ReportFileHandlers.h"

#include "commands/EstimateFileReader.h"
#include "commands/EstimateFileWriter.h"
#include "commands/KeywordTable.h"
#include "commands/ReportCommands.h"

namespace commands {

std::vector<HandlerEntry> ReportAndFileCommandHandlers() {
  // Two codes may share a handler: acESTIMATE and acDETAILS both run DetailsCommand. acREAD goes
  // to LoadTextEstimate while acLOAD goes to LoadCommand, so the two must not be merged.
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
  };
}

}  // namespace commands
