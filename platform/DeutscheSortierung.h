// DeutscheSortierung: the ICU collator behind the German comparison of names.
#pragma once

namespace ordalis::plattform {}
