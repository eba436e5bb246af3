# cmake -DSOURCE=... -DTARGET=... -P copy-if-missing.cmake
# Puts a default file in place only when the office has none: an edited one is never replaced.
if(NOT EXISTS "${TARGET}")
  configure_file("${SOURCE}" "${TARGET}" COPYONLY)
endif()
