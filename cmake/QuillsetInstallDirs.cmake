# Where an install puts the kit's files (relative to the prefix, GNUInstallDirs style), and the
# same places seen from the programs' folder. The editor looks for its look library and its help
# through these relative paths, so an install under any prefix works without a path of the build
# machine in the program.
include(GNUInstallDirs)

set(QUILLSET_INSTALL_PKGLIBDIR "lib/quillset" CACHE STRING
    "Folder of the editor's 3-D look library, relative to the prefix")
set(QUILLSET_INSTALL_HELPDIR "${CMAKE_INSTALL_DATADIR}/quillset/help" CACHE STRING
    "Folder of the editor's help document, relative to the prefix")
set(QUILLSET_INSTALL_EXAMPLESDIR "${CMAKE_INSTALL_DATADIR}/quillset/examples" CACHE STRING
    "Folder of the example script and disks, relative to the prefix")

foreach(dir PKGLIBDIR HELPDIR EXAMPLESDIR)
    if(IS_ABSOLUTE "${QUILLSET_INSTALL_${dir}}")
        message(FATAL_ERROR "QUILLSET_INSTALL_${dir} must be relative to the prefix")
    endif()
endforeach()
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    message(FATAL_ERROR "CMAKE_INSTALL_BINDIR must be relative to the prefix")
endif()

# From the programs' folder to the library and help folders; any prefix gives the same answer.
file(RELATIVE_PATH QUILLSET_BINDIR_TO_PKGLIBDIR "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${QUILLSET_INSTALL_PKGLIBDIR}")
file(RELATIVE_PATH QUILLSET_BINDIR_TO_HELPDIR "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${QUILLSET_INSTALL_HELPDIR}")
