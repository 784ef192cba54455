# End-to-end tests under Wine, run against the release itself (build/win32/TevorlynSetup.exe, a
# 32-bit program) on a 64-bit prefix, as nearly every user runs it: the driver program
# (tools/driver), which works the installer's wizard through standard window messages and lists
# what an installation left with the observer, the same code as the native side of every check
# of an installation; the helper that answers the uninstaller's message boxes; and the scenario
# scripts of tests/wine, each on its own X display and in its own copy of the tests' Wine prefix.
# The driver and the helper are 64-bit programs of this configuration; they reach the 32-bit
# installer's windows as any program would.
add_executable(wine_box_answer ${PROJECT_SOURCE_DIR}/tests/wine/box_answer.cpp)
target_include_directories(wine_box_answer PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(wine_box_answer PRIVATE UNICODE _UNICODE)
target_compile_options(wine_box_answer PRIVATE ${TEVORLYN_WARNINGS})
target_link_options(wine_box_answer PRIVATE -static)

get_filename_component(release ${TEVORLYN_PAYLOAD_DIR}/../TevorlynSetup.exe ABSOLUTE)
set(release_image ${TEVORLYN_PAYLOAD_DIR}/image.bin)
set(e2e_work ${CMAKE_BINARY_DIR}/e2e)

# Each scenario: bash SCRIPT DRIVER INSTALLER IMAGE WORK [MORE]. A failed one leaves a screenshot
# WORK/SCENARIO-failure.png. Exit code 77 (skipped) where this machine cannot run 32-bit
# programs. They share the lock "wineprefix", which any test running Wine should hold too.
function(tevorlyn_wine_scenario name script)
  add_test(NAME wine_${name}
           COMMAND bash ${script} $<TARGET_FILE:wine_driver> ${release} ${release_image} ${e2e_work} ${ARGN})
  set_tests_properties(wine_${name} PROPERTIES LABELS wine TIMEOUT 480 RESOURCE_LOCK wineprefix SKIP_RETURN_CODE 77)
endfunction()

foreach(scenario wizard_pages wizard_close install_all second_run subset_no_shortcuts picked_folder dpi_pages keyboard
                 accessible_names)
  tevorlyn_wine_scenario(${scenario} ${PROJECT_SOURCE_DIR}/tests/wine/${scenario}.sh)
endforeach()
# Three installations, one at each scaling, each in a fresh Wine session.
set_tests_properties(wine_dpi_pages PROPERTIES TIMEOUT 900)
tevorlyn_wine_scenario(uninstall ${PROJECT_SOURCE_DIR}/tests/wine/uninstall.sh $<TARGET_FILE:wine_box_answer>)
tevorlyn_wine_scenario(open_folder ${PROJECT_SOURCE_DIR}/tests/wine/open_folder.sh $<TARGET_FILE:wine_box_answer>)
# High contrast, with the 32-bit helper of the win32 build (tests/wine/high_contrast.cpp).
get_filename_component(high_contrast_helper ${TEVORLYN_PAYLOAD_DIR}/../wine_high_contrast.exe ABSOLUTE)
tevorlyn_wine_scenario(high_contrast ${PROJECT_SOURCE_DIR}/tests/wine/high_contrast.sh ${high_contrast_helper})

# Parity of winsim with Wine: the same scenario with the same payload under Wine and, by
# parity_native_release of the native build, under winsim, compared line by line.
get_filename_component(parity_native ${TEVORLYN_FIXTURE_DIR}/../parity/parity_native_release ABSOLUTE)
tevorlyn_wine_scenario(parity ${PROJECT_SOURCE_DIR}/tests/parity/wine_parity.sh ${parity_native})
