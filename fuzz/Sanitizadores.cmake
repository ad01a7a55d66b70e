# Compilación para fuzzing: clang, libFuzzer, ASan y UBSan en todas las bibliotecas del
# proyecto (los ejecutables de fuzz/ agregan -fsanitize=fuzzer al enlazar).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "DERVOLA_BUILD_FUZZ pide clang: configure con CC=clang CXX=clang++ (scripts/fuzz.sh)")
endif()
set(DERVOLA_SANITIZADORES -fsanitize=address,undefined)
add_compile_options(${DERVOLA_SANITIZADORES} -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer -g)
add_link_options(${DERVOLA_SANITIZADORES})
