# Compiles the Windows resource script as the MinGW tools would, reads the result back, and
# checks what Windows shows from it: the version record's strings and target system, and the
# manifest's compatibility with Windows 10 and 11.
#   cmake -D WINDRES=… -D SCRIPT=Tovrim.rc -D RES=out.res -P WindowsResourceTest.cmake

execute_process(COMMAND ${WINDRES} --preprocessor=cpp -O res -i ${SCRIPT} -o ${RES}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WINDRES} -J res -O rc -i ${RES}
  OUTPUT_VARIABLE compiled COMMAND_ERROR_IS_FATAL ANY)

set(missing)
foreach(key CompanyName FileDescription FileVersion InternalName OriginalFilename LegalCopyright
            ProductName ProductVersion)
  if(NOT compiled MATCHES "VALUE \"${key}\", \"[^\"]+\"")
    list(APPEND missing "the version string ${key}")
  endif()
endforeach()
# VOS_NT_WINDOWS32
if(NOT compiled MATCHES "FILEOS 0x40004\n")
  list(APPEND missing "FILEOS VOS_NT_WINDOWS32")
endif()
if(NOT compiled MATCHES "/\\* RT_MANIFEST \\*/.*supportedOS Id=\"\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"\"")
  list(APPEND missing "a manifest that names Windows 10 and 11 as supported")
endif()
if(missing)
  list(JOIN missing "; " missing)
  message(FATAL_ERROR "The compiled resources lack: ${missing}")
endif()
