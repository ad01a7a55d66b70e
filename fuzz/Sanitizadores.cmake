# ASan y UBSan con clang en todo el proyecto: la compilación para fuzzing (scripts/fuzz.sh, que
# agrega libFuzzer) y la de las pruebas con sanitizadores (scripts/sanitizadores.sh).
# Los ejecutables de fuzz/ agregan -fsanitize=fuzzer al enlazar.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ASan y UBSan se compilan con clang: configure con CC=clang CXX=clang++ (scripts/fuzz.sh, scripts/sanitizadores.sh)")
endif()
set(DERVOLA_SANITIZADORES_OPCIONES -fsanitize=address,undefined)
add_compile_options(${DERVOLA_SANITIZADORES_OPCIONES} -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
if(DERVOLA_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
add_link_options(${DERVOLA_SANITIZADORES_OPCIONES})
