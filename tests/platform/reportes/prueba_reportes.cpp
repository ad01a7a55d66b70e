// El ejecutor de reportes: la gramática de la fórmula, la fórmula de un script, la vista previa
// y la impresión a PDF de un reporte sobre la base de demostración.
#include "demo/BaseTemporal.h"
#include "platform/ado/Ado.h"
#include "platform/reportes/EjecutorReportes.h"
#include "platform/reportes/FormulaReporte.h"
#include "platform/ui/InteraccionGuionada.h"
#include "tests/Soporte.h"

#include <QDir>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kError = QStringLiteral("Fórmula de selección no válida (posición ");

TEST(FormulaReporte, SeEscribeComoCondicionDeSql)
{
    struct Caso {
        const char* formula;
        const char* sql;
    };
    for (const Caso& c : {
             Caso{"", ""},
             Caso{"{T.A} = 1", "[A] = 1"},
             Caso{"{t.A} >= CDATE('01/02/2024') AND {T.B} = '   N'", "[A] >= '2024-02-01T00:00:00' AND [B] = '   N'"},
             Caso{"({T.A} = 'O''Brien' OR NOT {T.B} <> -2.5) and {T.C} like '%x%'",
                  "([A] = 'O''Brien' OR NOT [B] <> -2.5) AND [C] LIKE '%x%'"},
             Caso{"{T.A}<='x'OR{T.B}>.5", "[A] <= 'x' OR [B] > .5"},
             Caso{"{T.NUMERO ASIENTO} = 1 AND {T.DEBE-HABER} = 'D'", "[NUMERO ASIENTO] = 1 AND [DEBE-HABER] = 'D'"},
         })
        EXPECT_EQ(reportes::FormulaASql(QString::fromUtf8(c.formula), QStringLiteral("T")), QString::fromUtf8(c.sql))
            << c.formula;
}

TEST(FormulaReporte, LoQueNoEsDeLaGramaticaFalla)
{
    struct Caso {
        const char* formula;
        const char* error;
    };
    for (const Caso& c : {
             Caso{"{T.B} = 2 )", "11): sobra )."},
             Caso{"({T.A} = 1", "11): falta el paréntesis que cierra."},
             Caso{"{T.A} = 1; DROP TABLE T", "10): no se esperaba ;."},
             Caso{"{T.A} = 'x", "9): falta el apóstrofo que cierra el texto."},
             Caso{"{Otra.A} = 1", "1): el campo {Otra.A} no es de T."},
             Caso{"{T.A;B} = 1", "1): el campo se escribe {Tabla.Campo}."},
             Caso{"{T.A} = CDATE('31/02/2024')", "9): la fecha 31/02/2024 no es dd/mm/yyyy."},
             Caso{"{T.A} = 1  AND", "15): se esperaba un campo o un valor."},
             Caso{"{T.A} = <P>", "9): quedó un parámetro <P> sin valor."},
         }) {
        try {
            reportes::FormulaASql(QString::fromUtf8(c.formula), QStringLiteral("T"));
            ADD_FAILURE() << "debía fallar: " << c.formula;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), 5);
            EXPECT_EQ(e.Description(), kError + QString::fromUtf8(c.error)) << c.formula;
        }
    }
}

TEST(SentenciaReporte, ColumnasGruposYOrden)
{
    DefinicionReporte d;
    d.origen = QStringLiteral("MV_ASIENTOS");
    d.columnas = QStringList{"CUENTA", "DEBE-HABER", "NUMERO ASIENTO", "IMPORTE"};
    d.grupos = QStringList{"CUENTA"};
    d.orden = QStringList{"cuenta", "NUMERO ASIENTO"};
    EXPECT_EQ(EjecutorReportes::SentenciaReporte(d, QStringLiteral("{MV_ASIENTOS.DEBE-HABER} = 'D'")),
              "SELECT [CUENTA], [DEBE-HABER], [NUMERO ASIENTO], [IMPORTE] FROM MV_ASIENTOS WHERE [DEBE-HABER] = 'D' "
              "ORDER BY [CUENTA], [NUMERO ASIENTO]");
    d.columnas = QStringList{"CUENTA]; DROP TABLE X; --"};
    try {
        EjecutorReportes::SentenciaReporte(d, QString());
        ADD_FAILURE() << "debía fallar";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Description(), "La columna CUENTA]; DROP TABLE X; -- del reporte no es un nombre de columna.");
    }
}

TEST(FormulaReporte, TerminaConCifrasDeOtrasEscriturasYAnidamientoHondo)
{
    struct Caso {
        QString formula;
        const char* error;
    };
    const QString hondo = QString(100, u'(') + QStringLiteral("{T.A} = 1") + QString(100, u')');
    QString nots;
    for (int i = 0; i < 101; ++i)
        nots += QStringLiteral("NOT ");
    const Caso casos[] = {
        {QStringLiteral("{T.A} = \u0663"), "9): no se esperaba \u0663."},
        {QStringLiteral("{T.A} = \uFF13"), "9): no se esperaba \uFF13."},
        {QStringLiteral("{T.A} = 1\u0663"), "10): no se esperaba \u0663."},
        {QStringLiteral("{T.A} = -\uFF13"), "9): no se esperaba -."},
        {QStringLiteral("{T.A} = .\u0663"), "9): no se esperaba .."},
        {u'(' + hondo + u')', "101): demasiados paréntesis o NOT anidados."},
        {nots + QStringLiteral("{T.A} = 1"), "401): demasiados paréntesis o NOT anidados."},
        {QString(200000, u'(') + QStringLiteral("{T.A} = 1"), "101): demasiados paréntesis o NOT anidados."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula.left(40).toStdString());
        prueba::EnPlazo(5000, [&] {
            try {
                reportes::FormulaASql(c.formula, QStringLiteral("T"));
                ADD_FAILURE() << "debía fallar";
            } catch (const vb::VbError& e) {
                EXPECT_EQ(e.Number(), 5);
                EXPECT_EQ(e.Description(), kError + QString::fromUtf8(c.error));
            }
        });
    }
    EXPECT_EQ(reportes::FormulaASql(hondo, QStringLiteral("T")),
              QString(100, u'(') + QStringLiteral("[A] = 1") + QString(100, u')'));
    EXPECT_EQ(reportes::FormulaASql(QStringLiteral("{T.A} = CDATE ( '01/02/2024' ) OR {T.A}=-7.5"), QStringLiteral("T")),
              QStringLiteral("[A] = '2024-02-01T00:00:00' OR [A] = -7.5"));
}

TEST(ConvertirFormula, CondicionesDelWhereConMarcadores)
{
    EjecutorReportes r;
    struct Caso {
        const char* script;
        const char* formula;
    };
    for (const Caso& c : {
             Caso{"SELECT [Fecha], [Codigo]\r\nFROM VT_VENTAS with(nolock)\r\nWHERE 1 = 1\r\n AND Fecha >= '<P>'\r\n AND "
                  "Codigo = '<P>'\r\n  order by Fecha ",
                  "{VT_VENTAS.Fecha} >= '<P>' AND {VT_VENTAS.Codigo} = '<P>'"},
             Caso{"SELECT * FROM dbo.[STK] WHERE Deposito = <P> OR Stock < PuntoPedido OR [Zona] like 'A''B'",
                  "{STK.Deposito} = <P> OR {STK.Zona} LIKE 'A''B'"},
             Caso{"SELECT * FROM T", ""},
             Caso{"SELECT * FROM T WHERE Nombre = 'a and b' AND N = 3 GROUP BY X", "{T.Nombre} = 'a and b' AND {T.N} = 3"},
         }) {
        QString script = QString::fromUtf8(c.script);
        EXPECT_EQ(r.ConvertirFormula(script), QString::fromUtf8(c.formula)) << c.script;
    }
}

class EjecutarReporte : public PerfilRegional
{
protected:
    void SetUp() override
    {
        PerfilRegional::SetUp();
        ASSERT_TRUE(base.Valida());
        conexion = QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=") + base.RutaPrincipal()
                   + QStringLiteral(";Uid=DERVOLA;Pwd=secreto");
        reporte = QDir(dir.path()).filePath(QStringLiteral("ventas.rpt"));
        DefinicionReporte d;
        d.titulo = QStringLiteral("Ventas por cliente");
        d.origen = QStringLiteral("VT_VENTAS");
        d.columnas = QStringList{"Fecha", "Cliente", "Importe"};
        d.totales = QStringList{"Importe"};
        d.orden = QStringList{"Fecha"};
        prueba::Escribir(reporte, EjecutorReportes::EscribirDefinicion(d));
    }
    void Correr(short destino, QString formula)
    {
        r.DestinoSalida(destino);
        QStringList parametros(6);
        vb::Variant aux;
        QString a, b, c;
        r.EjecutarReporte(reporte, parametros, formula, conexion, aux, nullptr, nullptr, nullptr, nullptr, a, b, c);
    }
    // Las filas de la misma consulta, leídas con SQL propio.
    QString Esperado(const QString& where)
    {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT Fecha, Cliente, Importe FROM VT_VENTAS WHERE ") + where + QStringLiteral(" ORDER BY Fecha"),
                conexion, ado::adOpenForwardOnly, ado::adLockReadOnly);
        QString texto = QStringLiteral("Ventas por cliente\nFecha\tCliente\tImporte\n");
        double total = 0;
        while (!rs.EOF()) {
            texto += rs.Fields[0].Value().toString() + u'\t' + rs.Fields[1].Value().toString() + u'\t'
                     + rs.Fields[2].Value().toString() + u'\n';
            total += rs.Fields[2].Value().toDouble();
            rs.MoveNext();
        }
        return texto + QStringLiteral("Total\t\t") + vb::Variant(total).toString() + u'\n';
    }

    demo::BaseTemporal base{demo::BaseTemporal::Principal};
    QTemporaryDir dir;
    QString conexion, reporte;
    EjecutorReportes r;
};

TEST_F(EjecutarReporte, ImprimeAPdfLasFilasDeLaFormula)
{
    EXPECT_NE(r.DestinoImpresora(), r.DestinoVentana());
    r.ArchivoPdf = QDir(dir.path()).filePath(QStringLiteral("r.pdf"));
    ado::Recordset cliente;
    cliente.Open(QStringLiteral("SELECT MIN(Codigo) FROM VT_VENTAS"), conexion);
    const QString codigo = cliente.Fields[0].Value().toString();
    Correr(r.DestinoImpresora(), QStringLiteral("{VT_VENTAS.Codigo} = '") + codigo + QStringLiteral("'"));
    const QString esperado = Esperado(QStringLiteral("Codigo = '") + codigo + u'\'');
    EXPECT_EQ(r.UltimoTexto(), esperado);
    EXPECT_GE(esperado.count(u'\n'), 4) << esperado.toStdString();
    EXPECT_TRUE(prueba::Bytes(r.ArchivoPdf).startsWith("%PDF"));
}

TEST_F(EjecutarReporte, VistaPreviaModal)
{
    QWidget* mostrado = nullptr;
    ui::Guion().RegistrarModal(QStringLiteral("VistaPreviaReporte"), [&](QWidget* w) {
        mostrado = w;
        w->hide();
    });
    Correr(r.DestinoVentana(), QStringLiteral("{VT_VENTAS.Importe} > 0"));
    ASSERT_NE(mostrado, nullptr);
    EXPECT_EQ(ui::Guion().Modales(), QStringList{"VistaPreviaReporte"});
    EXPECT_EQ(r.UltimoTexto(), Esperado(QStringLiteral("Importe > 0")));
}

TEST_F(EjecutarReporte, FallasConTextoClaroYSinLaCadenaDeConexion)
{
    auto falla = [&](const QString& formula) -> QString {
        try {
            Correr(r.DestinoVentana(), formula);
        } catch (const vb::VbError& e) {
            return e.Description();
        }
        return QStringLiteral("(sin error)");
    };
    prueba::Escribir(reporte, "MZ no es un reporte");
    EXPECT_EQ(falla(QString()), QStringLiteral("El archivo ventas.rpt no es una definición de reporte."));
    prueba::Escribir(reporte, EjecutorReportes::EscribirDefinicion({}));
    EXPECT_EQ(falla(QString()), QStringLiteral("El reporte no tiene tabla de origen: complete su definición."));
    const QString programa = QDir(dir.path()).filePath(QStringLiteral("ventas.sh"));
    QFile::copy(reporte, programa);
    reporte = programa;
    EXPECT_EQ(falla(QString()), QStringLiteral("Sólo se ejecutan archivos de reporte (.rpt)."));

    reporte = QDir(dir.path()).filePath(QStringLiteral("x.rpt"));
    DefinicionReporte d;
    d.origen = QStringLiteral("NO_EXISTE");
    prueba::Escribir(reporte, EjecutorReportes::EscribirDefinicion(d));
    conexion = QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=") + dir.path()
               + QStringLiteral("/falta/base.db;Uid=DERVOLA;Pwd=secreto");
    const QString texto = falla(QString());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se pudieron leer los datos del reporte: "))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("secreto"))) << texto.toStdString();
}

} // namespace
