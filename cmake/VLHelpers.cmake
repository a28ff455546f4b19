# Helpers shared by every folder's CMakeLists.

# Warnings for our own code; errors in CI (VL_WERROR).
function(vl_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# vl_add_library(name SOURCES ... [DEPS ...] [QT])
# A static library of one source folder. QT adds Qt and its precompiled header;
# model and algorithm folders leave it out so they never see a Qt header.
function(vl_add_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::Gui Qt6::Core)
    target_precompile_headers(${name} PRIVATE <QtWidgets/QtWidgets> <QtGui/QtGui>)
  endif()
  vl_warnings(${name})
endfunction()

# vl_add_test(name SOURCES ... [DEPS ...] [WIDGET] [GL])
# A GoogleTest program registered with CTest. WIDGET tests run on Qt's offscreen
# platform; GL tests need the X display that test.sh provides through xvfb-run.
function(vl_add_test name)
  cmake_parse_arguments(ARG "WIDGET;GL" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  vl_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set(env "VL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
  if(ARG_WIDGET)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(ARG_GL)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
    # llvmpipe's rasterizer threads come and go while LeakSanitizer stops the
    # world at exit, which now and then crashes its tracer; drawing on the
    # calling thread keeps the leak check and loses nothing a test looks at.
    list(APPEND env "LP_NUM_THREADS=0")
    set_tests_properties(${name} PROPERTIES LABELS gl)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()

# vl_add_bench(name SOURCES ... [DEPS ...])
function(vl_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/bench")
  vl_warnings(${name})
endfunction()
