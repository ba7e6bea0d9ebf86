# Writes tovrim-cli's man pages in one language into a folder of their own, each also compressed
# as man reads them and as Debian wants them (-n: no name or date inside).
#   cmake -D CLI=tovrim-cli -D LANGUAGE=en -D FOLDER=... -P ManPages.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
# LANGUAGE chooses, as it does for a user: a C locale in LC_ALL or LC_MESSAGES would overrule it.
set(ENV{LANGUAGE} ${LANGUAGE})
set(ENV{LANG} C.UTF-8)
unset(ENV{LC_ALL})
unset(ENV{LC_MESSAGES})
execute_process(COMMAND ${CLI} man-page ${FOLDER} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "tovrim-cli man-page ${FOLDER} failed: ${failed}")
endif()
file(GLOB pages ${FOLDER}/*.1)
execute_process(COMMAND gzip -9nf -k ${pages} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed: ${failed}")
endif()
