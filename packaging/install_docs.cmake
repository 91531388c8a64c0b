# Runs at install time (from packaging/CMakeLists.txt): fills the installed folders into the
# manual pages, compresses them and the changelog as Debian wants (gzip -9n: no name, no time,
# so the same sources give the same bytes), and installs them with the copyright file.
foreach(dir BIN PKGLIB HELP EXAMPLES)
    set(QUILLSET_${dir}_FULLDIR "${CMAKE_INSTALL_PREFIX}/${QUILLSET_INSTALL_${dir}DIR}")
endforeach()

find_program(QUILLSET_GZIP gzip REQUIRED)
file(MAKE_DIRECTORY "${QUILLSET_PACKAGING_WORK}")

function(quillset_gzip source target)
    configure_file("${source}" "${target}" @ONLY)
    file(REMOVE "${target}.gz")
    execute_process(COMMAND "${QUILLSET_GZIP}" -9n "${target}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip ${target} failed (${result})")
    endif()
endfunction()

set(pages "")
foreach(page IN LISTS QUILLSET_MANUAL_PAGES)
    quillset_gzip("${QUILLSET_PACKAGING_SOURCE}/man/${page}.1" "${QUILLSET_PACKAGING_WORK}/${page}.1")
    list(APPEND pages "${QUILLSET_PACKAGING_WORK}/${page}.1.gz")
endforeach()
file(INSTALL ${pages} DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUILLSET_INSTALL_MANDIR}/man1"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

quillset_gzip("${QUILLSET_PACKAGING_SOURCE}/debian/changelog" "${QUILLSET_PACKAGING_WORK}/changelog")
file(INSTALL "${QUILLSET_PACKAGING_WORK}/changelog.gz" "${QUILLSET_PACKAGING_SOURCE}/debian/copyright"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUILLSET_INSTALL_DOCDIR}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
