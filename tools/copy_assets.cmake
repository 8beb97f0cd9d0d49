# cmake -DSRC=<assets/> -DDST=<build asset folder> -P copy_assets.cmake
# Copies the content pack's source tree, leaving out what only the build reads
# (the image manifests) or only people read (the README). Files are copied
# only when their content differs, so unchanged files keep their times.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(rel IN LISTS files)
  if(rel STREQUAL "images.json" OR rel STREQUAL "README.md" OR rel MATCHES "^images\\.d/")
    continue()
  endif()
  get_filename_component(dir ${DST}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${SRC}/${rel} ${DST}/${rel} ONLY_IF_DIFFERENT)
endforeach()
