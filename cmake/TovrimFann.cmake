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
