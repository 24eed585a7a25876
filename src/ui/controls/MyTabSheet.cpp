// The wizard page has no code of its own; this unit gives it its
// meta-object.
#include "ui/controls/MyTabSheet.h"
