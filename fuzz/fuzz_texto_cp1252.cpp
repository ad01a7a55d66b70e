// Texto en Windows-1252: la conversión ida y vuelta conserva cada byte; las líneas y
// los registros de largo fijo se leen de un archivo cualquiera.
#include "Comun.h"
#include "platform/vb/ArchivoTexto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QByteArray bytes = fuzz::Bytes(datos, largo);
    const QString texto = vb::DesdeCp1252(bytes);
    if (texto.size() != bytes.size())
        fuzz::Falla("DesdeCp1252 da un carácter por byte");
    if (vb::ACp1252(texto) != bytes)
        fuzz::Falla("ACp1252(DesdeCp1252(b)) == b", fuzz::Escapado(texto));

    const QString ruta = fuzz::Archivo(QStringLiteral("TEXTO.TXT"), bytes);
    fuzz::Tolerando([&] {
        if (vb::ArchivoTexto::Leer(ruta) != texto)
            fuzz::Falla("Leer da el texto del archivo");
    });
    fuzz::Tolerando([&] {
        const QStringList lineas = vb::ArchivoTexto::LeerLineas(ruta);
        for (const QString& l : lineas)
            if (l.contains(QLatin1Char('\r')) || l.contains(QLatin1Char('\n')))
                fuzz::Falla("una línea no lleva fines de línea", fuzz::Escapado(l));
        // Las líneas grabadas se leen iguales.
        const QString copia = fuzz::Carpeta() + QStringLiteral("/COPIA.TXT");
        vb::ArchivoTexto::GrabarLineas(copia, lineas);
        if (vb::ArchivoTexto::LeerLineas(copia) != lineas)
            fuzz::Falla("GrabarLineas y LeerLineas");
    });
    // Registros: el largo sale del primer byte (1 a 256).
    const int registro = largo > 0 ? datos[0] + 1 : 1;
    fuzz::Tolerando([&] {
        const long cantidad = vb::ArchivoTexto::CantidadRegistros(ruta, registro);
        for (long n = 1; n <= cantidad + 1 && n <= 4; ++n) {
            const QString r = vb::ArchivoTexto::LeerRegistro(ruta, n, registro);
            const QString esperado = n <= cantidad ? texto.mid((n - 1) * registro, registro).leftJustified(registro, QLatin1Char(' '))
                                                : QString();
            if (n <= cantidad && r != esperado)
                fuzz::Falla("LeerRegistro da los bytes de su registro");
        }
    });
    return 0;
}
