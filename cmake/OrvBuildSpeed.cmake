# What keeps a cold build short: a fast linker, unity batches, line tables only in the test and
# sanitizer builds, and a precompiled toolkit header where it was measured to pay.
include(CheckCXXSourceCompiles)

# Linker: mold, else lld, else the compiler's default. A choice that cannot link a program
# here falls back to the default.
set(ORV_LINKER auto CACHE STRING "Linker to use: auto, mold, lld or default")
set_property(CACHE ORV_LINKER PROPERTY STRINGS auto mold lld default)
if(ORV_LINKER STREQUAL "auto")
  set(_orv_linker_candidates mold lld)
elseif(ORV_LINKER STREQUAL "default")
  set(_orv_linker_candidates)
elseif(ORV_LINKER MATCHES "^(mold|lld)$")
  set(_orv_linker_candidates ${ORV_LINKER})
else()
  message(FATAL_ERROR "ORV_LINKER is ${ORV_LINKER}: use auto, mold, lld or default")
endif()
set(ORV_LINKER_USED default)
foreach(linker IN LISTS _orv_linker_candidates)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=${linker})
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("int main() { return 0; }" ORV_LINKER_${linker}_WORKS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_QUIET)
  if(ORV_LINKER_${linker}_WORKS)
    add_link_options(-fuse-ld=${linker})
    set(ORV_LINKER_USED ${linker})
    break()
  endif()
endforeach()
message(STATUS "Linker: ${ORV_LINKER_USED}")

# Unity builds: the sources of each library and test program are compiled in batches, so that
# the headers they share are read once per batch.
option(ORV_UNITY_BUILD "Compile the sources of each target in batches" ON)
set(ORV_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")
if(ORV_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ORV_UNITY_BATCH_SIZE})
endif()

# orv_compile_alone(<source> <reason>)
# Keeps a source of the current folder out of the unity batches: its file-local names or macros
# would clash with its batch mates', it is generated, or it has flags of its own. The reason is
# for the reader.
function(orv_compile_alone source reason)
  if(reason STREQUAL "")
    message(FATAL_ERROR "orv_compile_alone(${source}): give the reason")
  endif()
  get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_source_file_property(generated ${path} GENERATED)
  if(NOT generated AND NOT EXISTS ${path})
    message(FATAL_ERROR "orv_compile_alone: ${path} does not exist")
  endif()
  set_source_files_properties(${path} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Debug information: the test build (RelWithDebInfo) and the sanitizer builds (Debug) keep line
# tables only, enough for a backtrace; the release build has none to trim.
add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-g1>)

# orv_wx_pch(<target>)
# Precompiles the toolkit's headers for a GUI target whose sources spend most of their time
# reading them; only where it was measured to pay.
option(ORV_WX_PCH "Precompile the toolkit's headers for the GUI targets where it pays" ON)
function(orv_wx_pch target)
  if(ORV_WX_PCH AND TARGET ${target})
    target_precompile_headers(${target} PRIVATE <wx/wx.h>)
  endif()
endfunction()
