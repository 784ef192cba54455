# Settings shared by the three builds: warnings, the product's facts and source list.
set(TEVORLYN_WARNINGS -Wall -Wextra -Werror)
include(${PROJECT_SOURCE_DIR}/common/product.cmake)

# The product without its entry point, so tests can drive the same objects.
set(TEVORLYN_CORE_SOURCES
  state/setup_state.cpp
  app/message_loop.cpp
  app/prepare_setup.cpp
  app/report_init_failure.cpp
  common/is_user_admin.cpp
  app/main_dialog_proc.cpp
  install/registry_path.cpp
  common/append_slash.cpp
  common/path_root.cpp
  wizard/dpi_inset.cpp
  common/system32_dll_search.cpp
  common/text_copy.cpp
  common/app_path.cpp
  common/version_resource.cpp
  common/product_file.cpp
  wizard/build_wizard.cpp
  wizard/accessible_names.cpp
  wizard/centre_window.cpp
  wizard/show_page.cpp
  wizard/page_dialog_proc.cpp
  wizard/details.cpp
  wizard/inset_edit_rect.cpp
  wizard/space_info.cpp
  wizard/format_unsigned.cpp
  wizard/browse.cpp
  wizard/confirm_destination.cpp
  install/run_install_step.cpp
  install/directory_chain.cpp
  install/shortcut.cpp
  install/registry_value.cpp
  install/registration.cpp
  install/destination_fits.cpp
  install/uninstaller_owner.cpp
  payload/checksum.cpp
  payload/output_buffer.cpp
  payload/load_payload.cpp
  destination/final_path.cpp
  destination/open_folder.cpp
  destination/folder_walk.cpp
  destination/folder_trust.cpp
  destination/judge_destination.cpp
  destination/hold_destination.cpp
  destination/write_component_file.cpp
  destination/write_destination_file.cpp
)
# WinMain: linked straight into the executable, beside the entry point that calls it; the
# native build puts it in the core, where tests call it.
set(TEVORLYN_ENTRY_SOURCES app/win_main.cpp)

# Flags for product code: no exceptions, no RTTI.
set(TEVORLYN_PRODUCT_FLAGS -fno-exceptions -fno-rtti)

# windres: the Windows builds use their target's; the native build compiles the same resource
# script to a .res with any of them (the format does not depend on the target).
if(DEFINED TOOLCHAIN_PREFIX)
  find_program(TEVORLYN_WINDRES NAMES ${TOOLCHAIN_PREFIX}-windres REQUIRED)
else()
  find_program(TEVORLYN_WINDRES NAMES x86_64-w64-mingw32-windres i686-w64-mingw32-windres REQUIRED)
endif()

# The manifest as it goes into the executables: the committed file less its comments and the
# blanks between and inside its tags (the system reads the elements and attributes only).
# Rewritten at configure time, and only when its text changes.
file(READ ${PROJECT_SOURCE_DIR}/resources/setup.manifest manifest)
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" manifest "${manifest}")
string(REGEX REPLACE "[ \t\r\n]+" " " manifest "${manifest}")
string(REGEX REPLACE "> <" "><" manifest "${manifest}")
string(REGEX REPLACE " ?(/?>)" "\\1" manifest "${manifest}")
string(STRIP "${manifest}" manifest)
set(TEVORLYN_MANIFEST ${CMAKE_BINARY_DIR}/setup.manifest)
file(CONFIGURE OUTPUT ${TEVORLYN_MANIFEST} CONTENT "${manifest}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/setup.manifest)

# tevorlyn_compile_res(OUT FORMAT rcfile payload_bin [DEPENDS ...]): the resource script with the
# given payload as RCDATA 102, as a .res (FORMAT res, for winsim) or an object (FORMAT coff).
function(tevorlyn_compile_res out format rcfile payload)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${TEVORLYN_WINDRES} -O ${format}
            -I ${PROJECT_SOURCE_DIR}/resources -I ${PROJECT_SOURCE_DIR}
            "-DTEVORLYN_PAYLOAD_FILE=\\\"${payload}\\\""
            "-DTEVORLYN_MANIFEST_FILE=\\\"${TEVORLYN_MANIFEST}\\\""
            -i ${rcfile} -o ${out}
    DEPENDS ${rcfile} ${payload} ${PROJECT_SOURCE_DIR}/resources/resource_ids.h ${PROJECT_SOURCE_DIR}/common/product.h
            ${PROJECT_SOURCE_DIR}/resources/app.ico ${TEVORLYN_MANIFEST} ${ARGN}
    COMMENT "windres ${out}"
    VERBATIM)
endfunction()

# The product payload, as the win32 build makes it, for the native programs that run the
# installer's code on it (parity_native_release, startup_phases): they can be built only once
# that build has made its payload.
set(TEVORLYN_RELEASE_PAYLOAD_DIR ${PROJECT_SOURCE_DIR}/build/win32/payload CACHE PATH
    "payload folder of the win32 build, for the native programs that run on the product payload")

# tevorlyn_release_payload(NUMBERS_VAR RES_VAR): the release payload's numbers source and a .res
# of the resource script with it, compiled in the calling folder, from copies that a target named
# after NUMBERS_VAR takes before every build of what uses them. Built before the win32
# configuration has made the payload, that target stops and says which build comes first.
function(tevorlyn_release_payload numbers_var res_var)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/release_payload)
  set(numbers ${copy}/numbers.cpp)
  add_custom_target(${numbers_var}_from_win32
    COMMAND ${CMAKE_COMMAND} -E make_directory ${copy}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${TEVORLYN_RELEASE_PAYLOAD_DIR}/numbers.cpp$<SEMICOLON>${TEVORLYN_RELEASE_PAYLOAD_DIR}/payload.bin"
            -DDIR=${copy} "-DMESSAGE=the win32 configuration comes first: its payload is built into ${TEVORLYN_RELEASE_PAYLOAD_DIR} (bash scripts/build.sh native win32)"
            -P ${PROJECT_SOURCE_DIR}/cmake/copy_built.cmake
    BYPRODUCTS ${numbers} ${copy}/payload.bin
    VERBATIM)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/release_payload.res)
  tevorlyn_compile_res(${res} res ${PROJECT_SOURCE_DIR}/resources/setup.rc ${copy}/payload.bin)
  set(${numbers_var} ${numbers} PARENT_SCOPE)
  set(${res_var} ${res} PARENT_SCOPE)
endfunction()
