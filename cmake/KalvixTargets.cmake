# Helpers shared by every directory's CMakeLists.txt.
#
# kalvix_library(NAME DIR [QT] [LINKS ...] [EXCLUDE subdir ...])
#   A static library from every .cpp under DIR, leaving out tests/ and, for
#   libraries without QT, any ui/ folder (window code belongs to the Qt side).
# kalvix_tests(NAME DIR [QT] [EXCLUDE subdir ...] LINKS ...)
#   One GoogleTest executable from every .cpp in a tests/ folder under DIR:
#   DIR/tests and the tests/ beside each of DIR's sub-folders, leaving out the
#   EXCLUDEd sub-folders (their own libraries) and, without QT, any ui/ folder.
#   ctest runs each program once, all its cases in one process (starting a
#   program costs far more than most cases); KALVIX_TEST_PER_CASE=ON makes
#   every case a ctest entry of its own, one process each.
# KALVIX_SHARED_LIBS=ON builds the project's libraries as shared libraries
# (the sanitizer builds of scripts/test.sh): every test program then holds
# only its own code instead of a copy of the libraries it links, which in an
# instrumented build are several hundred megabytes a program, and links in
# seconds. The ordinary build and the package keep static libraries.
option(KALVIX_SHARED_LIBS "Build the project's libraries as shared libraries" OFF)
if(KALVIX_SHARED_LIBS)
  set(KALVIX_LIBRARY_TYPE SHARED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  set(KALVIX_LIBRARY_TYPE STATIC)
endif()
option(KALVIX_TEST_PER_CASE "One ctest entry (and process) per GoogleTest case" OFF)

# kalvix_fast_build(TARGET [TESTS] [OWN_PCH])
#   Unity build in batches and precompiled headers: the standard library (and
#   GoogleTest for test programs, Qt for Qt targets) is parsed once per target
#   instead of once per source. KALVIX_UNITY=OFF builds every source on its own,
#   which shows a missing include that a batch hides.
option(KALVIX_UNITY "Unity build in batches of KALVIX_UNITY_BATCH sources" ON)
# 32 sources a batch: a cold build on two cores spends about a fifth less
# processor time than with 16 (each batch parses the headers it shares once).
set(KALVIX_UNITY_BATCH 32 CACHE STRING "Sources per unity batch")
# The test programs are built in batches of up to 64 sources where the
# machine has 6 GB or more for each core this build may use. With GCC's
# collector waiting for a 1 GB heap, the
# main window's 64 window tests compile in 8 % less processor time as one
# batch than as two batches of 32 (their headers are read once), at a peak of
# 3.9 GB instead of 3.2 GB. The sources are spread evenly over as many
# batches as the size gives, rounded to the nearest, so no batch of a few
# sources reads every header for them alone (65 sources make one batch, 137
# two of 69). -DKALVIX_TEST_UNITY_BATCH=N decides it by hand.
# kalvix_unity_batch(out hand): 64 where the machine has 6 GB or more for
# each build core, else KALVIX_UNITY_BATCH, never less; the cache variable
# named by hand decides when it is set.
function(kalvix_unity_batch out hand)
  if(DEFINED ${hand})
    set(size ${${hand}})
  elseif(DEFINED kalvix_memory_per_core AND kalvix_memory_per_core GREATER_EQUAL 6000)
    set(size 64)
  else()
    set(size ${KALVIX_UNITY_BATCH})
  endif()
  if(size LESS KALVIX_UNITY_BATCH)
    set(size ${KALVIX_UNITY_BATCH})
  endif()
  set(${out} ${size} PARENT_SCOPE)
endfunction()
kalvix_unity_batch(kalvix_test_unity_batch KALVIX_TEST_UNITY_BATCH)
# The libraries take batches of up to 64 sources on the same condition: the
# window library's sources compile in about a quarter less processor time in
# batches of 64 than of 32 (each batch parses the Qt and project headers and
# makes the inline and template code it uses once), the largest batch
# peaking near 2.1 GB at -O2. -DKALVIX_LIBRARY_UNITY_BATCH=N decides it by
# hand.
kalvix_unity_batch(kalvix_library_unity_batch KALVIX_LIBRARY_UNITY_BATCH)
message(STATUS "Sources per unity batch of a test program: ${kalvix_test_unity_batch} (libraries: ${kalvix_library_unity_batch})")
option(KALVIX_PCH "Precompiled headers" ON)
# The precompiled headers are made once per kind of target, not once per
# target: a library or a test program, each with or without Qt. Making one
# costs about as much as compiling a batch, and every target of a kind
# compiles with the same flags, so each target reuses its kind's carrier
# (kalvix_make_pch_carriers, called once Qt and GoogleTest are found).
set(KALVIX_PCH_STD <algorithm> <cmath> <cstring> <functional> <map> <memory> <string> <vector>)
set(KALVIX_PCH_QT <QtCore/QString> <QtGui/QImage> <QtGui/QPainter> <QtWidgets/QApplication> <QtWidgets/QWidget>)
# The shared headers also carry the other standard and Qt headers that many
# sources include: a batch of window tests read about a tenth of its compile
# in them, in every batch again (GCC's -ftime-report, with each batch's
# headers precompiled or not). They never change, so carrying them costs an
# incremental build nothing; a target with a header of its own (OWN_PCH)
# keeps the short lists above.
set(KALVIX_PCH_STD_SHARED <array> <atomic> <cctype> <cerrno> <cfloat> <chrono> <climits> <cstddef>
  <cstdint> <cstdio> <cstdlib> <ctime> <deque> <filesystem> <fstream> <initializer_list> <iterator>
  <limits> <mutex> <new> <optional> <set> <sstream> <string_view> <thread> <tuple> <utility>)
set(KALVIX_PCH_QT_SHARED <QtCore/QCoreApplication> <QtCore/QDir> <QtCore/QElapsedTimer> <QtCore/QFile>
  <QtCore/QFileInfo> <QtCore/QObject> <QtCore/QPointer> <QtCore/QTemporaryDir> <QtCore/QThread>
  <QtCore/QTimer> <QtGui/QClipboard> <QtGui/QFont> <QtGui/QFontMetrics> <QtGui/QGuiApplication>
  <QtGui/QIcon> <QtGui/QKeyEvent> <QtGui/QKeySequence> <QtGui/QMouseEvent> <QtGui/QPixmap>
  <QtGui/QScreen> <QtWidgets/QAbstractButton> <QtWidgets/QAction> <QtWidgets/QCheckBox>
  <QtWidgets/QComboBox> <QtWidgets/QDialog> <QtWidgets/QDialogButtonBox> <QtWidgets/QFormLayout>
  <QtWidgets/QFrame> <QtWidgets/QGridLayout> <QtWidgets/QGroupBox> <QtWidgets/QHBoxLayout>
  <QtWidgets/QLabel> <QtWidgets/QLayout> <QtWidgets/QLineEdit> <QtWidgets/QListWidget>
  <QtWidgets/QMenu> <QtWidgets/QPlainTextEdit> <QtWidgets/QPushButton> <QtWidgets/QRadioButton>
  <QtWidgets/QScrollBar> <QtWidgets/QShortcut> <QtWidgets/QSlider> <QtWidgets/QStyle>
  <QtWidgets/QToolButton> <QtWidgets/QVBoxLayout>)
# A reused header must have been made with the flags of each compile: GCC
# falls back to reading the headers where they differ (-Winvalid-pch says
# so), clang refuses. Every target of a kind compiles with its carrier's
# flags and macros, adding only macros of its own, which both accept.
set(KALVIX_PCH_SHARED ON)
function(kalvix_make_pch_carriers)
  if(NOT KALVIX_PCH OR NOT KALVIX_PCH_SHARED)
    return()
  endif()
  foreach(kind lib lib_qt test test_qt)
    set(target kalvix_pch_${kind})
    set(src ${PROJECT_BINARY_DIR}/${target}.cpp)
    if(kind MATCHES "^test")
      # Test programs are executables (compiled position-independent for an
      # executable, not a library): so is their carrier.
      file(CONFIGURE OUTPUT ${src} CONTENT "// Carries the precompiled header test programs reuse.\nint main() { return 0; }\n")
      add_executable(${target} ${src})
    else()
      file(CONFIGURE OUTPUT ${src} CONTENT "// Carries the precompiled header libraries reuse.\n")
      add_library(${target} STATIC ${src})
    endif()
    set(headers ${KALVIX_PCH_STD} ${KALVIX_PCH_STD_SHARED})
    if(kind MATCHES "^test")
      list(APPEND headers <gtest/gtest.h>)
      target_compile_options(${target} PRIVATE ${KALVIX_TEST_COMPILE_OPTIONS})
      target_link_libraries(${target} PRIVATE GTest::gtest)
    endif()
    if(kind MATCHES "_qt$")
      list(APPEND headers ${KALVIX_PCH_QT} ${KALVIX_PCH_QT_SHARED})
      target_link_libraries(${target} PRIVATE Qt5::Widgets)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
  endforeach()
endfunction()

# A Qt target reuses the Qt carrier only when it compiles with Qt Widgets
# (the carrier's Qt macros must all be defined alike); OWN_PCH gives a target
# that uses less of Qt a header of its own.
function(kalvix_fast_build name)
  cmake_parse_arguments(ARG "TESTS;OWN_PCH" "" "" ${ARGN})
  if(KALVIX_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KALVIX_UNITY_BATCH})
    if(ARG_TESTS)
      set(batch ${kalvix_test_unity_batch})
    else()
      set(batch ${kalvix_library_unity_batch})
    endif()
    if(batch GREATER KALVIX_UNITY_BATCH)
      # Once the directory's list has added every source to the target.
      cmake_language(EVAL CODE "cmake_language(DEFER CALL kalvix_even_batch [[${name}]] ${batch})")
    endif()
  endif()
  if(KALVIX_PCH)
    set(headers ${KALVIX_PCH_STD})
    if(ARG_TESTS)
      set(kind test)
      list(APPEND headers <gtest/gtest.h>)
    else()
      set(kind lib)
    endif()
    get_target_property(automoc ${name} AUTOMOC)
    if(automoc)
      string(APPEND kind _qt)
      list(APPEND headers ${KALVIX_PCH_QT})
    endif()
    if(ARG_OWN_PCH OR NOT KALVIX_PCH_SHARED)
      target_precompile_headers(${name} PRIVATE ${headers})
    else()
      target_precompile_headers(${name} REUSE_FROM kalvix_pch_${kind})
    endif()
    if(ARG_TESTS AND automoc)
      kalvix_skip_pch_of_empty_mocs(${name})
    endif()
  endif()
endfunction()

# kalvix_even_batch(target size): gives the target the batch size that
# spreads its sources over round(sources / size) batches, at least one.
function(kalvix_even_batch name size)
  get_target_property(sources ${name} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
  list(LENGTH sources count)
  math(EXPR batches "(2 * ${count} + ${size}) / (2 * ${size})")
  if(batches LESS 1)
    set(batches 1)
  endif()
  math(EXPR even "(${count} + ${batches} - 1) / ${batches}")
  if(even LESS 1)
    set(even 1)
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${even})
endfunction()

# A test program's classes for moc sit in its .cpp files (each includes its
# own .moc), so the file AUTOMOC gathers the headers' moc output in is
# usually empty; loading the precompiled header for it cost a second a
# program. It compiles without one unless a header of the program, or one
# beside a source, declares a class for moc.
function(kalvix_skip_pch_of_empty_mocs name)
  get_target_property(sources ${name} SOURCES)
  foreach(src ${sources})
    get_filename_component(src ${src} ABSOLUTE)
    if(src MATCHES "\\.h$")
      set(header ${src})
    else()
      string(REGEX REPLACE "\\.[^./]+$" ".h" header ${src})
    endif()
    if(EXISTS ${header})
      file(STRINGS ${header} moc_classes REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(moc_classes)
        return()
      endif()
    endif()
  endforeach()
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(kalvix_library name dir)
  cmake_parse_arguments(ARG "QT;UI_ONLY" "" "LINKS;EXCLUDE" ${ARGN})
  if(ARG_UI_ONLY)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/ui/*.cpp)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER srcs EXCLUDE REGEX "/tests/")
    if(NOT ARG_QT)
      list(FILTER srcs EXCLUDE REGEX "/ui/")
    endif()
    foreach(sub ${ARG_EXCLUDE})
      list(FILTER srcs EXCLUDE REGEX "/${dir}/${sub}/")
    endforeach()
  endif()
  if(ARG_QT)
    file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${dir}/*.h)
    list(FILTER hdrs EXCLUDE REGEX "/tests/")
    list(APPEND srcs ${hdrs})
  endif()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} ${KALVIX_LIBRARY_TYPE} ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
  kalvix_fast_build(${name})
endfunction()

# The environment of the test programs: offscreen windows, and what a test
# would keep in the user's folders stays in the build tree.
set(KALVIX_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    "XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-home/config" "XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-home/data")

# kalvix_moc_wrapper(dir): gives every AUTOMOC target under dir the moc of
# cmake/moc_wrapper.sh.in, which reads Qt's headers only for the files whose
# output needs them (moc otherwise spends most of its time reading them).
# Called once at the end of the top-level list, after every target exists.
function(kalvix_moc_wrapper dir)
  get_target_property(KALVIX_REAL_MOC Qt5::moc IMPORTED_LOCATION)
  set(wrapper ${PROJECT_BINARY_DIR}/kalvix-moc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc_wrapper.sh.in ${wrapper} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  kalvix_moc_wrapper_under(${dir} ${wrapper})
endfunction()
function(kalvix_moc_wrapper_under dir wrapper)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    kalvix_moc_wrapper_under(${sub} ${wrapper})
  endforeach()
endfunction()

# kalvix_quiet_tests(entry...): ctest entries that keep to the clock of a
# child process or a pseudo-terminal (a simulator's answers, a server given a
# second to accept) and so must not run beside the test programs that load
# the processor. They carry the label "quiet": scripts/run_tests.sh runs every
# other entry first, and then these all at once (they wait far more than they
# compute).
function(kalvix_quiet_tests)
  set_tests_properties(${ARGN} PROPERTIES LABELS quiet)
endfunction()

# kalvix_build_marker(folder): the file that tells a program started from the
# folder that it runs from the build tree, not from an installation: it keeps
# its settings and files beside itself (kalvix::win::kBuildMarkerFile).
function(kalvix_build_marker folder)
  file(WRITE ${folder}/.kalvix-build
    "A Kalvix build tree: the programs started from this folder keep their settings and files here.\n")
endfunction()

function(kalvix_tests name dir)
  cmake_parse_arguments(ARG "QT" "" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(ARG_QT)
    file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND srcs ${hdrs})
  endif()
  list(FILTER srcs INCLUDE REGEX "/tests/")
  list(FILTER srcs INCLUDE REGEX "/${dir}/(.*/)?tests/")
  if(NOT ARG_QT)
    list(FILTER srcs EXCLUDE REGEX "/${dir}/(.*/)?ui/")
  endif()
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${dir}/${sub}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  # The test programs run from the build tree, as the program of build/program.
  kalvix_build_marker(${CMAKE_CURRENT_BINARY_DIR})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${KALVIX_TEST_COMPILE_OPTIONS} ${KALVIX_TEST_WARNING_OPTIONS})
  kalvix_fast_build(${name} TESTS)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} kalvix_test_folder GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KALVIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KALVIX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests/data")
  if(KALVIX_TEST_PER_CASE)
    gtest_discover_tests(${name}
      PROPERTIES ENVIRONMENT "${KALVIX_TEST_ENVIRONMENT}"
      DISCOVERY_TIMEOUT 60)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KALVIX_TEST_ENVIRONMENT}")
  endif()
endfunction()
