#include "lib/_lx_ZeichenKomplex_1.h"

namespace ordalis {}
