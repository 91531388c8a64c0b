# Warning flags shared by every target of the project.
set(QUILLSET_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(MINGW)
    # mingw-w64's GCC 12 reports std::string concatenations in its own headers as overlapping
    # copies, uninitialised reads and null dereferences (false positives of its libstdc++ build).
    list(APPEND QUILLSET_WARNING_FLAGS -Wno-restrict -Wno-maybe-uninitialized
         -Wno-null-dereference)
endif()
if(QUILLSET_WERROR)
    list(APPEND QUILLSET_WARNING_FLAGS -Werror)
endif()

# quillset_library(NAME <target> [QT] DEPS <targets...>)
# Builds every .cpp of the calling folder into a static library whose headers are included
# as "<folder>/<file>.h" from the repository root.
function(quillset_library)
    cmake_parse_arguments(ARG "QT" "NAME" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    if(NOT sources)
        # Headers only, so far.
        add_library(${ARG_NAME} INTERFACE)
        target_include_directories(${ARG_NAME} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${ARG_NAME} STATIC ${sources} ${headers})
    target_include_directories(${ARG_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_compile_options(${ARG_NAME} PRIVATE ${QUILLSET_WARNING_FLAGS})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
endfunction()
