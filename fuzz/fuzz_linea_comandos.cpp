// Línea de comandos del programa: los argumentos (partes separadas por 0xFF) se unen con
// blancos, como los lee el programa, y se leen las claves "@Server=...;" del arranque.
#include "Comun.h"
#include "core/ModInicio.h"
#include "platform/vb/App.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    QStringList argumentos;
    for (const QByteArray& parte : fuzz::Partes(datos, largo, 1))
        argumentos << QString::fromUtf8(parte);
    vb::FijarCommand(argumentos.join(QLatin1Char(' ')));
    const QString linea = vb::Command();
    fuzz::Tolerando([&] {
        const LineaArranque valores = LeerLineaArranque(linea, [] {});
        for (const QString* v : {&valores.Servidor, &valores.DbName, &valores.Usuario, &valores.Password})
            if (v->contains(QLatin1Char(';')) || v->contains(QLatin1Char('=')))
                fuzz::Falla("un valor de la línea lleva \";\" o \"=\"", fuzz::Escapado(linea));
    });
    for (const QString& clave : {kClaveServidor, kClaveDbName, kClaveUsuario, kClavePassword, kClaveCaja,
                                 kClaveParametroAdicional, kClaveMenu, kClaveUsuarioLogeado}) {
        fuzz::Tolerando([&] {
            bool encontrada = false;
            (void)ValorLineaComandos(linea, clave, &encontrada);
        });
    }
    vb::RestablecerCommand();
    return 0;
}
