# Libraries compile in batches of sources: most of a file's compile time is
# the headers it shares with its neighbours. The debug preset turns it off, so
# that editing one file recompiles that file alone.
option(LDG_UNITY "Compile the libraries in batches" ON)
# The batches shift as files come and go, and two files that each keep a name
# of their own (a constant, a helper in an unnamed namespace) then meet in one
# batch and stop compiling. `batch_names` compiles each batched library as a
# single batch, for errors only, so such a pair shows before it meets:
# `cmake --build --preset asan --target batch_names` (scripts/test runs it;
# tests/cmake/batch_names_test.sh shows it finds such a pair).
if(NOT EMSCRIPTEN)
  add_custom_target(batch_names)
endif()
function(ldg_batch target)
  if(LDG_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  if(NOT EMSCRIPTEN)
    get_target_property(sources ${target} SOURCES)
    set(whole ${target}_as_one_batch)
    add_library(${whole} OBJECT EXCLUDE_FROM_ALL ${sources})
    set_target_properties(${whole} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    # The library's own settings, with what its dependencies give it.
    target_include_directories(${whole} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${whole} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_compile_options(${whole} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS> -fsyntax-only)
    add_dependencies(batch_names ${whole})
  endif()
endfunction()
