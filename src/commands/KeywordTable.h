#pragma once
// The vocabulary of the command language: 215 keywords, each valid in a set of
// keyword contexts and standing for one action code. The matcher (Tokenizer.h)
// searches it; the dispatcher (Dispatcher.h) switches on the action codes.
#include <array>
#include <cstdint>

namespace commands {

// Where a keyword may be matched. A keyword's contexts are a bit set of these.
enum KeywordContext : uint8_t {
  kContextDriver = 0,         // cost-driver names (marker only)
  kContextRatingPrefix = 1,   // EXTRA, VERY, X
  kContextRating = 2,         // one-word ratings
  kContextCommand = 3,        // command words (argument 1 of a line)
  kContextSwitch = 4,         // SET switches
  kContextOnOff = 5,          // ON, OFF
  kContextMode = 6,           // development modes
  kContextHelpTopic = 7,      // HELP topics
  kContextReport = 8,         // report names for DISPLAY and PRINT
  kContextAdaptation = 9,     // CM, DM, IM (marker only)
  kContextPhaseCost = 10,     // phase-cost words (marker only)
  kContextUnused = 11,
  kContextHighLow = 12,       // the word that must follow a rating prefix
  kContextNone = 14,          // "no next context"
};

// The action codes of the keywords. Code 78 has no keyword; code 157 is TEAM in
// its COSYSMO form, which the table gets only through AdjustTeamKeyword.
enum ActionCode : uint8_t {
  acACAP = 0,
  acACTIVITY = 1,
  acADSI = 2,
  acAEXP = 3,
  acALLDBDELETE = 4,
  acAMCF = 5,
  acAPM = 6,
  acARCH = 7,
  acREPARCHIVE = 8,
  acASSESSMENT = 9,
  acAUTOMATIC = 10,
  acBRAK = 11,
  acCALCMODEL = 12,
  acCD00 = 13,
  acCD01 = 14,
  acCD02 = 15,
  acCD03 = 16,
  acCD04 = 17,
  acCD05 = 18,
  acCD06 = 19,
  acCD07 = 20,
  acCD08 = 21,
  acCD09 = 22,
  acCD90 = 23,
  acCD91 = 24,
  acCD92 = 25,
  acCD93 = 26,
  acCD94 = 27,
  acCD95 = 28,
  acCD99 = 29,
  acCDREPORT = 30,
  acCDS = 31,
  acMILESTONES = 32,
  acCLEF = 33,
  acCM = 34,
  acCOMMANDS = 35,
  acCOMMENT = 36,
  acESTCOMPARE = 37,  // also COMPARISON
  acCOMPONENT = 38,
  acCOPY = 39,
  acCOST = 40,
  acCBREAKAGE = 41,
  acCPI = 42,
  acCPLX = 43,
  acCSTPH = 44,
  acCTCOST = 45,  // also CUTCOST
  acDATA = 46,
  acDBDEFAULTS = 47,
  acDBDELETE = 48,
  acDBLOAD = 49,  // also PARAMETER
  acDBSELECT = 50,
  acDBSKIP = 51,
  acDDCOST = 52,
  acDELETE = 53,
  acDISPLAY = 54,
  acDM = 55,
  acDOCU = 56,
  acDRIVERS = 57,
  acDSI = 58,  // also EDSI
  acEHIGH = 59,  // also XHIGH
  acELOW = 60,  // also XLOW
  acEBREAKAGE = 61,
  acEFILTER = 62,
  acEMBEDDED = 63,
  acEQUATIONS = 64,
  acESTCOMMENT = 65,
  acESTCOPY = 66,
  acESTCREATE = 67,
  acESTDELETE = 68,
  acESTID = 69,
  acESTIMATE = 70,
  acESTNAME = 71,
  acESTSELECT = 72,
  acESTSKIP = 73,
  acEXCELIMAGES = 74,
  acEXCELREPORTS = 75,  // also EXPORT
  acEXCELALLREPS = 76,
  acEXCELALLIMGS = 77,
  acEXTRA = 79,  // also X
  acFLEX = 80,
  acGOTO = 81,
  acGCDF = 82,
  acGCOST = 83,
  acGSTAFF = 84,
  acGPDF = 85,
  acGMILESTONES = 86,
  acHELP = 87,
  acHIGH = 88,
  acID = 89,
  acIM = 90,
  acINCREMENT = 91,
  acINCDETAILS = 92,
  acINCSUMMARY = 93,
  acINST = 94,
  acITCOST = 95,
  acLEXP = 96,
  acLOAD = 97,  // also ESTLOAD
  acLOW = 98,
  acLSCV = 99,
  acMAINTSIZE = 100,
  acMIGR = 101,
  acMNCOST = 102,
  acMODE = 103,
  acMODP = 104,
  acMOVE = 105,
  acMNAPM = 106,
  acMNUNDERSTAND = 107,
  acMNUNFAMILIAR = 108,
  acRENAME = 109,
  acNAMES = 110,
  acNDSI = 111,
  acNOMINAL = 112,
  acON = 113,
  acOFF = 114,
  acORGANIC = 115,
  acPACT = 116,
  acPCAP = 117,
  acPDCOST = 118,
  acPEXP = 119,
  acPHASES = 120,
  acPMAT = 121,
  acPREC = 122,
  acPROC = 123,
  acPRINT = 124,
  acP5COST = 125,
  acEXIT = 126,  // also QUIT
  acREAD = 127,
  acRECU = 128,
  acREDRAW = 129,
  acRELY = 130,
  acREPCOST = 131,
  acREPEFFORT = 132,
  acREPORTS = 133,
  acRESL = 134,
  acDETAILS = 135,  // also RESULTS
  acREPRISK = 136,
  acRQCOST = 137,
  acRQMT = 138,
  acRUSE = 139,
  acSAMPLE = 140,
  acSAVE = 141,
  acSCED = 142,
  acSCHEDULE = 143,
  acSECU = 144,
  acSEMIDETACHED = 145,
  acSET = 146,
  acSFILTER = 147,
  acSITE = 148,
  acREPREUSE = 149,
  acSIZESUMMARY = 150,
  acSIZING = 151,
  acSTAFF = 152,
  acSTOR = 153,
  acSUBCOMPONENT = 154,
  acSTRUCTURE = 155,  // also SHOW, SUMMARY
  acSWUNDERSTAND = 156,
  acTEAMDRIVER = 157,
  acTEAM = 158,
  acTIME = 159,
  acTOOL = 160,
  acTRSK = 161,
  acTURN = 162,
  acTXCOST = 163,
  acUNFAMILIAR = 164,
  acUSR1 = 165,
  acUSR2 = 166,
  acUSR3 = 167,
  acUSR4 = 168,
  acUSR5 = 169,
  acUSR6 = 170,
  acUSR7 = 171,
  acUSR8 = 172,
  acVERY = 173,
  acVEXP = 174,
  acVIRT = 175,
  acVHIGH = 176,
  acVLOW = 177,
  acVMVH = 178,
  acVMVT = 179,
  acWRITE = 180,
  acPROFILE = 181,
  acWSBREAKAGE = 182,
  acWSFP = 183,
  acWSPROXY = 184,
  acWSSIZE = 185,
  acWSMILESTONE = 186,
  acWSDELAY = 187,
  acWSSLOCDIST = 188,
  acWZSLOCDIST = 189,
  acWSSTARTPOINT = 190,
  acWSPCAF = 191,
  acWSCA = 192,
  acWSDSIPFP = 193,
  acWSLANGUAGE = 194,
  acWSNAME = 195,
  acWSCOST = 196,
  acWSCSTPH = 197,
  acWSDISTRIB = 198,
  acWSSCHEDULE = 199,
  acWSSZDIST = 200,
  acWZSZDIST = 201,
  acWSAPM = 202,
};

inline constexpr int kKeywordCount = 215;   // slots 1..215; slot 0 stays empty
inline constexpr int kKeywordWidth = 12;
inline constexpr int kHighestActionCode = 202;

struct KeywordSlot {
  std::array<char, kKeywordWidth> keyword{};  // upper case, blank-padded, no length
  uint16_t contexts = 0;                      // bit n set: valid in context n
  uint8_t nextContext = 0;                    // context of the following word; 14 = none
  uint8_t actionCode = 0;
};

extern std::array<KeywordSlot, kKeywordCount + 1> KeywordTable;
// First slot of the keywords beginning with each letter A..Z.
extern std::array<uint8_t, 26> FirstLetterIndex;

// Fills the table once at start-up, before any command runs; also clears Argc.
void BuildKeywordTable();
// Gives TEAM its COSYSMO form (cost driver, code 157) when there is no current
// estimate or its model is a COSYSMO model, else its COCOMO II form (scale
// factor, code 158). Call after the model of the current estimate changes.
void AdjustTeamKeyword();
// The row rewrite itself: TEAM as the COSYSMO cost driver (true) or as the
// COCOMO II scale factor (false). Keyword text and next context stay.
void SetTeamKeywordForm(bool cosysmoForm);

// True when the slot's keyword is valid in the context (contexts above 15 never are).
bool InContext(const KeywordSlot& slot, int context);

}  // namespace commands
