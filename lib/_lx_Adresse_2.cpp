#include "lib/_lx_Adresse_2.h"

namespace ordalis {}
