# Copies SRC to DST unless DST exists: the sample list next to the program may
# hold the user's own records by now, and a rebuild must not replace them.
if(NOT EXISTS "${DST}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
