# The shared tests of this folder, built for Windows and run under wine64 against the real
# platform, with the native build's release_sizes payload (tools/release-sizes, built beside the
# tests' fixtures), as an unprivileged user: Windows refuses some writes even to an
# administrator, and only a user whom Unix modes bind sees them refused.
enable_testing()
set(TEVORLYN_FIXTURE_DIR "" CACHE PATH "fixtures folder of the native build")
get_filename_component(fixture ${TEVORLYN_FIXTURE_DIR}/../../tools/release-sizes/release_sizes ABSOLUTE)
if(NOT EXISTS ${fixture}/payload.bin)
  message(FATAL_ERROR "No release_sizes payload in ${fixture} beside TEVORLYN_FIXTURE_DIR (build native first)")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

tevorlyn_compile_res(${CMAKE_BINARY_DIR}/fixture_res.o coff ${PROJECT_SOURCE_DIR}/resources/setup.rc ${fixture}/payload.bin)
file(GLOB COMMON_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/common/*_test.cpp)
add_executable(payload_wine_tests ${COMMON_TESTS} ${PROJECT_SOURCE_DIR}/tests/support/test_support.cpp
               ${PROJECT_SOURCE_DIR}/tests/support/lnk_reader.cpp
               ${fixture}/numbers.cpp ${CMAKE_BINARY_DIR}/fixture_res.o)
target_include_directories(payload_wine_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_options(payload_wine_tests PRIVATE ${TEVORLYN_WARNINGS})
# The runner copies the image beside the program, into a folder the user can read, and runs it there.
target_compile_definitions(payload_wine_tests PRIVATE TEVORLYN_FIXTURE_IMAGE="image.bin")
target_link_libraries(payload_wine_tests PRIVATE setup_core gtest gtest_main)
target_link_options(payload_wine_tests PRIVATE -static)
add_test(NAME payload_wine_tests COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-run-as-user.sh
         $<TARGET_FILE:payload_wine_tests> ${fixture}/image.bin)
# The user has one prefix, which its first run makes.
set_tests_properties(payload_wine_tests PROPERTIES LABELS wine RESOURCE_LOCK wine_user_prefix)
