# Installs the network wrapper's development files into a prefix of the test's own, then builds
# and runs a separate program against them through find_package(Tovrim) and through pkg-config,
# each way including the headers as <tovrim/BroxFann.h> and by the flat path <BroxFann.h>. Run with -D BUILD=<build folder> -D SOURCE=<consumer project> -D WORK=<folder>
# -D LIBDIR=<libdir under the prefix> -D CXX=<compiler>.
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  message(STATUS "${out}")
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component Development)
run(${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G Ninja -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK}/build)
run(${WORK}/build/consumer ${WORK}/cmake.net)
run(${WORK}/build/consumer-flat ${WORK}/cmake-flat.net)

set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs tovrim-network
  RESULT_VARIABLE status OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config does not find tovrim-network")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX} -std=c++20 -fPIC ${SOURCE}/main.cpp -o ${WORK}/pkgconfig-consumer ${flags})
run(${WORK}/pkgconfig-consumer ${WORK}/pkgconfig.net)
run(${CXX} -std=c++20 -fPIC -DCONSUMER_FLAT_INCLUDE ${SOURCE}/main.cpp -o ${WORK}/pkgconfig-consumer-flat ${flags})
run(${WORK}/pkgconfig-consumer-flat ${WORK}/pkgconfig-flat.net)
