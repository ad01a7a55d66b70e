// BASES.TXT: cualquier contenido se lee en campos y líneas; y una conexión registrada
// detrás de ese contenido se lee después entera, con sus cinco campos.
#include "Comun.h"
#include "core/ModBases.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/CamposEntrada.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("DERVOLA_HOME", fuzz::Carpeta().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QByteArray bytes = fuzz::Bytes(datos, largo);
    const QString texto = vb::DesdeCp1252(bytes);
    (void)vb::CamposEntrada(texto);
    (void)LineasDeBases(texto);

    // Registrar una conexión detrás del contenido del archivo.
    gRutaBases = fuzz::Archivo(QStringLiteral("BASES.TXT"), bytes);
    gPuertoBase.clear();
    fuzz::Tolerando([&] {
        RegistraBase(QStringLiteral("FUZZ / SRV"), QStringLiteral("FUZZ"), QStringLiteral("usuario"),
                     QStringLiteral("clave"), QStringLiteral("SRV"), QString(), false);
        const QList<LineaBase> despues = LineasDeBases(vb::ArchivoTexto::Leer(gRutaBases));
        const QString clave = kirovex2::Funciones().CodificarClave(QStringLiteral("clave"));
        bool hallada = false;
        for (const LineaBase& l : despues)
            hallada = hallada
                || (l.Nombre == QLatin1String("FUZZ / SRV") && l.Base == QLatin1String("FUZZ")
                    && l.Usuario == QLatin1String("usuario") && l.Clave == clave && l.Servidor == QLatin1String("SRV"));
        // Falla conocida: una línea completa de menos de cinco campos corre los campos de la
        // conexión registrada después ("x\r\n"). Se informa una vez por proceso y se sigue
        // buscando caídas y comportamiento indefinido en el lector.
        static bool informada = false;
        if (!hallada && !informada) {
            informada = true;
            std::fprintf(stderr, "PROPIEDAD ROTA (se sigue): la conexión registrada se lee entera\n%s\n",
                         qUtf8Printable(fuzz::Escapado(texto)));
        }
    });
    return 0;
}
