# The storage fuzz targets (platform/storage/fuzz): arbitrary bytes opened as
# a compound file, as a document through the structured-storage layer, and as
# a document through the document store; and the IDF target of the boards.
#
# KALVIX_FUZZ=ON (with clang; scripts/fuzz.sh configures build-fuzz/ so) builds
# them as libFuzzer programs <name>_fuzzer, everything instrumented with
# AddressSanitizer and UBSan. In every other build each target is built as a
# replay program <name>_fuzz_replay that runs the seed corpus once, and ctest
# runs it, so every kept input stays handled in the normal build.
set(KALVIX_FUZZ_DIR ${PROJECT_SOURCE_DIR}/platform/storage/fuzz)
set(KALVIX_FUZZ_CORPUS ${KALVIX_FUZZ_DIR}/corpus)

function(kalvix_fuzz_target name source)
  if(KALVIX_FUZZ)
    add_executable(${name}_fuzzer ${KALVIX_FUZZ_DIR}/${source})
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    set(program ${name}_fuzzer)
  else()
    add_executable(${name}_fuzz_replay ${KALVIX_FUZZ_DIR}/${source} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
    target_compile_options(${name}_fuzz_replay PRIVATE ${KALVIX_TEST_COMPILE_OPTIONS})
    add_test(NAME ${name}_fuzz_corpus COMMAND ${name}_fuzz_replay ${KALVIX_FUZZ_CORPUS})
    set(program ${name}_fuzz_replay)
  endif()
  target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${program} PRIVATE ${ARGN})
endfunction()

kalvix_fuzz_target(storage compound_fuzzer.cc platform_storage)
kalvix_fuzz_target(structured structured_fuzzer.cc kalvix_storage)
kalvix_fuzz_target(store store_fuzzer.cc kalvix_storage)

# The IDF readers (kalvix/prediction/fuzz): a board file and its library file,
# the board stored and reloaded and built into nodes.
set(KALVIX_FUZZ_DIR ${PROJECT_SOURCE_DIR}/kalvix/prediction/fuzz)
set(KALVIX_FUZZ_CORPUS ${KALVIX_FUZZ_DIR}/corpus)
kalvix_fuzz_target(idf idf_fuzzer.cc kalvix_prediction)
