# Shared settings of every Zentrova target: include root, warnings.
add_library(zentrova_settings INTERFACE)
target_include_directories(zentrova_settings INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(zentrova_settings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
    $<$<BOOL:${ZENTROVA_WERROR}>:-Werror>)

# zentrova_object_library(name dir...): an object library of every .cpp in the
# given folders (relative to the current source dir), so that adding a source
# file needs no edit of the build files.
function(zentrova_object_library name)
    set(sources)
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    zentrova_add_object_library(${name} "${sources}")
endfunction()

# An object library of the given sources; a folder without sources yet gets
# an empty translation unit so that the layer exists from the start.
function(zentrova_add_object_library name sources)
    if(NOT sources)
        set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(WRITE ${placeholder} "// ${name} has no sources yet.\n")
        set(sources ${placeholder})
    endif()
    add_library(${name} OBJECT ${sources})
    target_link_libraries(${name} PUBLIC zentrova_settings)
endfunction()
