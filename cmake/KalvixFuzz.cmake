# The storage fuzz targets (platform/storage/fuzz): arbitrary bytes opened as
# a compound file, as a document through the structured-storage layer, and as
# a document through the document store. The frames target (kalvix/comms/fuzz)
# reads arbitrary bytes as logger frames and radio pieces; the idf target
# (kalvix/prediction/fuzz) reads IDF boards; the legacy target
# (kalvix/model/legacy/fuzz) reads version-4 run files and converts them.
#
# KALVIX_FUZZ=ON (with clang; scripts/fuzz.sh configures build-fuzz/ so) builds
# them as libFuzzer programs <name>_fuzzer, everything instrumented with
# AddressSanitizer and UBSan. In every other build each target is built as a
# replay program <name>_fuzz_replay that runs the seed corpus once, and ctest
# runs it, so every kept input stays handled in the normal build.
set(KALVIX_FUZZ_DIR ${PROJECT_SOURCE_DIR}/platform/storage/fuzz)
set(KALVIX_FUZZ_CORPUS ${KALVIX_FUZZ_DIR}/corpus)

# The replay programs share one main, compiled once for all of them.
if(NOT KALVIX_FUZZ)
  add_library(kalvix_fuzz_replay_main OBJECT ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
  target_compile_options(kalvix_fuzz_replay_main PRIVATE ${KALVIX_TEST_COMPILE_OPTIONS})
endif()

# kalvix_fuzz_target(name source [DIR folder] libraries...): the source and
# its corpus/ folder sit in DIR (default the storage fuzz folder).
function(kalvix_fuzz_target name source)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  set(dir ${KALVIX_FUZZ_DIR})
  set(corpus ${KALVIX_FUZZ_CORPUS})
  if(ARG_DIR)
    set(dir ${ARG_DIR})
    set(corpus ${ARG_DIR}/corpus)
  endif()
  if(KALVIX_FUZZ)
    add_executable(${name}_fuzzer ${dir}/${source})
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    set(program ${name}_fuzzer)
  else()
    add_executable(${name}_fuzz_replay ${dir}/${source} $<TARGET_OBJECTS:kalvix_fuzz_replay_main>)
    target_compile_options(${name}_fuzz_replay PRIVATE ${KALVIX_TEST_COMPILE_OPTIONS})
    add_test(NAME ${name}_fuzz_corpus COMMAND ${name}_fuzz_replay ${corpus})
    set(program ${name}_fuzz_replay)
  endif()
  target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${program} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
endfunction()

kalvix_fuzz_target(storage compound_fuzzer.cc platform_storage)
kalvix_fuzz_target(structured structured_fuzzer.cc kalvix_storage)
kalvix_fuzz_target(store store_fuzzer.cc kalvix_storage)
kalvix_fuzz_target(frames frames_fuzzer.cc DIR ${PROJECT_SOURCE_DIR}/kalvix/comms/fuzz kalvix_comms)
# The IDF readers: a board file and its library file, the board stored and
# reloaded and built into nodes.
kalvix_fuzz_target(idf idf_fuzzer.cc DIR ${PROJECT_SOURCE_DIR}/kalvix/prediction/fuzz kalvix_prediction)
# Version-4 run files: every pass read, its values derived, the file converted.
kalvix_fuzz_target(legacy legacy_fuzzer.cc DIR ${PROJECT_SOURCE_DIR}/kalvix/model/legacy/fuzz kalvix_model)
# The OPC UA decoders and the UA TCP framing and chunk assembly.
kalvix_fuzz_target(opcua opcua_fuzzer.cc DIR ${PROJECT_SOURCE_DIR}/platform/opc/fuzz platform_opc)
