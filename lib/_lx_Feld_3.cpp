#include "lib/_lx_Feld_3.h"

namespace ordalis {}
