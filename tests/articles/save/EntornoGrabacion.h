#pragma once
// Entorno de las pruebas de la grabación de artículos: copia de la base de demostración con la
// base de la sucursal y la del grupo, configuración a mano y lecturas de una columna.
#include "tests/database/Entorno.h"

#include "articles/save/GrabaArticulo.h"
#include "articles/save/ModGruposEmp.h"
#include "platform/vb/Conversiones.h"

#include <QRegularExpression>

class EntornoGrabacion : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        for (const QString& base : {QStringLiteral("DERVOLA_SUC1"), QStringLiteral("DERVOLA_GRUPO")}) {
            QString error;
            ASSERT_TRUE(demo::ConstruirBaseDemo(demo::ArchivoBase(Programa(), base), &error)) << error.toStdString();
        }
        AbrirPrincipal();
        // Sin imagen: la copia y el borrado los anota la prueba.
        g.Ganchos.GeneraThumbs = [this](const QString& carpeta, const QString& ruta, const QString& codigo,
                                        QString& guardado) {
            copias << carpeta + QLatin1Char('|') + ruta + QLatin1Char('|') + codigo;
            guardado = carpeta + QLatin1Char('/') + codigo + QStringLiteral(".jpg");
            return true;
        };
        g.Ganchos.BorraImagenes = [this](const QString& carpeta, const QString& codigo) {
            borrados << carpeta + QLatin1Char('|') + codigo;
        };
        g.Ganchos.DeshaceImagenes = [this](const QString& carpeta, const QString& codigo) {
            deshechos << carpeta + QLatin1Char('|') + codigo;
        };
        g.CarpetaImagenes = QStringLiteral("IMAGENES");
    }

    void TearDown() override
    {
        gDBGrupo.LiberarParaPruebas();
        gRsBases.LiberarParaPruebas();
        EntornoDatos::TearDown();
    }

    static void Ejecutar(const QString& sentencia) { Cnn().Execute(sentencia); }

    static void Fijar(const QString& clave, const QString& valor)
    {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave.toUpper()));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', '%1', '%2', '')")
                     .arg(clave.toUpper(), valor));
    }

    // Primer valor de la consulta ("<ninguna>" sin filas), en la base principal o en otra.
    static QString Leer(const QString& sentencia, const QString& base = {})
    {
        if (base.isEmpty()) {
            ado::Recordset rs = Cnn().Execute(sentencia);
            return rs.EOF() ? QStringLiteral("<ninguna>") : vb::CStr(gUtil->ValorNoNulo(rs.Fields[0].Value()));
        }
        ado::Connection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=%1;").arg(base));
        ado::Recordset rs = cn.Execute(sentencia);
        const QString valor = rs.EOF() ? QStringLiteral("<ninguna>") : vb::CStr(gUtil->ValorNoNulo(rs.Fields[0].Value()));
        cn.Close();
        return valor;
    }

    static QString Cuenta(const char* tabla, const QString& base = {})
    {
        return Leer(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabla)), base);
    }

    // Las sentencias del último lote, sin las vacías y con las fechas como <F>.
    QStringList Lote() const
    {
        static const QRegularExpression fecha(QStringLiteral("'\\d{8} \\d\\d:\\d\\d:\\d\\d'"));
        QStringList lote;
        for (QString s : g.SentenciasSQL)
            if (!s.trimmed().isEmpty())
                lote << s.replace(fecha, QStringLiteral("<F>"));
        return lote;
    }

    // Un artículo nuevo con rubro nuevo, marca escrita y unidad en blanco.
    static DatosArticulo Nuevo()
    {
        DatosArticulo d;
        d.Descripcion = QStringLiteral("GALLETITAS O'NEILL");
        d.IdTipo = QStringLiteral("2");
        d.DescTipo = QStringLiteral("SOL DEL VALLE");
        d.DescRubro = QStringLiteral("GALLETITAS");
        d.Costo = QStringLiteral("100");
        d.Precio = QStringLiteral("150,5");
        d.Utl_P1 = QStringLiteral("50,5");
        return d;
    }

    static QString A25(const char* codigo) { return QString::fromLatin1(codigo).rightJustified(25); }

    GrabacionArticulo g;
    QStringList copias;
    QStringList borrados;
    QStringList deshechos;
};
