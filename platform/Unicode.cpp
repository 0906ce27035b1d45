#include "platform/Unicode.h"

namespace ordalis {}
