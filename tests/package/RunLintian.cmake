# Runs lintian on the newest package in PACKAGE_DIR; an error or warning that
# the package does not override fails, and so does a binary built without the
# hardening flags or left with sections a stripped binary drops, which lintian
# reports only as information. Skipped where lintian is missing.
# cmake -DPACKAGE_DIR=<folder> [-DHARDENED=ON] -P RunLintian.cmake (the hardening
# check holds only for a build made with the flags)
find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message(STATUS "lintian is not installed")
  return()
endif()
file(GLOB debs "${PACKAGE_DIR}/keyhoards_*.deb")
if(NOT debs)
  message(FATAL_ERROR "no package in ${PACKAGE_DIR}")
endif()
list(SORT debs)
list(GET debs -1 deb)
execute_process(COMMAND ${LINTIAN} --no-cfg -I --pedantic ${deb}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian ${deb} (exit ${result}):\n${out}${err}")
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" findings "${out}${err}")
if(findings)
  message(FATAL_ERROR "lintian finds errors or warnings:${findings}")
endif()
string(REGEX MATCHALL "(^|\n)[A-Z]: [^\n]*(binary-has-unneeded-section|unstripped-binary-or-object)[^\n]*"
  unstripped "${out}${err}")
if(unstripped)
  message(FATAL_ERROR "lintian finds binaries not stripped:${unstripped}")
endif()
string(REGEX MATCHALL "(^|\n)[A-Z]: [^\n]*hardening-no-[a-z-]+[^\n]*" unhardened "${out}${err}")
if(unhardened AND HARDENED)
  message(FATAL_ERROR "lintian finds binaries built without hardening:${unhardened}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lintian ended with ${result}")
endif()
