# Warnings, sanitizers and the compiler cache for every target of the tree.
add_compile_options(-Wall -Wextra -Werror=format-security -Wformat=2)

# Pools zero a record's storage and then run its constructor; GCC would drop that zeroing as a store
# to an object not yet alive.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-lifetime-dse>)
endif()

if(GORB_SANITIZE)
  set(GORB_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${GORB_SAN_FLAGS} -O1 -g)
  add_link_options(${GORB_SAN_FLAGS})
endif()

if(GORB_FUZZ)
  # Every module is built for coverage; only the fuzz programs link the fuzzer's own main.
  set(GORB_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${GORB_FUZZ_FLAGS} -fsanitize=fuzzer-no-link -O1 -g)
  add_link_options(${GORB_FUZZ_FLAGS})
endif()

# Symbol names in assertion and crash reports come from the dynamic symbol table.
add_link_options(-rdynamic)

find_program(GORB_CCACHE ccache)
if(GORB_CCACHE)
  # Paths are made relative to the source folder so a clone elsewhere still hits the cache.
  set(GORB_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${GORB_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${GORB_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${GORB_LAUNCHER})
endif()
