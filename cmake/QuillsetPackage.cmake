# The Debian package, made by CPack from the installed tree:
#     cmake --build --preset release && cpack --preset release
# gives build/release/package/quillset_<version>_amd64.deb.
set(QUILLSET_PACKAGE_MAINTAINER "Quillset maintainers <maintainers@users.noreply.c-seed-30302302.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME quillset)
set(CPACK_PACKAGE_VENDOR "Quillset maintainers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${QUILLSET_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "authoring kit for the Tarnwell installer")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
# Only what the kit installs; the test programs and benchmarks are not part of it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME quillset)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLSET_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillset describes how a product is installed from a set of distribution
disks by the Tarnwell installer, and stores that description as an
installation script, compressed in the INF2 container or as plain text.
.
The package holds the script editor (quillset), the launcher for the first
distribution disk (hatchway), the network launcher that keeps its command in
its own program file (relaypad), and quill, the command-line companion that
converts and checks scripts, scans disks, packs and extracts ARCV archives,
lays a product's files out over distribution disks (quill layout, with
floppy images through mtools) and checks a finished disk set (quill
verify). An example script and its two distribution disks are included.")
# quill layout --images makes floppy images with mtools.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS mtools)
# Dependencies from the programs' shared libraries (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Control files with the permissions dpkg expects, directories 0755.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
