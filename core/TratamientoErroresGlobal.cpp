#include "core/TratamientoErroresGlobal.h"

#include "core/ModGlobal.h"
#include "database/CajaErrores.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"

short TratamientoErroresGlobal(const vb::VbError& error, std::optional<int> botones,
                               const std::optional<QString>& rutina)
{
    QString archivo;
    try {
        QString carpeta = vb::Trim(vb::Environ(QStringLiteral("TEMP")));
        if (carpeta.isEmpty())
            carpeta = vb::Trim(vb::Environ(QStringLiteral("TMP")));
        if (carpeta.isEmpty())
            carpeta = gEquipo->CarpetaSistema();
        carpeta = gUtil->CarpetaConBarra(carpeta);
        if (!carpeta.endsWith(QLatin1Char('/')))
            carpeta += QLatin1Char('/');
        archivo = vb::BuscarArchivoSinMayusculas(carpeta, QStringLiteral("CVERR.LOG"));
    } catch (const std::exception&) {
    }
    static const FormaCajaErrores forma{QStringLiteral(" Aviso al operador!!! - 2 "), QStringLiteral(" Respondio : "),
                                        QStringLiteral("Si"), true, true};
    return MostrarCajaErrores(error, botones, rutina, archivo, forma);
}
