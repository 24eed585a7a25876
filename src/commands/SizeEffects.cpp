/*
 * Sorts action codes by what their command does to the developed sizes and runs each handler with
 * the bookkeeping its class needs. SizeEffectOf tries three code lists in turn, and the first that
 * holds the code decides. RunKeepingSizeTotal then calls the handler once, alone, between two
 * measurements, or followed by dropping the kept total.
 */
#include "commands/SizeEffects.h"

#include <algorithm>
#include <initializer_list>

#include "commands/DriverCommands.h"
#include "commands/KeywordTable.h"
#include "core/Estimate.h"
#include "core/SizeTotal.h"

namespace commands {

namespace {

bool OneOf(int code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A code listed here gets no bookkeeping, so a command that does change a size input would leave
// the kept total stale.
bool LeavesSizesAlone(int code) {
  if (DriverSlotOfCode(code) >= 0) return true;  // cost drivers and SCED
  return OneOf(code, {// names, texts and navigation
                      acCOMMENT, acGOTO, acID, acRENAME, acESTCOMMENT, acESTID, acESTNAME, acESTSELECT, acHELP,
                      // estimate settings
                      acSCED, acMODE, acCALCMODEL, acPREC, acFLEX, acRESL, acTEAM, acPMAT, acEFILTER, acSFILTER,
                      acAPM, acMNAPM, acWSAPM,
                      // increments, phasing and schedule
                      acINCREMENT, acWSBREAKAGE, acWSMILESTONE, acWSDELAY, acWSSTARTPOINT, acWSSCHEDULE,
                      // maintenance
                      acPACT, acAMCF, acMNUNDERSTAND, acMNUNFAMILIAR,
                      // costs and labour
                      acRQCOST, acPDCOST, acDDCOST, acCTCOST, acITCOST, acP5COST, acTXCOST, acMNCOST, acCSTPH,
                      acWSCOST, acWSCSTPH, acWSNAME, acWSDISTRIB});
}

bool MeasuresItsOwnChange(int code) {
  return OneOf(code, {acDSI, acNDSI, acADSI, acBRAK, acCM, acDM, acIM, acCPI, acASSESSMENT, acSWUNDERSTAND,
                      acUNFAMILIAR, acSUBCOMPONENT, acCOMPONENT});
}

bool ChangesCurrentSubtree(int code) {
  return OneOf(code, {acWSFP, acWSPROXY, acWSSIZE, acWSSZDIST, acWSSLOCDIST, acWSPCAF, acWSCA, acWSDSIPFP,
                      acWSLANGUAGE, acCOPY});
}

}  // namespace

SizeEffect SizeEffectOf(int code) {
  if (LeavesSizesAlone(code)) return SizeEffect::Untouched;
  if (MeasuresItsOwnChange(code)) return SizeEffect::OwnMeasure;
  if (ChangesCurrentSubtree(code)) return SizeEffect::CurrentSubtree;
  // A code in none of the lists lands here, which costs a new summation but keeps the total right.
  return SizeEffect::Unknown;
}

void RunKeepingSizeTotal(int code, CommandHandler handler) {
  switch (SizeEffectOf(code)) {
    case SizeEffect::Untouched:
    case SizeEffect::OwnMeasure:
      handler();
      return;
    case SizeEffect::CurrentSubtree: {
      core::EstimateRecord* e = core::curest;
      // Taken before the handler runs, so that Before and After measure the same component even if
      // the handler makes another one current.
      core::ComponentRecord* c = e != nullptr ? e->curcomponent : nullptr;
      core::SizeTotalChange change(e);
      change.Before(c);
      handler();
      change.After(c);
      change.Keep();
      return;
    }
    case SizeEffect::Unknown:
      handler();
      core::SizeInputsChanged();
      return;
  }
}

}  // namespace commands
