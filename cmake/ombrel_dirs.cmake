# Adds each listed folder that has a CMakeLists.txt, so a new layer or tool is picked up
# without touching the file that lists the others.
function(ombrel_add_optional_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
