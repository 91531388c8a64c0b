# quillset_launcher_program(<target> SOURCES <files...> LIBRARIES <targets...>)
# A launcher travels on a distribution disk, so on Windows it is a GUI-subsystem program (no
# console window) built small: its own copy of the libraries it uses, optimised for size,
# without exception tables (nothing in them throws or catches) and without locks around static
# data (the launchers run one thread), so that the linker can drop every function the program
# never calls. Elsewhere it links the libraries as they are.
function(quillset_launcher_program target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT WIN32)
        add_executable(${target} ${ARG_SOURCES})
        target_compile_options(${target} PRIVATE ${QUILLSET_WARNING_FLAGS})
        target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
        return()
    endif()
    set(sources)
    foreach(library IN LISTS ARG_LIBRARIES)
        get_target_property(library_sources ${library} SOURCES)
        get_target_property(library_dir ${library} SOURCE_DIR)
        foreach(source IN LISTS library_sources)
            if(source MATCHES "\\.cpp$")
                if(NOT IS_ABSOLUTE "${source}")
                    set(source "${library_dir}/${source}")
                endif()
                list(APPEND sources "${source}")
            endif()
        endforeach()
    endforeach()
    # An archive, so that only the files the program reaches are linked.
    add_library(${target}_small STATIC ${sources})
    add_executable(${target} WIN32 ${ARG_SOURCES}
                   "${PROJECT_SOURCE_DIR}/platform/win32/launcher_runtime/abort_on_failure.cpp")
    foreach(part IN ITEMS ${target}_small ${target})
        target_include_directories(${part} PRIVATE "${PROJECT_SOURCE_DIR}")
        target_compile_options(${part} PRIVATE ${QUILLSET_WARNING_FLAGS} -Os -fno-exceptions
                               -fno-asynchronous-unwind-tables -fno-unwind-tables
                               -fno-threadsafe-statics)
    endforeach()
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
    target_link_libraries(${target} PRIVATE ${target}_small mpr user32 shell32 bcrypt)
endfunction()
