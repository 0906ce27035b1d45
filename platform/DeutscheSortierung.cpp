#include "platform/DeutscheSortierung.h"

namespace ordalis {}
