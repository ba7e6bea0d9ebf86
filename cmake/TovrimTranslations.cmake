# The terminal tool speaks one language per run (Qt's translation tools, qt6-l10n-tools):
#   translations/tovrim_en.ts      the Japanese messages of network/, values/ and demo/ in English
#   translations/tovrim-cli_ja.ts  tovrim-cli's English help, messages, labels and pictures' texts
#                                  (charts/, workbench/, cli/) and the workbench window's (studio/,
#                                  its forms too) in Japanese
# The window installs neither and stays Japanese. `cmake --build build --target translations-update`
# brings both .ts files up to date with the sources (new texts come in unfinished, for a
# translator); a test fails while any text has no translation.
# lupdate and lrelease are called directly rather than through Qt's own CMake package for them
# (Qt6LinguistTools, qt6_add_translations): on Debian 12 that package is not in qt6-l10n-tools,
# which holds the two tools, but in qt6-tools-dev, which would also install Qt Designer, Assistant,
# the Linguist window and libclang (16 packages more on a machine set up by scripts/deps.sh), none
# of which the build uses.
find_program(TOVRIM_LUPDATE NAMES lupdate-qt6 lupdate HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" /usr/lib/qt6/bin
  NO_DEFAULT_PATH REQUIRED)
find_program(TOVRIM_LRELEASE NAMES lrelease-qt6 lrelease HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" /usr/lib/qt6/bin
  NO_DEFAULT_PATH REQUIRED)
set(TOVRIM_LUPDATE_OPTIONS -tr-function-alias translate+=Tr,translate+=TrS -locations none -no-obsolete -silent)
set(TOVRIM_TRANSLATIONS_DIR ${PROJECT_SOURCE_DIR}/translations)

# Each .ts file with the folders whose texts it translates (with their subfolders), as a list file
# that lupdate reads.
set(TOVRIM_TRANSLATIONS tovrim_en tovrim-cli_ja)
set(tovrim_en_FOLDERS network values demo)
set(tovrim_en_LANGUAGES -source-language ja -target-language en)
set(tovrim-cli_ja_FOLDERS charts workbench cli studio)
set(tovrim-cli_ja_LANGUAGES -source-language en -target-language ja)
set(tovrim_update_commands)
foreach(name IN LISTS TOVRIM_TRANSLATIONS)
  set(globs)
  foreach(folder IN LISTS ${name}_FOLDERS)
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.ui)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  list(JOIN sources "\n" lines)
  file(WRITE ${PROJECT_BINARY_DIR}/translations/${name}.lst "${lines}\n")
  list(APPEND tovrim_update_commands COMMAND ${TOVRIM_LUPDATE} ${TOVRIM_LUPDATE_OPTIONS} ${${name}_LANGUAGES}
    @${PROJECT_BINARY_DIR}/translations/${name}.lst -ts ${TOVRIM_TRANSLATIONS_DIR}/${name}.ts)
endforeach()
add_custom_target(translations-update ${tovrim_update_commands} VERBATIM)

# Compiles a .ts file into a .qm file in the caller's binary folder; gives its path in out_var.
function(tovrim_release_translation name out_var)
  set(qm ${CMAKE_CURRENT_BINARY_DIR}/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${TOVRIM_LRELEASE} -silent ${TOVRIM_TRANSLATIONS_DIR}/${name}.ts -qm ${qm}
    DEPENDS ${TOVRIM_TRANSLATIONS_DIR}/${name}.ts VERBATIM)
  set(${out_var} ${qm} PARENT_SCOPE)
endfunction()
