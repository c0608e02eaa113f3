# cmake -DFROM=dir -DTO=dir -P FreshCopy.cmake: TO becomes an exact copy of FROM.
file(REMOVE_RECURSE "${TO}")
file(COPY "${FROM}/" DESTINATION "${TO}")
