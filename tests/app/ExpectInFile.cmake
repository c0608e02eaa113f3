# cmake -DFILE=path -DREGEX=re -P ExpectInFile.cmake: fails unless FILE's text matches REGEX.
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE}: no such file")
endif()
file(READ "${FILE}" text)
if(NOT text MATCHES "${REGEX}")
  message(FATAL_ERROR "${FILE}: does not match '${REGEX}':\n${text}")
endif()
