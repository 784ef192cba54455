# The uninstaller's sources without its entry point: the pack's uninstall.exe and the native
# tests (against winsim) build this one list.
set(TEVORLYN_UNINSTALL_SOURCES
  ${PROJECT_SOURCE_DIR}/uninstall/run_uninstaller.cpp
  ${PROJECT_SOURCE_DIR}/common/system32_dll_search.cpp
  ${PROJECT_SOURCE_DIR}/common/is_user_admin.cpp
  ${PROJECT_SOURCE_DIR}/common/text_copy.cpp
  ${PROJECT_SOURCE_DIR}/common/app_path.cpp
  ${PROJECT_SOURCE_DIR}/common/version_resource.cpp
  ${PROJECT_SOURCE_DIR}/common/product_file.cpp
  ${PROJECT_SOURCE_DIR}/common/path_root.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/own_location.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/volume_root.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/installation_check.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/removal_plan.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/remove_file.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/folder_contents.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/remove_program_files.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/remove_shortcuts.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/link_owner.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/remove_registry_entries.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/delete_key_tree.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/open_key.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/schedule_self_removal.cpp
  ${PROJECT_SOURCE_DIR}/uninstall/removal_report.cpp)
