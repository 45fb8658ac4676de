# Formats one man page with groff's and man's warnings on; any warning fails.
# cmake -DPAGE=<page.1> -P CheckManPage.cmake
if(NOT EXISTS "${PAGE}")
  message(FATAL_ERROR "no man page ${PAGE}")
endif()
find_program(GROFF groff REQUIRED)
execute_process(COMMAND ${GROFF} -man -ww -z -K utf8 ${PAGE}
  RESULT_VARIABLE result ERROR_VARIABLE warnings OUTPUT_QUIET)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE} (exit ${result}):\n${warnings}")
endif()
# The check lintian runs: man's own warnings, at a fixed width.
find_program(MAN man)
if(MAN)
  set(ENV{MANWIDTH} 80)
  set(ENV{LC_ALL} C.UTF-8)
  execute_process(COMMAND ${MAN} --warnings -E UTF-8 -l -Tutf8 -Z ${PAGE}
    RESULT_VARIABLE result ERROR_VARIABLE warnings OUTPUT_QUIET)
  if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man --warnings on ${PAGE} (exit ${result}):\n${warnings}")
  endif()
endif()
message(STATUS "${PAGE}: no warnings")
