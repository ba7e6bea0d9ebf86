# Debian packages with CPack (cpack -G DEB in the build folder): "tovrim" holds the programs,
# their man pages, shell completion, desktop entry, metainfo and icons; "libtovrim-dev" the
# network wrapper's development files. Dependencies are computed from the binaries.
set(CPACK_PACKAGE_NAME tovrim)
set(CPACK_PACKAGE_VENDOR "${TOVRIM_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "The Tovrim developers <tovrim@tovrim.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "watch a small neural network learn to add")
set(CPACK_PACKAGE_DESCRIPTION "Tovrim trains a 2-5-2-1 network of the FANN library on the 121 sums of
0..10 + 0..10, shows its error and draws it; the network then adds two numbers.
tovrim-cli does the same on a terminal and trains, runs, tests and draws any
network of the library.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME tovrim)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION science)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtovrim-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# Static libraries: what a program built with them needs is the libraries' own development files.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libfann-dev, qt6-base-dev")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "TBroxFann, the network wrapper of Tovrim, for other programs
Headers, static libraries, a CMake package (find_package(Tovrim)) and a
pkg-config file (tovrim-network).")

# Each package's copyright file and changelog, where Debian looks for them.
set(tovrim_doc_dir ${CMAKE_CURRENT_BINARY_DIR}/package-doc)
file(MAKE_DIRECTORY ${tovrim_doc_dir})
file(WRITE ${tovrim_doc_dir}/changelog
  "tovrim (${PROJECT_VERSION}) stable; urgency=low\n\n  * Release ${PROJECT_VERSION}.\n\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${TOVRIM_RELEASE_DATE_RFC2822}\n")
add_custom_command(OUTPUT ${tovrim_doc_dir}/changelog.gz
  COMMAND gzip -9nf -k ${tovrim_doc_dir}/changelog
  DEPENDS ${tovrim_doc_dir}/changelog)
add_custom_target(package-doc ALL DEPENDS ${tovrim_doc_dir}/changelog.gz)
foreach(component Runtime Development)
  string(TOLOWER ${component} lower)
  set(package tovrim)
  if(component STREQUAL Development)
    set(package libtovrim-dev)
  endif()
  install(FILES ${tovrim_doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
    COMPONENT ${component})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
    RENAME copyright COMPONENT ${component})
endforeach()
include(CPack)
