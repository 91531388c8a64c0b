# Compiles option_table_compile.cpp as written (it must compile) and with each slip defined (it
# must fail, for the reason given). Run as: cmake -DCOMPILER=... -DROOT=... -P this file.
set(probe "${CMAKE_CURRENT_LIST_DIR}/option_table_compile.cpp")
set(compile "${COMPILER}" -std=c++20 -fsyntax-only -Wall -Wextra -Werror "-I${ROOT}" "${probe}")

execute_process(COMMAND ${compile} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the probe does not compile as written:\n${errors}")
endif()

foreach(slip "ORDER;order of their enumerators" "MISSING;an option for each enumerator"
             "FOREIGN;cannot convert")
    list(GET slip 0 name)
    list(GET slip 1 reason)
    execute_process(COMMAND ${compile} -DSLIP_${name} RESULT_VARIABLE result
                    ERROR_VARIABLE errors)
    if(result EQUAL 0)
        message(FATAL_ERROR "SLIP_${name} compiles")
    endif()
    string(FIND "${errors}" "${reason}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "SLIP_${name} fails, but not with '${reason}':\n${errors}")
    endif()
    message(STATUS "SLIP_${name} refused: ${reason}")
endforeach()
