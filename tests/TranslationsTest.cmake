# Every translatable text of the sources has a translation in its .ts file, and the file holds no
# text that the sources no longer have. lupdate updates a copy, so the sources stay as they are.
#   -D LUPDATE=<program> -D OPTIONS=<lupdate options, separated by |> -D LIST=<list file of sources>
#   -D TS=<.ts file> -D WORK=<folder of the test's own>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${TS} NAME)
set(copy ${WORK}/${name})
file(COPY_FILE ${TS} ${copy})
string(REPLACE "|" ";" options "${OPTIONS}")
execute_process(COMMAND ${LUPDATE} ${options} @${LIST} -ts ${copy} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed on ${name}: ${errors}")
endif()

file(READ ${copy} updated)
# Each message whose translation is missing, unfinished or empty, by its source text.
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*<translation type=\"unfinished\"" unfinished "${updated}")
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*<translation></translation>" empty "${updated}")
set(missing)
foreach(entry IN LISTS unfinished empty)
  string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" text "${entry}")
  list(APPEND missing "  ${text}")
endforeach()
if(missing)
  list(LENGTH missing count)
  list(JOIN missing "\n" lines)
  message(FATAL_ERROR "${name}: ${count} text(s) without a translation:\n${lines}\n"
                      "Run the translations-update target and translate them.")
endif()
file(READ ${TS} original)
if(NOT original STREQUAL updated)
  message(FATAL_ERROR "${name} is not up to date with the sources (texts changed or gone): "
                      "run the translations-update target. Compare ${TS} with ${copy}.")
endif()
