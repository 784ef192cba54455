# The Windows builds: win32 is the release (it also builds the pack and makes the product
# payload), win64 is the twin that runs under wine64 here and carries the same payload.
set(TEVORLYN_DEPS_DIR ${PROJECT_SOURCE_DIR}/build/deps/${TOOLCHAIN_PREFIX} CACHE PATH
    "prefix holding the static MinGW liblzma made by scripts/setup.sh")
if(NOT EXISTS ${TEVORLYN_DEPS_DIR}/lib/liblzma.a)
  message(FATAL_ERROR "No MinGW liblzma in ${TEVORLYN_DEPS_DIR}: run scripts/setup.sh first")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_library(mingw_lzma STATIC IMPORTED)
set_target_properties(mingw_lzma PROPERTIES
  IMPORTED_LOCATION ${TEVORLYN_DEPS_DIR}/lib/liblzma.a
  INTERFACE_INCLUDE_DIRECTORIES ${TEVORLYN_DEPS_DIR}/include
  INTERFACE_COMPILE_DEFINITIONS LZMA_API_STATIC)

# Reproducible output: no time stamps, no build paths. windres writes 0 as the resource
# directories' time stamp, and -s leaves no debug directory, so the PE header's is the only one.
set(TEVORLYN_REPRO_COMPILE -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
set(TEVORLYN_REPRO_LINK -Wl,--no-insert-timestamp)

# Size: each function and datum in a section of its own, so the linker keeps only what is
# reached (libuuid alone would bring 40 KiB of GUIDs); no unwind tables, as nothing throws; data
# at the alignment the ABI asks, not the 32 bytes GCC gives every larger array for vector loads
# that this code never makes; no jump tables, whose every address would be a base relocation.
set(TEVORLYN_SIZE_COMPILE -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables
    -fno-unwind-tables -fno-threadsafe-statics -fno-ident -malign-data=abi -fno-jump-tables)
set(TEVORLYN_SIZE_LINK -s -Wl,--gc-sections)
# The installer is optimised as one program at link time: what one file calls of another is
# inlined or merged where that is smaller, as within a file. The runtime files stay outside:
# the compiler must not turn memcpy into a call of itself, and the guard, its seed and the
# entry must stay the plain functions the release checks look for. Off, the linker map names
# the file each function comes from (-DTEVORLYN_LTO=OFF, to see where the bytes go).
option(TEVORLYN_LTO "optimise the installer as one program at link time" ON)
if(TEVORLYN_LTO)
  set(TEVORLYN_LTO_COMPILE -flto)
  set(TEVORLYN_LTO_LINK -flto -Os)
endif()

# No C runtime: the installer, the uninstaller and the pack's programs call only Win32, so each
# starts at an entry point of its own (runtime/process_entry.cpp, uninstall/win_main.cpp) instead
# of the MinGW start-up, which would bring its own initialisation, imports from msvcrt and unwind
# tables, would run before the entry could restrict the DLL search, and would seed the stack
# guard through a crypto import that the loader resolves from the program's folder. The handful
# of C library functions the compiler and liblzma still call come from runtime/mem_functions.cpp,
# the stack protector's guard and its seed from runtime/stack_protector.cpp; libgcc stays for the
# stack probe and the 64-bit arithmetic helpers of the 32-bit build.
set(TEVORLYN_NO_CRT_COMMON ${PROJECT_SOURCE_DIR}/runtime/mem_functions.cpp ${PROJECT_SOURCE_DIR}/runtime/stack_protector.cpp)
# The entry of the images whose code starts at WinMain (the installer, the pack's programs).
set(TEVORLYN_NO_CRT_ENTRY ${PROJECT_SOURCE_DIR}/runtime/process_entry.cpp)
set(TEVORLYN_NO_CRT_SOURCES ${TEVORLYN_NO_CRT_ENTRY} ${TEVORLYN_NO_CRT_COMMON})
# tevorlyn_no_crt_link(out entry): the link options of an image that starts at the C function
# `entry`, without the C runtime.
function(tevorlyn_no_crt_link out entry)
  if(TEVORLYN_BUILD STREQUAL "win32")
    set(entry _${entry})  # C names carry an underscore on i386
  endif()
  set(${out} -nostartfiles -nodefaultlibs -Wl,-e,${entry} PARENT_SCOPE)
endfunction()
tevorlyn_no_crt_link(TEVORLYN_NO_CRT_LINK WinMainProcessEntry)

# Hardening: ASLR and DEP. ASLR needs base relocations, which ld drops from executables
# unless told to keep them; the 64-bit twin also takes the high-entropy address space.
# Subsystem and OS version 6.0: Vista, the oldest system the manifest declares.
set(TEVORLYN_HARDEN_LINK -Wl,--dynamicbase -Wl,--nxcompat
    -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,0
    -Wl,--major-os-version,6 -Wl,--minor-os-version,0)
# --no-seh: no image of ours registers SEH handlers (none has an SEH handler table, and no code
# touches the handler chain), so the 32-bit images say so and the loader refuses any.
if(TEVORLYN_BUILD STREQUAL "win32")
  list(APPEND TEVORLYN_HARDEN_LINK -Wl,--enable-reloc-section -Wl,--no-seh)
else()
  list(APPEND TEVORLYN_HARDEN_LINK -Wl,--high-entropy-va)
endif()
# A canary below the local arrays of every function that has them, checked on return. The images
# that ship bring the guard and the failure routine themselves (runtime/stack_protector.cpp); only
# the Windows builds of the tests, which keep the C runtime, link GCC's libssp.
set(TEVORLYN_STACK_PROTECTOR -fstack-protector-strong)
set(TEVORLYN_WINDOWS_COMPILE ${TEVORLYN_WARNINGS} ${TEVORLYN_PRODUCT_FLAGS} -Os ${TEVORLYN_REPRO_COMPILE}
    ${TEVORLYN_SIZE_COMPILE} ${TEVORLYN_STACK_PROTECTOR})

# Authenticode: given a certificate and its key (PEM) or a PKCS#12 bundle, the build signs the
# executable in place, so TevorlynSetup.exe is the file that ships either way; given neither,
# it stays unsigned. The pack's programs and the uninstaller are signed the same way before the
# payload is made from them, so every executable the installer writes carries the signature. A password is read from $TEVORLYN_SIGN_PASSWORD when the build runs,
# never stored in the cache. See scripts/sign-release.sh.
set(TEVORLYN_SIGN_CERT "" CACHE FILEPATH "PEM code-signing certificate (and chain); empty: unsigned")
set(TEVORLYN_SIGN_KEY "" CACHE FILEPATH "PEM private key of TEVORLYN_SIGN_CERT")
set(TEVORLYN_SIGN_PKCS12 "" CACHE FILEPATH "PKCS#12 bundle instead of the two PEM files")
set(TEVORLYN_SIGN_TIMESTAMP_URL "" CACHE STRING "time-stamp server (RFC 3161) for the signatures; empty: none")
set(TEVORLYN_SIGN_ARGS)
if(TEVORLYN_SIGN_PKCS12 AND NOT TEVORLYN_SIGN_CERT AND NOT TEVORLYN_SIGN_KEY)
  set(TEVORLYN_SIGN_ARGS --pkcs12 ${TEVORLYN_SIGN_PKCS12})
elseif(TEVORLYN_SIGN_CERT AND TEVORLYN_SIGN_KEY AND NOT TEVORLYN_SIGN_PKCS12)
  set(TEVORLYN_SIGN_ARGS --certs ${TEVORLYN_SIGN_CERT} --key ${TEVORLYN_SIGN_KEY})
elseif(TEVORLYN_SIGN_CERT OR TEVORLYN_SIGN_KEY OR TEVORLYN_SIGN_PKCS12)
  message(FATAL_ERROR "Signing needs TEVORLYN_SIGN_CERT with TEVORLYN_SIGN_KEY, or TEVORLYN_SIGN_PKCS12 alone")
endif()
if(TEVORLYN_SIGN_ARGS AND TEVORLYN_SIGN_TIMESTAMP_URL)
  list(APPEND TEVORLYN_SIGN_ARGS --timestamp ${TEVORLYN_SIGN_TIMESTAMP_URL})
endif()
set(sign_args ${TEVORLYN_SIGN_ARGS})

add_library(setup_core STATIC ${TEVORLYN_CORE_SOURCES} payload/lzma_decode.cpp)
target_include_directories(setup_core PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/resources)
target_compile_options(setup_core PRIVATE ${TEVORLYN_WINDOWS_COMPILE} ${TEVORLYN_LTO_COMPILE})
# MinGW's GCC puts zero-initialised data that has a section of its own in .data rather than
# .bss; the state pointer is the product's only variable, and in .bss it leaves .data empty,
# which then takes no room in the file at all.
set_source_files_properties(state/setup_state.cpp TARGET_DIRECTORY setup_core PROPERTIES COMPILE_OPTIONS -fno-data-sections)
# The same for the stack protector's guard, the other variable.
set_source_files_properties(runtime/stack_protector.cpp PROPERTIES COMPILE_OPTIONS "-fno-data-sections;-fno-lto")
set_source_files_properties(runtime/mem_functions.cpp runtime/process_entry.cpp PROPERTIES COMPILE_OPTIONS -fno-lto)
target_compile_definitions(setup_core PUBLIC UNICODE _UNICODE)
# libgcc last, for the executable that links without the default libraries.
target_link_libraries(setup_core PUBLIC mingw_lzma comctl32 ole32 shell32 advapi32 gdi32 user32 uuid kernel32 gcc)
# Programs that link the core with the C runtime (the Windows build of the tests) take the
# stack protector's guard and failure routine from libssp; without the default libraries, as
# the installer links, the flag brings nothing.
target_link_options(setup_core INTERFACE ${TEVORLYN_STACK_PROTECTOR})

if(TEVORLYN_BUILD STREQUAL "win32")
  set(PAYLOAD_BUILDER "" CACHE FILEPATH "host payload-builder from the native build")
  if(NOT EXISTS "${PAYLOAD_BUILDER}")
    message(FATAL_ERROR "PAYLOAD_BUILDER must name the host payload-builder (build the native configuration first)")
  endif()
  add_subdirectory(pack)
  # The licence page shows the text whole or the build stops here, saying by how much it is over.
  list(GET TEVORLYN_PACK_FILES 0 licence)
  set(licence_limits ${PROJECT_SOURCE_DIR}/resources/setup.rc ${PROJECT_SOURCE_DIR}/state/setup_state.h)
  # Rows 1..8 are stamped with the pack's release time.
  set(entries)
  set(row 0)
  foreach(file IN LISTS TEVORLYN_PACK_FILES)
    if(row EQUAL 0 OR row EQUAL 9)
      list(APPEND entries ${file})
    else()
      list(APPEND entries ${file}@${TEVORLYN_PACK_TIME})
    endif()
    math(EXPR row "${row} + 1")
  endforeach()
  set(TEVORLYN_PAYLOAD_DIR ${CMAKE_BINARY_DIR}/payload)
  add_custom_command(
    OUTPUT ${TEVORLYN_PAYLOAD_DIR}/payload.bin ${TEVORLYN_PAYLOAD_DIR}/numbers.cpp ${TEVORLYN_PAYLOAD_DIR}/image.bin
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/check_licence.py ${licence} ${licence_limits}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TEVORLYN_PAYLOAD_DIR}
    COMMAND ${PAYLOAD_BUILDER} --resource ${TEVORLYN_PAYLOAD_DIR}/payload.bin
            --numbers ${TEVORLYN_PAYLOAD_DIR}/numbers.cpp --image ${TEVORLYN_PAYLOAD_DIR}/image.bin ${entries}
    DEPENDS ${PAYLOAD_BUILDER} ${TEVORLYN_PACK_TARGETS} ${TEVORLYN_PACK_FILES}
            ${PROJECT_SOURCE_DIR}/tools/check_licence.py ${licence_limits}
    COMMENT "product payload"
    VERBATIM)
else()
  set(TEVORLYN_PAYLOAD_DIR "" CACHE PATH "payload folder of the win32 build")
  if(NOT EXISTS "${TEVORLYN_PAYLOAD_DIR}/payload.bin")
    message(FATAL_ERROR "TEVORLYN_PAYLOAD_DIR must hold the win32 build's payload (build win32 first)")
  endif()
endif()

tevorlyn_compile_res(${CMAKE_BINARY_DIR}/setup_res.o coff ${PROJECT_SOURCE_DIR}/resources/setup.rc
                     ${TEVORLYN_PAYLOAD_DIR}/payload.bin)
add_executable(TevorlynSetup WIN32 ${TEVORLYN_ENTRY_SOURCES} ${TEVORLYN_NO_CRT_SOURCES} ${TEVORLYN_PAYLOAD_DIR}/numbers.cpp
               ${CMAKE_BINARY_DIR}/setup_res.o)
target_compile_options(TevorlynSetup PRIVATE ${TEVORLYN_WINDOWS_COMPILE} ${TEVORLYN_LTO_COMPILE})
target_link_libraries(TevorlynSetup PRIVATE setup_core)
# The linker map beside it says where each byte comes from (scripts/bench.sh reads it).
target_link_options(TevorlynSetup PRIVATE -static ${TEVORLYN_NO_CRT_LINK} ${TEVORLYN_SIZE_LINK} ${TEVORLYN_LTO_LINK} ${TEVORLYN_REPRO_LINK}
                    ${TEVORLYN_HARDEN_LINK} -Wl,-Map=${CMAKE_BINARY_DIR}/TevorlynSetup.map)
set_target_properties(TevorlynSetup PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

if(sign_args)
  add_custom_command(TARGET TevorlynSetup POST_BUILD
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/sign-release.sh $<TARGET_FILE:TevorlynSetup> ${sign_args}
    VERBATIM)
endif()
# What the installer weighs, and what of that is its own code rather than the payload.
add_custom_command(TARGET TevorlynSetup POST_BUILD
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/release/size_report.py $<TARGET_FILE:TevorlynSetup>
  VERBATIM)

enable_testing()
include(tests/release/checks.cmake)

if(TEVORLYN_BUILD STREQUAL "win32")
  # The high-contrast helper of the Wine scenarios (test-only): it works inside the running
  # release, so it is built in the release's bitness, beside it.
  add_executable(wine_high_contrast ${PROJECT_SOURCE_DIR}/tests/wine/high_contrast.cpp)
  target_compile_definitions(wine_high_contrast PRIVATE UNICODE _UNICODE)
  target_compile_options(wine_high_contrast PRIVATE ${TEVORLYN_WARNINGS} -municode)
  target_link_options(wine_high_contrast PRIVATE -municode -static)
  set_target_properties(wine_high_contrast PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

if(TEVORLYN_BUILD STREQUAL "win64")
  # The uninstaller as a 64-bit program, beside the twin: its sources and its entry checked for
  # 64-bit, and an uninstall.exe that wine64 can start (the one that ships is the pack's).
  include(${PROJECT_SOURCE_DIR}/pack/pack_program.cmake)
  tevorlyn_uninstaller(uninstall_twin)
endif()

# The tools of this configuration: the Wine driver (tools/driver), which scripts/run.sh runs too.
if(TEVORLYN_BUILD STREQUAL "win64")
  add_subdirectory(tools)
endif()

# The tests that run under Wine: the twin's own (payload and file tests built for Windows) and
# the end-to-end scenarios of the release.
if(TEVORLYN_BUILD STREQUAL "win64")
  include(tests/common/wine.cmake)
  include(tests/wine/scenarios.cmake)
endif()
