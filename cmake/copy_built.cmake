# cmake -DFILES=a;b -DDIR=dir -DMESSAGE=text -P copy_built.cmake: copies files that another
# configuration builds into DIR, each only when it differs (so what depends on the copy is rebuilt
# only when it changed), or stops with MESSAGE when one is not there yet.
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${MESSAGE} (no ${file})")
  endif()
  get_filename_component(name "${file}" NAME)
  file(COPY_FILE "${file}" "${DIR}/${name}" ONLY_IF_DIFFERENT)
endforeach()
