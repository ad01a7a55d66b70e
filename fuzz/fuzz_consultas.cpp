// CONSULTAS.CVX: cualquier contenido se recorre registro por registro; el registro que se
// encuentra por su tabla es el de esa tabla y sus campos salen de sus propios 1202 bytes.
#include "Comun.h"
#include "lookup/ArchivoConsultas.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/Cadenas.h"

// Walks arbitrary bytes as CONSULTAS.CVX to collect table names, then looks up at most the first
// eight by name and checks each result against the slice of the raw input that its record number
// points to.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("DERVOLA_HOME", fuzz::Carpeta().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QByteArray bytes = fuzz::Bytes(datos, largo);
    const QString ruta = fuzz::Archivo(QStringLiteral("CONSULTAS.CVX"), bytes);
    QStringList tablas;
    fuzz::Tolerando([&] {
        RegistroConsulta r;
        BuscarRegistroConsulta(
            ruta,
            [&tablas](const RegistroConsulta& reg) {
                tablas << reg.TablaLimpia();
                (void)reg.CondicionLimpia();
                (void)CampoLimpio(reg.Titulo);
                (void)CampoLimpio(reg.Campos);
                // Accepting no record keeps the search moving, so the names of later records are
                // collected too.
                return false;
            },
            r);
    });
    const QString contenido = vb::DesdeCp1252(bytes);
    for (const QString& tabla : tablas.mid(0, 8)) {
        fuzz::Tolerando([&] {
            RegistroConsulta r;
            const long n = BuscarConsultaTabla(ruta, tabla, r);
            // Record numbers start at 1, and a name just read from this file must be found.
            if (n < 1)
                fuzz::Falla("una tabla del archivo se encuentra", fuzz::Escapado(tabla));
            if (r.TablaLimpia().compare(vb::Trim(tabla), Qt::CaseInsensitive) != 0)
                fuzz::Falla("el registro hallado es el de la tabla", fuzz::Escapado(tabla));
            // Decoding gives one character per byte, so record 3 starts at 2 * 1202 = 2404; a
            // truncated last record is padded with blanks.
            const QString propio = contenido.mid((n - 1) * RegistroConsulta::Largo, RegistroConsulta::Largo)
                                       .leftJustified(RegistroConsulta::Largo, QLatin1Char(' '));
            if (r.Registro() != propio)
                fuzz::Falla("el registro sale de sus propios 1202 bytes", fuzz::Escapado(tabla));
        });
    }
    return 0;
}
