# How the pack's programs and the uninstaller are made: by the pack (win32, what ships), and
# the uninstaller also by the win64 configuration (a 64-bit uninstall.exe that wine64 can run).

# Small static GUI programs whose bytes depend only on the sources: no PE timestamp,
# no symbols, no build paths; hardened as the installer is (TEVORLYN_HARDEN_LINK), and signed
# as it is when the build is given a certificate (TEVORLYN_SIGN_ARGS). Like the installer they
# start at `entry` without the C runtime and bring their own stack guard and its seed
# (TEVORLYN_NO_CRT_COMMON): nothing runs before the entry, and no crypto import is bound. The
# caller names the libraries, kernel32 and libgcc last.
function(tevorlyn_pack_program target output_name entry)
  add_executable(${target} WIN32 ${ARGN} ${TEVORLYN_NO_CRT_COMMON})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output_name}
    # $<1:...> keeps multi-config generators from adding a per-configuration folder.
    RUNTIME_OUTPUT_DIRECTORY "$<1:${CMAKE_CURRENT_BINARY_DIR}>")
  target_compile_options(${target} PRIVATE
    -Os -fno-exceptions -fno-rtti -municode -Wall -Wextra -Werror ${TEVORLYN_STACK_PROTECTOR}
    -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
  # The map beside the program lets the release checks find the guard and its seed.
  tevorlyn_no_crt_link(no_crt_link ${entry})
  target_link_options(${target} PRIVATE
    -static -mwindows -municode -s -Wl,--no-insert-timestamp ${TEVORLYN_HARDEN_LINK} ${no_crt_link}
    -Wl,-Map=${CMAKE_CURRENT_BINARY_DIR}/${output_name}.map)
  target_link_libraries(${target} PRIVATE shell32)
  if(TEVORLYN_SIGN_ARGS)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/sign-release.sh $<TARGET_FILE:${target}> ${TEVORLYN_SIGN_ARGS}
      VERBATIM)
  endif()
endfunction()

# The uninstaller's sources, shared with the native tests.
include(${PROJECT_SOURCE_DIR}/uninstall/sources.cmake)

# tevorlyn_uninstaller(target): uninstall.exe in the current binary folder.
function(tevorlyn_uninstaller target)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}_res.o)
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${TEVORLYN_WINDRES} -O coff -I ${PROJECT_SOURCE_DIR}/pack -I ${PROJECT_SOURCE_DIR}/resources
            -I ${PROJECT_SOURCE_DIR} -i ${PROJECT_SOURCE_DIR}/pack/uninstall.rc -o ${res}
    DEPENDS ${PROJECT_SOURCE_DIR}/pack/uninstall.rc ${PROJECT_SOURCE_DIR}/pack/version.rci
            ${PROJECT_SOURCE_DIR}/pack/uninstall.manifest
            ${PROJECT_SOURCE_DIR}/resources/app.ico ${PROJECT_SOURCE_DIR}/common/product.h
    COMMENT "windres ${res}"
    VERBATIM)
  # Its own entry seeds the stack guard, so nothing runs before RunUninstaller restricts the DLL
  # search.
  tevorlyn_pack_program(${target} uninstall UninstallProcessEntry ${TEVORLYN_UNINSTALL_SOURCES}
                        ${PROJECT_SOURCE_DIR}/uninstall/win_main.cpp ${res})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE advapi32 user32 ole32 uuid kernel32 gcc)
  # Each function in a section of its own, so that the link keeps only what is reached: it reads
  # links through the shell's link object, and of libuuid's GUIDs only the few it names are kept
  # (all of them would add 40 KiB of bytes that do not compress to the payload). Data keeps one
  # section per file: the large zero-initialised record would otherwise land in .data, in the
  # file. No unwind tables, as nothing throws and no start-up registers them.
  set(size_compile ${TEVORLYN_SIZE_COMPILE})
  list(REMOVE_ITEM size_compile -fdata-sections)
  target_compile_options(${target} PRIVATE ${size_compile})
  target_link_options(${target} PRIVATE -Wl,--gc-sections)
endfunction()
