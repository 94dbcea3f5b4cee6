# One folder of src/ is one library, and its headers are seen by those that
# link it and by nobody else.
#
# Headers are included by their folder ("screen/console.hpp"), so giving every
# library src/ as its include folder would let any file include any other.
# Instead each library publishes a folder of its own in the build tree that
# holds one link, named like its source folder, to that folder; the compiler
# finds "screen/console.hpp" only for a target that links vorka_screen. The
# include test (tests/layers/layers_test.py) reads the same rule from
# src/layers.txt and catches what the compiler cannot: a path climbing out
# with "../".
set(VORKA_SRC ${CMAKE_SOURCE_DIR}/src)
set(VORKA_PUBLISHED ${CMAKE_BINARY_DIR}/published)

# vorka_publish(<target> <path below src/>): <target>'s include folder shows
# src/<path> as <path>, and nothing else. <path> may name one file.
function(vorka_publish target path)
  set(stage ${VORKA_PUBLISHED}/${target})
  get_filename_component(parent ${stage}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${stage}/${path})
    file(CREATE_LINK ${VORKA_SRC}/${path} ${stage}/${path} SYMBOLIC)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${stage})
  else()
    target_include_directories(${target} PUBLIC ${stage})
  endif()
endfunction()

# vorka_library(<target> [SOURCES <file>...]): the library of the folder this
# CMakeLists.txt is in, from its .cpp files unless SOURCES names them.
function(vorka_library target)
  cmake_parse_arguments(arg "" "" "SOURCES" ${ARGN})
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${arg_SOURCES})
  file(RELATIVE_PATH folder ${VORKA_SRC} ${CMAKE_CURRENT_SOURCE_DIR})
  vorka_publish(${target} ${folder})
endfunction()
