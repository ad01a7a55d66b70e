# dervola_prueba(nombre FUENTES ... LIBS ...)
# Un ejecutable GoogleTest por carpeta de pruebas, sin ventana (offscreen).
# MAIN prueba_main_kit: el arranque que además registra el kit de interfaz y el objeto de
# consultas en el núcleo.
function(dervola_prueba nombre)
  cmake_parse_arguments(P "" "MAIN" "FUENTES;LIBS" ${ARGN})
  if(NOT P_MAIN)
    set(P_MAIN prueba_main)
  endif()
  add_executable(${nombre} ${P_FUENTES})
  target_link_libraries(${nombre} PRIVATE ${P_LIBS} GTest::gtest GTest::gmock ${P_MAIN})
  add_test(NAME ${nombre} COMMAND ${nombre})
  set_tests_properties(${nombre} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;DERVOLA_TEST_SRC=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()
