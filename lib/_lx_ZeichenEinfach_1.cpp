#include "lib/_lx_ZeichenEinfach_1.h"

namespace ordalis {}
