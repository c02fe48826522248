# Copies the copyright notice of the package that ships the word list.
execute_process(COMMAND dpkg -S ${WORD_LIST} OUTPUT_VARIABLE owner ERROR_QUIET
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE ":.*" "" package "${owner}")
set(notice /usr/share/doc/${package}/copyright)
if(package AND EXISTS ${notice})
  configure_file(${notice} ${OUT} COPYONLY)
else()
  file(WRITE ${OUT} "Packed from ${WORD_LIST}; see that file's package for its licence.\n")
endif()
