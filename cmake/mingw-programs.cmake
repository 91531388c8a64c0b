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

# quillset_windows_resources(<target> DESCRIPTION <text> [ICON])
# On Windows: the program's manifest (UTF-8 code page, long paths, the user's own rights, the
# Windows versions it knows), version information as the package gives it, and with ICON the
# kit's icon, which a launcher shows wherever it is copied (SETUP.EXE on a disk).
function(quillset_windows_resources target)
    if(NOT WIN32)
        return()
    endif()
    cmake_parse_arguments(ARG "ICON" "DESCRIPTION" "" ${ARGN})
    set(QS_PROGRAM "${target}")
    set(QS_DESCRIPTION "${ARG_DESCRIPTION}")
    # The package's vendor (CPACK_PACKAGE_VENDOR, set once every program is defined).
    set(QS_COMPANY "Quillset maintainers")
    set(QS_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
    set(QS_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    set(QS_ICON_LINE "")
    if(ARG_ICON)
        set(QS_ICON_LINE "1 ICON \"${PROJECT_SOURCE_DIR}/packaging/icons/quillset.ico\"")
    endif()
    set(QS_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in" "${QS_MANIFEST}" @ONLY)
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in" "${rc}" @ONLY)
    set(object "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.obj")
    add_custom_command(OUTPUT "${object}"
        COMMAND "${CMAKE_RC_COMPILER}" --input-format=rc --output-format=coff -i "${rc}" -o "${object}"
        DEPENDS "${rc}" "${QS_MANIFEST}" "${PROJECT_SOURCE_DIR}/packaging/icons/quillset.ico"
        COMMENT "Resources of ${target}.exe"
        VERBATIM)
    set_source_files_properties("${object}" PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    target_sources(${target} PRIVATE "${object}")
endfunction()
