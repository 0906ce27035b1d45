# FindLibCsv: libcsv, the C library that reads CSV (RFC 4180), from Debian's libcsv-dev.
# Defines LibCsv_FOUND, LibCsv_VERSION and the imported target LibCsv::csv.
find_path(LibCsv_INCLUDE_DIR NAMES csv.h)
find_library(LibCsv_LIBRARY NAMES csv)

if(LibCsv_INCLUDE_DIR AND EXISTS "${LibCsv_INCLUDE_DIR}/csv.h")
  file(STRINGS "${LibCsv_INCLUDE_DIR}/csv.h" teile REGEX "^#define CSV_(MAJOR|MINOR|RELEASE) [0-9]+")
  foreach(teil MAJOR MINOR RELEASE)
    string(REGEX REPLACE ".*#define CSV_${teil} ([0-9]+).*" "\\1" LibCsv_${teil} "${teile}")
  endforeach()
  set(LibCsv_VERSION "${LibCsv_MAJOR}.${LibCsv_MINOR}.${LibCsv_RELEASE}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibCsv REQUIRED_VARS LibCsv_LIBRARY LibCsv_INCLUDE_DIR VERSION_VAR LibCsv_VERSION)

if(LibCsv_FOUND AND NOT TARGET LibCsv::csv)
  add_library(LibCsv::csv UNKNOWN IMPORTED)
  set_target_properties(LibCsv::csv PROPERTIES IMPORTED_LOCATION "${LibCsv_LIBRARY}"
                                               INTERFACE_INCLUDE_DIRECTORIES "${LibCsv_INCLUDE_DIR}")
endif()
mark_as_advanced(LibCsv_INCLUDE_DIR LibCsv_LIBRARY)
