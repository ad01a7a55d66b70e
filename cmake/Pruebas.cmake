# dervola_prueba(nombre FUENTES ... LIBS ...)
# Un ejecutable GoogleTest por carpeta de pruebas, sin ventana (offscreen).
# MAIN prueba_main_kit: el arranque que además registra el kit de interfaz y el objeto de
# consultas en el núcleo.
# NAVEGADOR: las pruebas abren el navegador. Con los sanitizadores, ASan no mira allí si el tamaño
# de un delete es el del new (el motor del navegador, Chromium, borra sus objetos por una base de
# otro tamaño y ASan no deja suprimir ese informe por biblioteca), y LeakSanitizer ignora las fugas
# de las bibliotecas del navegador que lista tests/lsan-navegador.supp.
function(dervola_prueba nombre)
  cmake_parse_arguments(P "NAVEGADOR" "MAIN" "FUENTES;LIBS" ${ARGN})
  if(NOT P_MAIN)
    set(P_MAIN prueba_main)
  endif()
  add_executable(${nombre} ${P_FUENTES})
  target_link_libraries(${nombre} PRIVATE ${P_LIBS} GTest::gtest GTest::gmock ${P_MAIN})
  add_test(NAME ${nombre} COMMAND ${nombre})
  set_tests_properties(${nombre} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;DERVOLA_TEST_SRC=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600)
  if(P_NAVEGADOR AND DERVOLA_SANITIZADORES)
    set_tests_properties(${nombre} PROPERTIES
      ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0;LSAN_OPTIONS=string_append::suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-navegador.supp;UBSAN_OPTIONS=string_append::suppressions=${CMAKE_SOURCE_DIR}/tests/ubsan-navegador.supp")
  endif()
endfunction()
