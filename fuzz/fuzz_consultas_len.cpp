// CONSULTASLEN.CVX: cualquier contenido se lee como líneas de anchos; grabar los anchos de
// una tabla deja esa línea y se lee igual.
#include "Comun.h"
#include "lookup/ArchivoConsultas.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("DERVOLA_HOME", fuzz::Carpeta().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QString ruta = fuzz::Archivo(QStringLiteral("CONSULTASLEN.CVX"), fuzz::Bytes(datos, largo));
    QList<LineaAnchos> lineas;
    fuzz::Tolerando([&] { lineas = LeerArchivoAnchos(ruta); });
    for (const LineaAnchos& l : lineas.mid(0, 4))
        fuzz::Tolerando([&] { (void)AnchosConsulta(l.Tabla); });
    fuzz::Tolerando([&] {
        GrabaAnchosConsulta(QStringLiteral("FUZZ_TABLA"), QStringLiteral("10|20|30|"));
        const QStringList anchos = AnchosConsulta(QStringLiteral("FUZZ_TABLA"));
        if (anchos != QStringList{QStringLiteral("10|20|30|")})
            fuzz::Falla("los anchos grabados se leen iguales", anchos.join(QLatin1Char('\n')));
    });
    return 0;
}
