// Compiled by the test entries export_read_memory/N (CMakeLists.txt), one
// variant each: what the workbook reader holds is made in the memory of the
// read it belongs to, or not at all. Each variant that forgets the memory
// must not compile; variant 0, which gives it, must.
#include "export/workbook/reader/SheetCells.h"
#include "export/workbook/xml/XmlParts.h"

namespace {

[[maybe_unused]] void Made(exports::ReadMemory& memory) {
#if FORGOTTEN == 1
  exports::ReadText text;
  exports::ReadList<int> list(memory);
#elif FORGOTTEN == 2
  exports::ReadText text(memory);
  exports::ReadList<int> list;
#elif FORGOTTEN == 3
  exports::ReadText text(memory);
  exports::ReadList<int> list(memory);
  exports::Relationships relationships;
#elif FORGOTTEN == 4
  exports::ReadText text(memory);
  exports::ReadList<int> list(memory);
  exports::GatheredText gathered;
#else
  exports::ReadText text(memory);
  exports::ReadList<int> list(memory);
  exports::Relationships relationships(memory);
  exports::GatheredText gathered(memory);
#endif
  text = "held";
  list.push_back(1);
}

}  // namespace
