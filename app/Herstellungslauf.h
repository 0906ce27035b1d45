// Herstellungslauf: the work of the creation run below the window. The run is planned and carried
// out by the library (lib/Herstellungsplan.h), which the command line shares.
#pragma once

#include "lib/Herstellungsplan.h"
