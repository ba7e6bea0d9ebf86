# The network library, float build, as the imported target Fann::floatfann: for the build, and
# for the programs that find an installed Tovrim.
if(NOT TARGET Fann::floatfann)
  find_path(FANN_INCLUDE_DIR floatfann.h REQUIRED)
  find_library(FLOATFANN_LIBRARY NAMES floatfann REQUIRED)
  add_library(Fann::floatfann UNKNOWN IMPORTED)
  set_target_properties(Fann::floatfann PROPERTIES
    IMPORTED_LOCATION "${FLOATFANN_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${FANN_INCLUDE_DIR}")
endif()
# Its fixed-point build (libfixedfann, in the same Debian package), as Fann::fixedfann, where it is
# found: only tovrim-fixed links it, a program of its own, since its symbols are the float
# build's. Programs that use the installed wrapper need it not.
if(NOT TARGET Fann::fixedfann)
  find_library(FIXEDFANN_LIBRARY NAMES fixedfann)
  if(FIXEDFANN_LIBRARY)
    add_library(Fann::fixedfann UNKNOWN IMPORTED)
    set_target_properties(Fann::fixedfann PROPERTIES
      IMPORTED_LOCATION "${FIXEDFANN_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${FANN_INCLUDE_DIR}")
  endif()
endif()
