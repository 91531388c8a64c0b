# Assembles the two sample distribution disks of example.txt in OUT/disk1 and OUT/disk2, and the
# product they hold as one tree in OUT/product:
# the plain files from the source tree, stand-ins of the sizes the script records for the
# program files, the program packed with `quill arcv pack` and split over both disks, and the
# script itself as disk 1's install.inf.
#
#   cmake -DQUILL=<quill> -DSOURCE=<examples source dir> -DOUT=<examples build dir> -P assemble_disks.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var QUILL SOURCE OUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "assemble_disks: ${var} is not set")
    endif()
endforeach()

set(disk1 "${OUT}/disk1")
set(disk2 "${OUT}/disk2")
set(work "${OUT}/work")
file(REMOVE_RECURSE "${disk1}" "${disk2}" "${work}")
file(MAKE_DIRECTORY "${work}/whole" "${work}/split")
file(COPY "${SOURCE}/disk1/" DESTINATION "${disk1}")
file(COPY "${SOURCE}/disk2/" DESTINATION "${disk2}")

# A text file of exactly `size` bytes that says what it is, line after numbered line.
function(write_standin path size)
    get_filename_component(name "${path}" NAME)
    set(text "")
    set(line 0)
    string(LENGTH "${text}" length)
    while(length LESS size)
        math(EXPR line "${line} + 1")
        string(APPEND text
               "${line}: ${name} is a stand-in of the Inkwell Notes sample product, not a program.\r\n")
        string(LENGTH "${text}" length)
    endwhile()
    string(SUBSTRING "${text}" 0 ${size} text)
    get_filename_component(dir "${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(WRITE "${path}" "${text}")
endfunction()

write_standin("${disk1}/system/inkctl.dll" 6144)
write_standin("${disk2}/inkwell.hlp" 12288)
write_standin("${disk2}/fonts/inkhand.ttf" 8192)
write_standin("${work}/inkwell.exe" 18432)

function(run_quill)
    execute_process(COMMAND "${QUILL}" ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "assemble_disks: quill ${ARGN} failed (${result})")
    endif()
endfunction()

# The program is compressed and split in two: pack it whole once to learn its size, then again
# in volumes of a little over half of that.
run_quill(arcv pack --compress "${work}/inkwell.exe" "${work}/whole/inkwell.ex_")
file(SIZE "${work}/whole/inkwell.ex_" whole)
math(EXPR volume "${whole} / 2 + 64")
run_quill(arcv pack --compress --volume-size ${volume} "${work}/inkwell.exe" "${work}/split/inkwell.ex_")
if(NOT EXISTS "${work}/split/inkwell.ex_.2" OR EXISTS "${work}/split/inkwell.ex_.3")
    message(FATAL_ERROR "assemble_disks: inkwell.ex_ did not split into exactly two volumes")
endif()
file(COPY_FILE "${work}/split/inkwell.ex_" "${disk1}/inkwell.ex_")
file(COPY_FILE "${work}/split/inkwell.ex_.2" "${disk2}/inkwell.ex_")

# The same product as one tree, as a publisher keeps it before laying it out over disks
# (`quill layout`, see the user guide).
set(product "${OUT}/product")
file(REMOVE_RECURSE "${product}")
file(COPY "${SOURCE}/disk1/" DESTINATION "${product}")
file(COPY "${SOURCE}/disk2/" DESTINATION "${product}")
file(COPY "${disk1}/system" "${disk2}/fonts" DESTINATION "${product}")
file(COPY_FILE "${disk2}/inkwell.hlp" "${product}/inkwell.hlp")
file(COPY_FILE "${work}/inkwell.exe" "${product}/inkwell.exe")

# The installer reads its script from disk 1, compressed.
run_quill(import "${SOURCE}/example.txt" "${disk1}/install.inf")

file(REMOVE_RECURSE "${work}")
