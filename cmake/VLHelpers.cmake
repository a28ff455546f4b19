# Helpers shared by every folder's CMakeLists.

# Warnings for our own code; errors in CI (VL_WERROR).
function(vl_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/VLTiers.cmake")

# vl_add_library(name TIER n SOURCES ... [DEPS ...] [QT])
# A static library of one folder under src/. TIER restates the folder's row of
# cmake/VLTiers.cmake, which decides; a mismatch stops the configure. QT adds Qt;
# folders without it are Qt-free and may link no Qt target, so no Qt header
# reaches them (Qt's include folders come only with a Qt target).
function(vl_add_library name)
  cmake_parse_arguments(ARG "QT" "TIER" "SOURCES;DEPS" ${ARGN})
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  if(folder MATCHES "^\\.\\." OR folder STREQUAL "")
    message(FATAL_ERROR "${name}: vl_add_library serves the folders under src/, not ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  vl_tier_of_folder(tier "${folder}")
  if(tier STREQUAL "")
    message(FATAL_ERROR "${name}: src/${folder} has no tier in cmake/VLTiers.cmake")
  endif()
  if(NOT "${ARG_TIER}" STREQUAL "${tier}")
    message(FATAL_ERROR "${name} says TIER ${ARG_TIER}, but src/${folder} is ${tier} in cmake/VLTiers.cmake")
  endif()

  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::Gui Qt6::Core)
    vl_compile_once(${name} BATCH ${VL_UNITY_BATCH_SIZE} HEADERS QtWidgets/QtWidgets QtGui/QtGui)
  else()
    vl_compile_once(${name} BATCH ${VL_UNITY_BATCH_SIZE})
  endif()
  set_target_properties(${name} PROPERTIES
    VL_TIER "${tier}" VL_FOLDER "${folder}" VL_QT "${ARG_QT}")
  set_property(GLOBAL APPEND PROPERTY VL_TIERED_TARGETS ${name})
  vl_warnings(${name})
endfunction()

# The name a target shows in a tier message: "vl_tools (tier 6)".
function(_vl_tier_label out target)
  get_target_property(tier ${target} VL_TIER)
  if(tier STREQUAL "apart")
    set(${out} "${target} (apart)" PARENT_SCOPE)
  else()
    set(${out} "${target} (tier ${tier})" PARENT_SCOPE)
  endif()
endfunction()

# The targets a target links directly (its own and its users' link lists), as
# target names; entries that are no target (flags, system libraries) are left out.
function(_vl_linked_targets out target)
  get_target_property(own ${target} LINK_LIBRARIES)
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  set(found "")
  foreach(entry IN LISTS own iface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" entry "${entry}")
    if(entry MATCHES "^::@" OR NOT TARGET "${entry}")
      continue()
    endif()
    get_target_property(aliased "${entry}" ALIASED_TARGET)
    if(aliased)
      set(entry "${aliased}")
    endif()
    list(APPEND found "${entry}")
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Checks every link of every tiered target once all folders are read (a target
# may name a library whose folder comes later). Stops the configure with one
# line per wrong link.
function(vl_check_tiers)
  get_property(targets GLOBAL PROPERTY VL_TIERED_TARGETS)
  set(faults "")
  foreach(a IN LISTS targets)
    get_target_property(tier_a ${a} VL_TIER)
    get_target_property(folder_a ${a} VL_FOLDER)
    get_target_property(qt_a ${a} VL_QT)
    string(REGEX REPLACE "/.*$" "" tree_a "${folder_a}")
    _vl_tier_label(label_a ${a})
    _vl_linked_targets(linked ${a})
    set(same_tier_${a} "")
    foreach(b IN LISTS linked)
      if(b MATCHES "^Qt6::" AND NOT qt_a)
        list(APPEND faults "${label_a} is Qt-free and may not link ${b}")
        continue()
      endif()
      get_target_property(tier_b ${b} VL_TIER)
      if(tier_b MATCHES "NOTFOUND$")
        continue()
      endif()
      get_target_property(folder_b ${b} VL_FOLDER)
      get_target_property(qt_b ${b} VL_QT)
      string(REGEX REPLACE "/.*$" "" tree_b "${folder_b}")
      _vl_tier_label(label_b ${b})
      if(tree_a STREQUAL tree_b)
        if(tier_a STREQUAL tier_b)
          set(allowed ON)
          list(APPEND same_tier_${a} ${b})
        elseif(tier_a STREQUAL "apart" OR tier_b STREQUAL "apart")
          set(allowed OFF)
        elseif(tier_b LESS tier_a)
          set(allowed ON)
        else()
          set(allowed OFF)
        endif()
      elseif(tier_a STREQUAL "apart" OR tier_b STREQUAL "apart")
        set(allowed OFF)
      elseif(tier_b LESS tier_a)
        set(allowed ON)
      else()
        set(allowed OFF)
      endif()
      if(NOT allowed)
        list(APPEND faults "${label_a} may not link ${label_b}")
      elseif(qt_b AND NOT qt_a)
        list(APPEND faults "${label_a} is Qt-free and may not link ${label_b}, a Qt target")
      endif()
    endforeach()
  endforeach()

  # Links within one tier and tree must not come back round: two libraries
  # that link each other are one library.
  foreach(a IN LISTS targets)
    foreach(b IN LISTS same_tier_${a})
      set(seen "")
      set(queue ${same_tier_${b}})
      while(queue)
        list(POP_FRONT queue c)
        if(c IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${c})
        list(APPEND queue ${same_tier_${c}})
      endwhile()
      if(a IN_LIST seen AND a STRLESS b)
        _vl_tier_label(label_a ${a})
        _vl_tier_label(label_b ${b})
        list(APPEND faults "${label_a} and ${label_b} may not link each other")
      elseif(a IN_LIST seen AND a STREQUAL b)
        _vl_tier_label(label_a ${a})
        list(APPEND faults "${label_a} may not link itself")
      endif()
    endforeach()
  endforeach()

  # Each fault is printed as one plain line (CMake would wrap an error's text),
  # then the configure stops.
  if(faults)
    list(REMOVE_DUPLICATES faults)
    foreach(fault IN LISTS faults)
      message("${fault}")
    endforeach()
    message(FATAL_ERROR "The links above break the tiers of cmake/VLTiers.cmake.")
  endif()
endfunction()

get_property(_vl_tier_check_deferred GLOBAL PROPERTY VL_TIER_CHECK_DEFERRED)
if(NOT _vl_tier_check_deferred)
  set_property(GLOBAL PROPERTY VL_TIER_CHECK_DEFERRED ON)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL vl_check_tiers)
endif()

# vl_compile_once(target BATCH n [HEADERS header ...]): what the sources of a
# target share is compiled once per batch of them, not once per file.
# With VL_UNITY the sources compile as unity batches of n files (0: the whole
# target as one): a batch parses its headers, instruments the inline code it
# uses and writes the debug information of its types once. A precompiled
# header would only add its own cost there (hundreds of megabytes for Qt with
# debug information). Without VL_UNITY, where single files are rebuilt, the
# HEADERS are precompiled instead.
# File-local names must differ within a target. In a batch every file is an
# included one, and GCC's warning about a header whose class uses a file-local
# type would flag each test fixture kept in an unnamed namespace, where a
# source file should keep it.
function(vl_compile_once target)
  cmake_parse_arguments(ARG "" "BATCH" "HEADERS" ${ARGN})
  if(VL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_BATCH})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  else()
    foreach(header IN LISTS ARG_HEADERS)
      target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<${header}$<ANGLE-R>>")
    endforeach()
  endif()
endfunction()

# vl_add_test(name SOURCES ... [DEPS ...] [WIDGET] [GL])
# A GoogleTest program registered with CTest. WIDGET tests run on Qt's offscreen
# platform; GL tests need the X display that test.sh provides through xvfb-run.
function(vl_add_test name)
  cmake_parse_arguments(ARG "WIDGET;GL" "" "SOURCES;DEPS;SEPARATE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock vl_test_main)
  # GoogleTest and, for the programs that open windows, Qt are compiled once
  # per program.
  set(headers gtest/gtest.h gmock/gmock.h)
  if(ARG_WIDGET OR ARG_GL)
    list(APPEND headers QtWidgets/QtWidgets QtGui/QtGui)
  endif()
  vl_compile_once(${name} BATCH ${VL_UNITY_BATCH_SIZE} HEADERS ${headers})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_options(${name} PRIVATE ${VL_TEST_COMPILE_OPTIONS})
  vl_warnings(${name})
  # SEPARATE names long tests of the program (Suite.Test) that run as CTest
  # entries of their own, beside the entry of all the others.
  set(runner)
  if(ARG_WIDGET OR ARG_GL)
    # Programs with Qt's or Mesa's threads: see the script for the one case
    # it runs again.
    set(runner "${CMAKE_SOURCE_DIR}/tests/rerun-after-tracer-crash.sh")
  endif()
  set(entries ${name})
  if(ARG_SEPARATE)
    list(JOIN ARG_SEPARATE ":" apart)
    add_test(NAME ${name} COMMAND ${runner} $<TARGET_FILE:${name}> "--gtest_filter=-${apart}")
    foreach(one IN LISTS ARG_SEPARATE)
      string(REGEX REPLACE "^.*\\." "" short "${one}")
      add_test(NAME ${name}.${short} COMMAND ${runner} $<TARGET_FILE:${name}> "--gtest_filter=${one}")
      list(APPEND entries ${name}.${short})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${runner} $<TARGET_FILE:${name}>)
  endif()
  set(env "VL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/fixtures")
  if(ARG_WIDGET)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(ARG_GL)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
    # llvmpipe's rasterizer threads come and go while LeakSanitizer stops the
    # world at exit, which now and then crashes its tracer; drawing on the
    # calling thread keeps the leak check and loses nothing a test looks at.
    list(APPEND env "LP_NUM_THREADS=0")
    set_tests_properties(${entries} PROPERTIES LABELS gl)
  endif()
  set_tests_properties(${entries} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(ARG_SEPARATE)
    # The long ones take minutes under the sanitizers on a loaded machine.
    list(REMOVE_AT entries 0)
    set_tests_properties(${entries} PROPERTIES TIMEOUT 1800)
  endif()
endfunction()

# vl_add_bench(name SOURCES ... [DEPS ...])
function(vl_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/bench")
  target_compile_options(${name} PRIVATE ${VL_TEST_COMPILE_OPTIONS})
  vl_warnings(${name})
endfunction()
