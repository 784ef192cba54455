# The release checked from outside: its PE image and those of the payload's programs, start-up
# without the C runtime, stack protection, reproducible and signed builds, its own cost, the
# resources (dialog templates control by control, icon, manifest, version resource), and the
# committed icon against the pixel map that draws it. Included by cmake/windows.cmake. The two
# whole rebuilds are labelled slow, every other check fast.

# The built executable checked from outside: PE kind, subsystem and its version, ASLR and DEP,
# imports, no build paths, and the payload inside.
set(release_flags --forbid ${PROJECT_SOURCE_DIR} --forbid ${CMAKE_BINARY_DIR})
if(TEVORLYN_BUILD STREQUAL "win64")
  list(APPEND release_flags --twin)
endif()
if(sign_args)
  list(APPEND release_flags --signed)
endif()
add_test(NAME release_pe
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/release/check_release.py ${release_flags} --no-crt
                 --image ${TEVORLYN_PAYLOAD_DIR}/image.bin
                 $<TARGET_FILE:TevorlynSetup> ${TEVORLYN_PAYLOAD_DIR}/payload.bin)

# The import rule itself, on small images made for it: a forwarder out of ADVAPI32 (the stack
# guard's old seed among them) or a DLL that is not a KnownDLL is refused by name.
add_test(NAME release_import_rule
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/release/import_check_cases.py)

# No C runtime start-up: nothing in the link may need it to run (static constructors, TLS).
# The installer and the uninstaller (the pack's, or the twin's 64-bit one); the pack's programs
# below.
if(TEVORLYN_BUILD STREQUAL "win32")
  set(uninstaller_target pack_uninstall)
else()
  set(uninstaller_target uninstall_twin)
endif()
add_test(NAME release_startup_free
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/release/check_startup_free.py
                 ${CMAKE_BINARY_DIR}/TevorlynSetup.map)
add_test(NAME release_startup_free_uninstall
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/release/check_startup_free.py
                 $<TARGET_FILE_DIR:${uninstaller_target}>/uninstall.map)

if(TEVORLYN_BUILD STREQUAL "win32")
  # Payload entries 1 to 9, the eight programs and the uninstaller, as the payload holds them:
  # hardened, the DLL search restricted, signed when the release is, and like the installer
  # without the C runtime.
  foreach(program_target IN LISTS TEVORLYN_PACK_TARGETS)
    add_test(NAME release_pe_${program_target}
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/release/check_release.py ${release_flags}
                     --no-crt --inside ${TEVORLYN_PAYLOAD_DIR}/image.bin $<TARGET_FILE:${program_target}>)
    if(NOT program_target STREQUAL uninstaller_target)
      add_test(NAME release_startup_free_${program_target}
               COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/release/check_startup_free.py
                       $<TARGET_FILE_DIR:${program_target}>/$<TARGET_FILE_BASE_NAME:${program_target}>.map)
    endif()
  endforeach()

  # Every 32-bit image has stack-protected code: the installer, liblzma's code in it included,
  # and payload entries 1 to 9. Without a C runtime, each seeds the guard itself as its entry
  # point's first call.
  set(protected_images TevorlynSetup ${TEVORLYN_PACK_TARGETS})
  foreach(image_target IN LISTS protected_images)
    set(library_args --seeded)
    if(image_target STREQUAL "TevorlynSetup")
      list(APPEND library_args --library liblzma.a)
    endif()
    add_test(NAME release_stack_protector_${image_target}
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/release/check_stack_protector.py ${library_args}
                     $<TARGET_FILE:${image_target}> $<TARGET_FILE_DIR:${image_target}>/$<TARGET_FILE_BASE_NAME:${image_target}>.map)
  endforeach()

  # Two clean builds of these sources in fresh folders are byte-identical (and match this
  # one when it is unsigned). Each is a whole win32 build, hence the long time limit.
  set(reference $<TARGET_FILE:TevorlynSetup>)
  if(sign_args)
    set(reference "")
  endif()
  add_test(NAME release_reproducible
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/release/reproducible.sh ${PROJECT_SOURCE_DIR}
                   ${CMAKE_TOOLCHAIN_FILE} ${PAYLOAD_BUILDER} ${TEVORLYN_DEPS_DIR} ${reference})
  set_tests_properties(release_reproducible PROPERTIES LABELS slow TIMEOUT 1800)
  # The installer's own cost (the file less the payload) within the recorded figure.
  add_test(NAME release_own_cost
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/release/check_own_cost.py
                   $<TARGET_FILE:TevorlynSetup> ${PROJECT_SOURCE_DIR}/tests/release/own_cost_limit.txt)
  # Authenticode with a throwaway certificate: signs, verifies, and the PE checks still hold.
  # It also makes a whole signed build, hence the long time limit.
  add_test(NAME release_signing
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/release/signing.sh $<TARGET_FILE:TevorlynSetup>
                   ${TEVORLYN_PAYLOAD_DIR}/payload.bin ${PROJECT_SOURCE_DIR} ${CMAKE_TOOLCHAIN_FILE}
                   ${PAYLOAD_BUILDER} ${TEVORLYN_DEPS_DIR})
  set_tests_properties(release_signing PROPERTIES LABELS slow TIMEOUT 1800)
else()
  # The twin's 64-bit uninstaller: the same image checks, for PE32+.
  add_test(NAME release_pe_uninstall_twin
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/release/check_release.py ${release_flags}
                   --no-crt $<TARGET_FILE:uninstall_twin>)
endif()

# Dialog templates, icon, manifest and version resource read back from the executable.
add_test(NAME release_resources
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/release/check_resources.py
                 $<TARGET_FILE:TevorlynSetup> ${PROJECT_SOURCE_DIR}/resources/app.ico)
add_test(NAME resources_icon_drawn
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/resources/make_icon.py
                 --check ${PROJECT_SOURCE_DIR}/resources/app.ico)

get_property(release_tests DIRECTORY PROPERTY TESTS)
foreach(release_test IN LISTS release_tests)
  get_test_property(${release_test} LABELS release_test_labels)
  if(NOT release_test_labels)
    set_tests_properties(${release_test} PROPERTIES LABELS fast)
  endif()
endforeach()
