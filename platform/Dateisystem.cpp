#include "platform/Dateisystem.h"

namespace ordalis {}
