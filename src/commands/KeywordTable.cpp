/*
 * Holds the vocabulary of the command language and builds the table that the matcher searches. The
 * constant rows give each keyword its context set and action code; BuildKeywordTable expands them
 * into fixed-width slots and copies the letter index beside them. After that only the TEAM slot
 * changes, when SetTeamKeywordForm switches it between scale factor and cost driver. Both tables
 * are shared process-wide state, so they must be built before the first look-up.
 */
#include "commands/KeywordTable.h"

#include <cstring>

#include "commands/Tokenizer.h"

namespace commands {

// Slot 0 has no keyword, which leaves 0 free to mean "no match" where a slot number is returned,
// as SetCommand relies on.
std::array<KeywordSlot, kKeywordCount + 1> KeywordTable{};
std::array<uint8_t, 26> FirstLetterIndex{};

namespace {

// Each context must lie in 0..15 to fit the 16-bit set. For example, contexts 3 and 7 give 8 + 128
// = 136.
constexpr uint16_t Bits(std::initializer_list<int> contexts) {
  uint16_t bits = 0;
  for (int c : contexts) bits = static_cast<uint16_t>(bits | (1u << c));
  return bits;
}

// The context sets that occur in the table.
constexpr uint16_t SetA = Bits({kContextCommand, kContextHelpTopic});
// Differs from SetA only by the driver marker in bit 0: 1 + 8 + 128 = 137. A look-up for a command
// word accepts both sets, and the marker tells cost drivers apart.
constexpr uint16_t SetB = Bits({kContextDriver, kContextCommand, kContextHelpTopic});
// Words that serve both as a command of their own and as a report name after DISPLAY or PRINT, and
// that have a help topic.
constexpr uint16_t SetC = Bits({kContextCommand, kContextHelpTopic, kContextReport});
// Commands without the help bit: the word runs, but it is not valid as an argument of HELP.
constexpr uint16_t SetD = Bits({kContextCommand});
constexpr uint16_t SetE = Bits({kContextSwitch});
// The reverse of SetD: topics such as COMMANDS or PHASES that HELP accepts but that are not
// commands.
constexpr uint16_t SetF = Bits({kContextHelpTopic});
constexpr uint16_t SetG = Bits({kContextCommand, kContextHelpTopic, kContextAdaptation});
constexpr uint16_t SetH = Bits({kContextReport});
constexpr uint16_t SetI = Bits({kContextCommand, kContextHelpTopic, kContextPhaseCost});
constexpr uint16_t SetJ = Bits({kContextRating});
constexpr uint16_t SetK = Bits({kContextMode});
// MakeSlot recognizes the rating prefixes by comparing with this exact set, so giving a prefix
// another context would also lose its next context.
constexpr uint16_t SetL = Bits({kContextRatingPrefix});
// HIGH and LOW stand alone as ratings and also follow a prefix, as in VERY HIGH. NOMINAL lacks the
// second context, so it cannot follow one.
constexpr uint16_t SetM = Bits({kContextRating, kContextHighLow});
constexpr uint16_t SetN = Bits({kContextOnOff});

// A keyword may have at most kKeywordWidth characters, because MakeSlot copies it whole into a
// slot of that size. Several, such as SEMIDETACHED, fill all 12. Aliases are separate rows with
// the same code, as with QUIT and EXIT.
struct KeywordRow {
  const char* keyword;
  uint16_t contexts;
  uint8_t code;
};

// Slots 1..215 in order.
constexpr KeywordRow kRows[kKeywordCount] = {
    {"?", SetA, acHELP},
    {"ACAP", SetB, acACAP},
    {"ACTIVITY", SetC, acACTIVITY},
    {"ADSI", SetA, acADSI},
    {"AEXP", SetB, acAEXP},
    {"ALLDBDELETE", SetD, acALLDBDELETE},
    {"AMCF", SetA, acAMCF},
    {"APM", SetA, acAPM},
    {"ARCH", SetB, acARCH},
    {"ASSESSMENT", SetA, acASSESSMENT},
    {"AUTOMATIC", SetE, acAUTOMATIC},
    {"BRAK", SetA, acBRAK},
    {"CALCMODEL", SetA, acCALCMODEL},
    {"CBREAKAGE", SetC, acCBREAKAGE},
    {"CD00", SetB, acCD00},
    {"CD01", SetB, acCD01},
    {"CD02", SetB, acCD02},
    {"CD03", SetB, acCD03},
    {"CD04", SetB, acCD04},
    {"CD05", SetB, acCD05},
    {"CD06", SetB, acCD06},
    {"CD07", SetB, acCD07},
    {"CD08", SetB, acCD08},
    {"CD09", SetB, acCD09},
    {"CD90", SetB, acCD90},
    {"CD91", SetB, acCD91},
    {"CD92", SetB, acCD92},
    {"CD93", SetB, acCD93},
    {"CD94", SetB, acCD94},
    {"CD95", SetB, acCD95},
    {"CD99", SetB, acCD99},
    {"CDREPORT", SetC, acCDREPORT},
    {"CDS", SetF, acCDS},
    {"CLEF", SetC, acCLEF},
    {"CM", SetG, acCM},
    {"COMMANDS", SetF, acCOMMANDS},
    {"COMMENT", SetA, acCOMMENT},
    {"COMPARISON", SetH, acESTCOMPARE},
    {"COMPONENT", SetC, acCOMPONENT},
    {"COPY", SetA, acCOPY},
    {"COST", SetC, acCOST},
    {"CPI", SetA, acCPI},
    {"CPLX", SetB, acCPLX},
    {"CSTPH", SetA, acCSTPH},
    {"CTCOST", SetI, acCTCOST},
    {"CUTCOST", SetI, acCTCOST},
    {"DATA", SetB, acDATA},
    {"DBDEFAULTS", SetD, acDBDEFAULTS},
    {"DBDELETE", SetA, acDBDELETE},
    {"DBLOAD", SetA, acDBLOAD},
    {"DBSELECT", SetA, acDBSELECT},
    {"DBSKIP", SetA, acDBSKIP},
    {"DDCOST", SetI, acDDCOST},
    {"DELETE", SetA, acDELETE},
    {"DETAILS", SetC, acDETAILS},
    {"DISPLAY", SetA, acDISPLAY},
    {"DM", SetG, acDM},
    {"DOCU", SetB, acDOCU},
    {"DRIVERS", SetF, acDRIVERS},
    {"DSI", SetA, acDSI},
    {"EBREAKAGE", SetC, acEBREAKAGE},
    {"EDSI", SetA, acDSI},
    {"EFILTER", SetD, acEFILTER},
    {"EHIGH", SetJ, acEHIGH},
    {"ELOW", SetJ, acELOW},
    {"EMBEDDED", SetK, acEMBEDDED},
    {"EQUATIONS", SetC, acEQUATIONS},
    {"ESTCOMMENT", SetA, acESTCOMMENT},
    {"ESTCOMPARE", SetC, acESTCOMPARE},
    {"ESTCOPY", SetA, acESTCOPY},
    {"ESTCREATE", SetA, acESTCREATE},
    {"ESTDELETE", SetA, acESTDELETE},
    {"ESTID", SetA, acESTID},
    {"ESTIMATE", SetA, acESTIMATE},
    {"ESTLOAD", SetA, acLOAD},
    {"ESTNAME", SetA, acESTNAME},
    {"ESTSELECT", SetA, acESTSELECT},
    {"ESTSKIP", SetA, acESTSKIP},
    {"EXCELALLIMGS", SetA, acEXCELALLIMGS},
    {"EXCELALLREPS", SetA, acEXCELALLREPS},
    {"EXCELIMAGES", SetA, acEXCELIMAGES},
    {"EXCELREPORTS", SetA, acEXCELREPORTS},
    {"EXIT", SetA, acEXIT},
    {"EXPORT", SetA, acEXCELREPORTS},
    {"EXTRA", SetL, acEXTRA},
    {"FLEX", SetA, acFLEX},
    {"GCDF", SetC, acGCDF},
    {"GCOST", SetC, acGCOST},
    {"GMILESTONES", SetC, acGMILESTONES},
    {"GOTO", SetA, acGOTO},
    {"GPDF", SetC, acGPDF},
    {"GSTAFF", SetC, acGSTAFF},
    {"HELP", SetA, acHELP},
    {"HIGH", SetM, acHIGH},
    {"ID", SetA, acID},
    {"IM", SetG, acIM},
    {"INCDETAILS", SetC, acINCDETAILS},
    {"INCREMENT", SetA, acINCREMENT},
    {"INCSUMMARY", SetC, acINCSUMMARY},
    {"INST", SetB, acINST},
    {"ITCOST", SetI, acITCOST},
    {"LEXP", SetB, acLEXP},
    {"LOAD", SetA, acLOAD},
    {"LOW", SetM, acLOW},
    {"LSCV", SetB, acLSCV},
    {"MAINTSIZE", SetC, acMAINTSIZE},
    {"MIGR", SetB, acMIGR},
    {"MILESTONES", SetC, acMILESTONES},
    {"MNAPM", SetA, acMNAPM},
    {"MNCOST", SetI, acMNCOST},
    {"MNUNDERSTAND", SetA, acMNUNDERSTAND},
    {"MNUNFAMILIAR", SetA, acMNUNFAMILIAR},
    {"MODE", SetA, acMODE},
    {"MODP", SetB, acMODP},
    {"MOVE", SetA, acMOVE},
    {"NAMES", SetC, acNAMES},
    {"NDSI", SetA, acNDSI},
    {"NOMINAL", SetJ, acNOMINAL},
    {"OFF", SetN, acOFF},
    {"ON", SetN, acON},
    {"ORGANIC", SetK, acORGANIC},
    {"PACT", SetA, acPACT},
    {"PARAMETER", SetA, acDBLOAD},
    {"PCAP", SetB, acPCAP},
    {"PDCOST", SetI, acPDCOST},
    {"PEXP", SetB, acPEXP},
    {"PHASES", SetF, acPHASES},
    {"PMAT", SetA, acPMAT},
    {"PREC", SetA, acPREC},
    {"PRINT", SetA, acPRINT},
    {"PROC", SetB, acPROC},
    {"PROFILE", SetA, acPROFILE},
    {"P5COST", SetI, acP5COST},
    {"QUIT", SetA, acEXIT},
    {"READ", SetA, acREAD},
    {"RECU", SetB, acRECU},
    {"REDRAW", SetA, acREDRAW},
    {"RELY", SetB, acRELY},
    {"RENAME", SetA, acRENAME},
    {"REPARCHIVE", SetC, acREPARCHIVE},
    {"REPCOST", SetC, acREPCOST},
    {"REPEFFORT", SetC, acREPEFFORT},
    {"REPORTS", SetF, acREPORTS},
    {"REPREUSE", SetC, acREPREUSE},
    {"REPRISK", SetC, acREPRISK},
    {"RESL", SetA, acRESL},
    {"RESULTS", SetC, acDETAILS},
    {"RQCOST", SetI, acRQCOST},
    {"RQMT", SetB, acRQMT},
    {"RUSE", SetB, acRUSE},
    {"SAMPLE", SetF, acSAMPLE},
    {"SAVE", SetA, acSAVE},
    {"SCED", SetB, acSCED},
    {"SCHEDULE", SetC, acSCHEDULE},
    {"SECU", SetB, acSECU},
    {"SEMIDETACHED", SetK, acSEMIDETACHED},
    {"SET", SetA, acSET},
    {"SFILTER", SetD, acSFILTER},
    {"SITE", SetB, acSITE},
    {"SIZESUMMARY", SetC, acSIZESUMMARY},
    {"SIZING", SetC, acSIZING},
    {"SHOW", SetA, acSTRUCTURE},
    {"STAFF", SetC, acSTAFF},
    {"STOR", SetB, acSTOR},
    {"STRUCTURE", SetC, acSTRUCTURE},
    {"SUBCOMPONENT", SetA, acSUBCOMPONENT},
    {"SUMMARY", SetC, acSTRUCTURE},
    {"SWUNDERSTAND", SetA, acSWUNDERSTAND},
    {"TEAM", SetA, acTEAM},
    {"TIME", SetB, acTIME},
    {"TOOL", SetB, acTOOL},
    {"TRSK", SetB, acTRSK},
    {"TURN", SetB, acTURN},
    {"TXCOST", SetI, acTXCOST},
    {"UNFAMILIAR", SetA, acUNFAMILIAR},
    {"USR1", SetB, acUSR1},
    {"USR2", SetB, acUSR2},
    {"USR3", SetB, acUSR3},
    {"USR4", SetB, acUSR4},
    {"USR5", SetB, acUSR5},
    {"USR6", SetB, acUSR6},
    {"USR7", SetB, acUSR7},
    {"USR8", SetB, acUSR8},
    {"VERY", SetL, acVERY},
    {"VEXP", SetB, acVEXP},
    {"VIRT", SetB, acVIRT},
    {"VHIGH", SetJ, acVHIGH},
    {"VLOW", SetJ, acVLOW},
    {"VMVH", SetB, acVMVH},
    {"VMVT", SetB, acVMVT},
    {"WRITE", SetA, acWRITE},
    {"WSAPM", SetA, acWSAPM},
    {"WSBREAKAGE", SetA, acWSBREAKAGE},
    {"WSCA", SetA, acWSCA},
    {"WSCOST", SetA, acWSCOST},
    {"WSCSTPH", SetA, acWSCSTPH},
    {"WSDELAY", SetA, acWSDELAY},
    {"WSDISTRIB", SetA, acWSDISTRIB},
    {"WSDSIPFP", SetA, acWSDSIPFP},
    {"WSFP", SetA, acWSFP},
    {"WSLANGUAGE", SetA, acWSLANGUAGE},
    {"WSMILESTONE", SetA, acWSMILESTONE},
    {"WSNAME", SetA, acWSNAME},
    {"WSPCAF", SetA, acWSPCAF},
    {"WSPROXY", SetA, acWSPROXY},
    {"WSSIZE", SetA, acWSSIZE},
    {"WSSCHEDULE", SetA, acWSSCHEDULE},
    {"WSSLOCDIST", SetA, acWSSLOCDIST},
    {"WSSTARTPOINT", SetA, acWSSTARTPOINT},
    {"WSSZDIST", SetA, acWSSZDIST},
    {"WZSLOCDIST", SetA, acWZSLOCDIST},
    {"WZSZDIST", SetA, acWZSZDIST},
    {"X", SetL, acEXTRA},
    {"XHIGH", SetJ, acEHIGH},
    {"XLOW", SetJ, acELOW},
};

// The values are slot numbers counted from 1, so A starts at 2, after "?". A letter without
// keywords holds the next letter's first slot, as J and K do with L's 102; Y and Z, with nothing
// after them, hold the last slot, 215. Inserting a row shifts the slots behind it: one more B
// keyword would raise the values from C on by one, and kKeywordCount with them.
constexpr uint8_t kFirstLetterIndex[26] = {2,   12,  13,  47,  61,  86,  87,  93,  95,
                                           102, 102, 102, 106, 116, 119, 122, 134, 135,
                                           151, 169, 175, 184, 191, 213, 215, 215};

// The row's text must not be null, so kRows needs a real row for every slot up to kKeywordCount.
KeywordSlot MakeSlot(const KeywordRow& row) {
  KeywordSlot slot;
  // Blanks replace the zero bytes of a new slot, because keywords are compared over their full
  // width and carry no length or terminator.
  slot.keyword.fill(' ');
  std::memcpy(slot.keyword.data(), row.keyword, std::strlen(row.keyword));
  slot.contexts = row.contexts;
  slot.actionCode = row.code;
  // Only a rating prefix demands a particular next word: after VERY the following word is looked
  // up in kContextHighLow.
  slot.nextContext = (row.contexts == SetL) ? kContextHighLow : kContextNone;
  return slot;
}

// All 12 characters are compared, so a longer keyword beginning with TEAM would not be taken for
// it.
bool IsTeamSlot(const KeywordSlot& slot) {
  static constexpr char kTeam[kKeywordWidth] = {'T', 'E', 'A', 'M', ' ', ' ',
                                                ' ', ' ', ' ', ' ', ' ', ' '};
  return std::memcmp(slot.keyword.data(), kTeam, kKeywordWidth) == 0;
}

}  // namespace

// The range test comes first because shifting by a negative or too large count is undefined.
// kContextNone passes it but is in no keyword's set, so the answer is still false.
bool InContext(const KeywordSlot& slot, int context) {
  return context >= 0 && context <= 15 && (slot.contexts & (1u << context)) != 0;
}

// The rows hold TEAM as the scale factor, so a rebuild drops the cost-driver form;
// SetTeamKeywordForm has to be applied after this, not before.
void BuildKeywordTable() {
  Argc = 0;
  for (int i = 0; i < 26; ++i) FirstLetterIndex[i] = kFirstLetterIndex[i];
  KeywordTable = {};
  // Slots count from 1 and rows from 0: slot 2 is made from kRows[1], ACAP.
  for (int slot = 1; slot <= kKeywordCount; ++slot) KeywordTable[slot] = MakeSlot(kRows[slot - 1]);
}

// The slot is found by its text, not by a fixed number, so it survives inserted rows. Before the
// table is built no slot matches and the call changes nothing.
void SetTeamKeywordForm(bool cosysmoForm) {
  for (int slot = 1; slot <= kKeywordCount; ++slot) {
    KeywordSlot& entry = KeywordTable[slot];
    if (!IsTeamSlot(entry)) continue;
    // Contexts and code must change together: 137 with code 157 makes TEAM a cost driver, 136 with
    // code 158 a scale factor. Changing one alone would leave the driver marker at odds with the
    // handler that runs.
    entry.contexts = cosysmoForm ? SetB : SetA;
    entry.actionCode = cosysmoForm ? acTEAMDRIVER : acTEAM;
    return;
  }
}

}  // namespace commands
