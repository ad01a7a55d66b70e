/*
 * Checks running a list of steps in order, with error handling in the style of VB. When a step
 * throws, the exception reaches the handler as a VbError with the step's number, counted from 1,
 * and the reply decides whether to repeat, go on or stop; without a handler it leaves Ejecutar.
 * EjecutarSinErrores needs no handler and goes on after each failure. TurnoEntrePasos adds a
 * callback that runs between steps while the object lives.
 */
#include "tests/Soporte.h"
#include "platform/vb/Pasos.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace vb;

TEST(PasosPrueba, RespuestasDelManejador)
{
    struct Caso
    {
        int respuesta;
        bool resultado;
        const char* corrida; // pasos que corrieron
        int pasoFallido;
    };
    const Caso casos[] = {
        {4, true, "1 2 2 3", 0},  // Reintentar: el paso 2 falla una vez y vuelve a correr
        {5, true, "1 2 3", 0},    // Ignorar: sigue con el paso 3
        {2, false, "1 2", 2},     // Cancelar: sale
        {3, false, "1 2", 2},     // Anular: sale
        {1, false, "1 2", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        QStringList corrida;
        // Lives outside the step so that it survives a retry. Without it the step would fail each
        // time and reply 4 would repeat it forever.
        int fallos = 0;
        // Declared before the steps because the lambdas capture these locals by reference and use
        // them during Ejecutar.
        QList<int> pasosInformados;
        Pasos pasos([&](const VbError& e, int paso) {
            EXPECT_EQ(e.Number(), 3704);
            EXPECT_EQ(e.Description(), "cerrado");
            pasosInformados << paso;
            return c.respuesta;
        });
        pasos.Agregar([&] { corrida << "1"; })
            .Agregar([&] {
                corrida << "2";
                // The increment comes after the comparison, so the first pass sees 0 and throws,
                // and a second one sees 1 and finishes.
                if (fallos++ == 0)
                    throw VbError(3704, "cerrado", "ADODB.Recordset");
            })
            .Agregar([&] { corrida << "3"; });
        EXPECT_EQ(pasos.Ejecutar(), c.resultado);
        EXPECT_EQ(corrida.join(' '), c.corrida);
        // The failed step stays at 0 when the run reaches its end, even though an error occurred;
        // the error itself remains in UltimoError, as checked below.
        EXPECT_EQ(pasos.PasoFallido(), c.pasoFallido);
        EXPECT_EQ(pasosInformados, QList<int>{2});
        ASSERT_TRUE(pasos.UltimoError().has_value());
        EXPECT_EQ(pasos.UltimoError()->Source(), "ADODB.Recordset");
        // Stopping through the handler's reply is not the same as leaving through Salir.
        EXPECT_FALSE(pasos.Salio());
    }
}

TEST(PasosPrueba, OtrasExcepcionesSeTraducenAVbError)
{
    long numero = 0;
    QString descripcion;
    // An exception that isn't a VbError is passed to the handler with a general number and its
    // what() as the description. Reply 5 ignores it, so the run ends in true.
    const bool ok = EjecutarPasos({[] { throw std::runtime_error("sin disco"); }},
                                  [&](const VbError& e, int) {
                                      numero = e.Number();
                                      descripcion = e.Description();
                                      return 5;
                                  });
    EXPECT_TRUE(ok);
    EXPECT_EQ(numero, -2147467259);
    EXPECT_EQ(descripcion, "sin disco");
}

TEST(PasosPrueba, SalirTerminaSinError)
{
    QStringList corrida;
    // The handler would answer 5, to go on. If Salir reached it as an error, step 3 would run and
    // the trace would be "1 2 3".
    Pasos pasos([](const VbError&, int) { return 5; });
    pasos << [&] { corrida << "1"; } << [&] {
        corrida << "2";
        Pasos::Salir();
    } << [&] { corrida << "3"; };
    EXPECT_TRUE(pasos.Ejecutar());
    EXPECT_TRUE(pasos.Salio());
    EXPECT_EQ(corrida.join(' '), "1 2");
    EXPECT_EQ(pasos.PasoFallido(), 0);
}

TEST(PasosPrueba, SinManejadorElErrorSale)
{
    Pasos pasos;
    pasos << [] { throw VbError(13, "No coinciden los tipos"); };
    try {
        pasos.Ejecutar();
        // Reached only if nothing was thrown; otherwise the test would pass without checking the
        // error.
        FAIL() << "tenía que salir el error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number(), 13);
        EXPECT_STREQ(e.what(), "13: No coinciden los tipos");
    }
}

TEST(PasosPrueba, ErroresEstandar)
{
    const VbError e = VbError::Estandar(6);
    EXPECT_EQ(e.Description(), "Desbordamiento");
    EXPECT_EQ(VbError::Estandar(13).Description(), "No coinciden los tipos");
    EXPECT_EQ(VbError::Estandar(94).Description(), QStringLiteral("Uso no válido de Null"));
    bool lanzado = false;
    try {
        // The description is left empty, and the error then carries the standard text for number
        // 5.
        Err_Raise(5, {}, "Modulo");
    } catch (const VbError& x) {
        lanzado = true;
        EXPECT_EQ(x.Number(), 5);
        EXPECT_EQ(x.Source(), "Modulo");
        EXPECT_EQ(x.Description(), QStringLiteral("Llamada a procedimiento o argumento no válido"));
    }
    EXPECT_TRUE(lanzado);
}

// Sin errores: cada paso corre aunque el anterior falle, con errores de VB o de C++.
TEST(PasosPrueba, EjecutarSinErroresSigueConElPasoSiguiente)
{
    std::vector<int> corridos;
    vb::EjecutarSinErrores({
        [&] { corridos.push_back(1); throw vb::VbError(5, "uno"); },
        [&] { corridos.push_back(2); throw std::runtime_error("dos"); },
        [&] { corridos.push_back(3); },
    });
    // The parentheses around the vector keep the macro from taking the commas of the list as
    // separate arguments.
    EXPECT_EQ(corridos, (std::vector<int>{1, 2, 3}));
}

// El turno corre después de cada paso terminado sin error, también en corridas anidadas, no
// dentro de sí mismo, y deja de correr al destruirse (vuelve el anterior).
TEST(PasosPrueba, TurnoEntrePasos)
{
    QStringList corrida;
    // The third step starts a run of its own, which tests the nested case. The same lambda is used
    // with and without a turn.
    auto correr = [&] {
        EjecutarSinErrores({
            [&] { corrida << "a"; },
            [&] {
                corrida << "b";
                throw VbError(5, "falla");
            },
            [&] { EjecutarSinErrores({[&] { corrida << "n"; }}); },
        });
    };
    {
        TurnoEntrePasos anterior([&] { corrida << "T0"; });
        {
            TurnoEntrePasos turno([&] {
                corrida << "T";
                // Un paso que corre dentro del turno no vuelve a darlo.
                EjecutarSinErrores({[&] { corrida << "t"; }});
            });
            correr();
            // "a" ends and gives T, whose inner step writes t without another turn. "b" throws and
            // gives none. "n" gives a turn on ending inside the nested run, and the step that
            // contains it gives one more.
            EXPECT_EQ(corrida.join(' '), "a T t b n T t T t");
        }
        corrida.clear();
        EjecutarSinErrores({[&] { corrida << "x"; }});
        // The inner turn has been destroyed, so the one before it answers again.
        EXPECT_EQ(corrida.join(' '), "x T0");
        // En otro hilo no corre.
        QStringList otroHilo;
        // The join comes before the check because the thread writes to a local of this test.
        std::thread([&] { EjecutarSinErrores({[&] { otroHilo << "y"; }}); }).join();
        EXPECT_EQ(otroHilo, QStringList{"y"});
    }
    corrida.clear();
    correr();
    EXPECT_EQ(corrida.join(' '), "a b n");
}
