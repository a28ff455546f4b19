# Configures small throwaway projects that use cmake/VLHelpers.cmake and checks
# that the tier check refuses each wrong link with its one line, and lets a
# sound layout through.
#   cmake -DVL_SOURCE_DIR=<repo> -DWORK_DIR=<scratch> -DGENERATOR=<gen> -P TierCheckTest.cmake

cmake_minimum_required(VERSION 3.25)

# Each case: a name, the expected line ("" when the configure must succeed) and
# its libraries as "folder|target|TIER|QT or -|deps separated by ,". The
# folders are added in the order given, so a link may name a later target.
set(case_names "")
macro(tier_case name expected)
  list(APPEND case_names ${name})
  set(case_${name}_expected "${expected}")
  set(case_${name}_libs ${ARGN})
  set(case_${name}_late "")
endmacro()

tier_case(sound_layout ""
  "platform|vl_platform|0|-|"
  "platform|vl_platform_qt|0|QT|vl_platform"
  "geometry|vl_geometry|1|-|vl_platform"
  "settings|vl_settings|1|-|vl_platform"
  "model|vl_model|2|-|vl_geometry,vl_settings"
  "tools/curves|vl_tools_curves|6|-|vl_tools,vl_model"
  "tools|vl_tools|6|-|vl_model"
  "output|vl_output|3|-|vl_model"
  "output/dialogs|vl_output_dialogs|5|-|vl_output,vl_model"
  "settings/ui|vl_settings_ui|7|QT|vl_settings,vl_tools,vl_platform_qt"
  "app/document|vl_document|8|-|vl_model"
  "app|vl_app|8|QT|vl_document,vl_settings_ui,vl_tools_curves"
  "plotqueue|vl_plotqueue|apart|-|"
  "plotqueue|vl_plotqueue_qt|apart|QT|vl_plotqueue")

tier_case(upward_to_later_target "vl_tools (tier 6) may not link vl_settings_ui (tier 7)"
  "tools|vl_tools|6|-|vl_settings_ui"
  "settings/ui|vl_settings_ui|7|-|")

tier_case(upward_to_earlier_target "vl_geometry (tier 1) may not link vl_model (tier 2)"
  "model|vl_model|2|-|"
  "geometry|vl_geometry|1|-|vl_model")

tier_case(same_tier_other_tree "vl_geometry (tier 1) may not link vl_settings (tier 1)"
  "settings|vl_settings|1|-|"
  "geometry|vl_geometry|1|-|vl_settings")

tier_case(up_within_own_tree "vl_settings (tier 1) may not link vl_settings_ui (tier 7)"
  "settings/ui|vl_settings_ui|7|-|"
  "settings|vl_settings|1|-|vl_settings_ui")

tier_case(linking_each_other "vl_tools (tier 6) and vl_tools_curves (tier 6) may not link each other"
  "tools|vl_tools|6|-|vl_tools_curves"
  "tools/curves|vl_tools_curves|6|-|vl_tools")

tier_case(apart_links_out "vl_plotqueue (apart) may not link vl_platform (tier 0)"
  "platform|vl_platform|0|-|"
  "plotqueue|vl_plotqueue|apart|-|vl_platform")

tier_case(linked_apart "vl_app (tier 8) may not link vl_automarker (apart)"
  "automarker|vl_automarker|apart|-|"
  "app|vl_app|8|-|vl_automarker")

tier_case(qt_free_links_qt_target
  "vl_model (tier 2) is Qt-free and may not link vl_platform_qt (tier 0), a Qt target"
  "platform|vl_platform_qt|0|QT|"
  "model|vl_model|2|-|vl_platform_qt")

tier_case(qt_free_links_qt "vl_geometry (tier 1) is Qt-free and may not link Qt6::Gui"
  "geometry|vl_geometry|1|-|Qt6::Gui")

tier_case(wrong_tier_argument "vl_model says TIER 3, but src/model is 2 in cmake/VLTiers.cmake"
  "model|vl_model|3|-|")

# (A short target name keeps CMake from wrapping the message's line.)
tier_case(subfolder_row_holds "vl_od says TIER 3, but src/output/dialogs is 5 in cmake/VLTiers.cmake"
  "output/dialogs|vl_od|3|-|")

tier_case(folder_without_tier "vl_misc: src/misc has no tier in cmake/VLTiers.cmake"
  "misc|vl_misc|3|-|")

# A link added after the folders, from the top-level list, the way a hand-made
# target_link_libraries call would.
tier_case(late_private_link "vl_platform (tier 0) may not link vl_geometry (tier 1)"
  "platform|vl_platform|0|-|"
  "geometry|vl_geometry|1|-|vl_platform")
set(case_late_private_link_late "target_link_libraries(vl_platform PRIVATE vl_geometry)")

set(failures "")
foreach(name IN LISTS case_names)
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  set(top "cmake_minimum_required(VERSION 3.25)\nproject(tiers_${name} LANGUAGES CXX)\n")
  string(APPEND top "foreach(qt Core Gui Widgets)\n  add_library(Qt6::\${qt} INTERFACE IMPORTED)\nendforeach()\n")
  string(APPEND top "include(\"${VL_SOURCE_DIR}/cmake/VLHelpers.cmake\")\n")
  set(folders "")
  foreach(lib IN LISTS case_${name}_libs)
    string(REPLACE "|" ";" fields "${lib}")
    list(GET fields 0 folder)
    list(GET fields 1 target)
    list(GET fields 2 tier)
    list(GET fields 3 qt)
    list(LENGTH fields count)
    set(deps "")
    if(count GREATER 4)
      list(GET fields 4 deps)
      string(REPLACE "," " " deps "${deps}")
    endif()
    if(qt STREQUAL "-")
      set(qt "")
    endif()
    file(WRITE "${root}/src/${folder}/${target}.cpp" "int ${target}_symbol = 0;\n")
    file(APPEND "${root}/src/${folder}/CMakeLists.txt"
      "vl_add_library(${target} TIER ${tier} ${qt} SOURCES ${target}.cpp DEPS ${deps})\n")
    if(NOT folder IN_LIST folders)
      list(APPEND folders "${folder}")
      string(APPEND top "add_subdirectory(src/${folder})\n")
    endif()
  endforeach()
  string(APPEND top "${case_${name}_late}\n")
  file(WRITE "${root}/CMakeLists.txt" "${top}")

  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${root}" -B "${root}/build" -G "${GENERATOR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(expected "${case_${name}_expected}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      list(APPEND failures "${name}: the configure failed:\n${err}")
    endif()
  else()
    # The message is a line of its own (an error raised at once comes indented).
    string(REGEX REPLACE "([][+.*?()^$\\\\|])" "\\\\\\1" pattern "${expected}")
    if(result EQUAL 0)
      list(APPEND failures "${name}: the configure succeeded; expected \"${expected}\"")
    elseif(NOT err MATCHES "(^|\n)(  )?${pattern}\n")
      list(APPEND failures "${name}: expected the line \"${expected}\", got:\n${err}")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH case_names count)
message(STATUS "${count} tier cases behave")
