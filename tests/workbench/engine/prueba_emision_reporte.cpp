// Fórmula de emisión de un reporte: el ejemplo, sus variantes y los trozos que se quitan.
#include "tests/Soporte.h"
#include "workbench/engine/ModReportes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Fila {
    const char* parametro;
    const char* valor;
    bool fecha = false;
};

// Emite con las filas dadas; Zona y Codigo son textos de 4 y 10, Cuenta de 10, lo demás numérico.
QString Emitir(const char* formula, std::vector<Fila> filas, QStringList* consultas = nullptr)
{
    auto fila = [&](int n) {
        if (n > int(filas.size()))
            throw vb::VbError(30009, QStringLiteral("Valor de Row no válido"));
        const Fila& f = filas[size_t(n - 1)];
        return ParametroEmision{QString::fromUtf8(f.parametro), QString::fromUtf8(f.valor), f.fecha};
    };
    auto tamano = [&](const QString& tabla, const QString& campo) -> long {
        if (consultas)
            *consultas << tabla + u'.' + campo;
        return campo == u"Zona" ? 4 : campo == u"Codigo" || campo.toUpper() == u"CUENTA" ? 10 : 0;
    };
    return ArmarFormulaEmision(QString::fromUtf8(formula), fila, tamano).trimmed();
}

TEST(FormulaEmision, ElEjemploYSuVarianteConLaPrimeraFilaEnBlanco)
{
    const char* formula = "{Tabla.Desde} >= '<P>' AND {Tabla.Zona} = '<P>' AND {Tabla.Tipo} = 'A'";
    EXPECT_EQ(Emitir(formula, {{"{Tabla.Desde}", "01/01/2024", true}, {"{Tabla.Zona}", "N"}}),
              QStringLiteral("{Tabla.Desde} >= CDATE('01/01/2024') AND {Tabla.Zona} = '   N'  AND {Tabla.Tipo} = 'A'"));
    EXPECT_EQ(Emitir(formula, {{"{Tabla.Desde}", " ", true}, {"{Tabla.Zona}", "N"}}),
              QStringLiteral("{Tabla.Zona} = '   N'  AND {Tabla.Tipo} = 'A'"));
}

TEST(FormulaEmision, CasosDeLosTrozos)
{
    struct Caso {
        const char* formula;
        std::vector<Fila> filas;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        // Sin marcadores: sólo el recorte y el conector del principio; los saltos pasan a blancos.
        {"AND {T.A} = 1\r\nOR\t{T.B} = 2", {}, "{T.A} = 1  OR {T.B} = 2"},
        {"{T.A} = '<P>'\r\nAND {T.B} = 3", {{"{T.A}", "x"}}, "{T.A} = 'x'   AND {T.B} = 3"},
        // Todo en blanco: queda lo que sigue al último marcador, sin su conector.
        {"{T.A} = <P> AND {T.B} = <P> AND {T.C} = 'z'", {{"{T.A}", ""}, {"{T.B}", ""}}, "{T.C} = 'z'"},
        {"{T.A} = <P>", {{"{T.A}", ""}}, ""},
        // Un trozo quitado deja sus paréntesis.
        {"({T.A} = <P> OR {T.B} = <P>)", {{"{T.A}", ""}, {"{T.B}", "2"}}, "({T.B} = 2 )"},
        {"({T.A} = <P> OR {T.B} = <P>) AND {T.C} = <P>", {{"{T.A}", ""}, {"{T.B}", ""}, {"{T.C}", "5"}}, "{T.C} = 5"},
        {"{T.C} = <P> AND NOT ({T.A} = <P>)", {{"{T.C}", "5"}, {"{T.A}", ""}}, "{T.C} = 5"},
        // Texto de 10 a la derecha; Cuenta recortado; numérico tal cual.
        {"{T.Codigo} = '<P>'", {{"{T.Codigo}", "123"}}, "{T.Codigo} = '       123'"},
        {"{T.Cuenta} = '<P>'", {{"{T.Cuenta}", " 123 "}}, "{T.Cuenta} = '123'"},
        {"{T.N} = <P>", {{"{T.N}", "123"}}, "{T.N} = 123"},
        // Cada marcador consume sólo su trozo.
        {"{T.A} = <P> AND {T.A} = <P>", {{"{T.A}", "1"}, {"{T.A}", "2"}}, "{T.A} = 1 AND {T.A} = 2"},
        // Los apóstrofos de un valor entre apóstrofos se duplican, también en la fecha.
        {"{T.Zona} = '<P>' OR {T.D} = '<P>'", {{"{T.Zona}", "O'B"}, {"{T.D}", "1'", true}},
         "{T.Zona} = ' O''B' OR {T.D} = CDATE('1''')"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Emitir(c.formula, c.filas), QString::fromUtf8(c.esperado)) << c.formula;
}

TEST(FormulaEmision, ElTamanoSeBuscaSoloParaUnaTablaDeNombreSimple)
{
    QStringList consultas;
    Emitir("{T;DROP TABLE V_TA_SCRIPT--.Zona} = '<P>' AND {VT_VENTAS.Zona} = '<P>' AND {.Zona} = '<P>'",
           {{"{T;DROP TABLE V_TA_SCRIPT--.Zona}", "a"}, {"{VT_VENTAS.Zona}", "b"}, {"{.Zona}", "c"}}, &consultas);
    EXPECT_EQ(consultas, QStringList{"VT_VENTAS.Zona"});
    // Más marcadores que filas: el error de la fila.
    EXPECT_EQ(NUMERO_ERROR_VB(Emitir("{T.A} = <P> AND {T.B} = <P>", {{"{T.A}", "1"}})), 30009);
}

TEST(FormulaEmision, CopiaArchivosDeCualquierLargo)
{
    QTemporaryDir dir;
    const QString origen = QDir(dir.path()).filePath("o.rpt"), destino = QDir(dir.path()).filePath("d.rpt");
    for (qsizetype largo : {qsizetype(0), qsizetype(1), qsizetype(32767), qsizetype(32769), qsizetype(3 * 65536 + 5)}) {
        QByteArray bytes(largo, '\0');
        for (qsizetype i = 0; i < largo; ++i)
            bytes[i] = char(i * 7 + 3);
        prueba::Escribir(origen, bytes);
        QFile::remove(destino);
        ASSERT_TRUE(CopiarArchivoEntero(origen, destino)) << largo;
        EXPECT_EQ(prueba::Bytes(destino), bytes) << largo;
    }
    EXPECT_FALSE(CopiarArchivoEntero(QDir(dir.path()).filePath("falta"), destino));
    EXPECT_FALSE(CopiarArchivoEntero(origen, QDir(dir.path()).filePath("no/hay/carpeta.rpt")));
}

} // namespace
