#pragma once
// Entorno de las pruebas de las consultas: base de demostración abierta en
// gDBPrincipal, carpeta del programa propia y la interacción guionada.
#include "core/ModConfiguracion.h"
#include "lookup/ArchivoConsultas.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ui/InteraccionGuionada.h"
#include "tests/database/Entorno.h"

#include <QFile>
#include <map>

class EntornoConsultas : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        AbrirPrincipal();
    }

    static ui::InteraccionGuionada& Guion() { return dynamic_cast<ui::InteraccionGuionada&>(ui::Interaction()); }

    // Objeto de consultas con configuraciones propias (lo que no está da un blanco).
    std::unique_ptr<Lib_ClsCons3> Consultas(std::map<QString, QString> cfg = {})
    {
        return std::make_unique<Lib_ClsCons3>([cfg](const QString& clave, const QString&) {
            const auto it = cfg.find(clave.toUpper());
            return it == cfg.end() ? QStringLiteral(" ") : it->second;
        });
    }

    // Archivo de definiciones en la carpeta del programa con estos registros.
    QString Definiciones(const QByteArray& registros)
    {
        const QString ruta = Programa() + QStringLiteral("/CONSULTAS.CVX");
        QFile f(ruta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(registros);
        return ruta;
    }

    static QByteArray Campo(const QByteArray& texto, int largo) { return texto + QByteArray(largo - texto.size(), ' '); }
    static QByteArray Registro(const QByteArray& tabla, const QByteArray& campos, const QByteArray& condicion = {})
    {
        return Campo("TITULO", 100) + Campo(tabla, 100) + Campo(campos, 500) + Campo(condicion, 500) + "\r\n";
    }

    static void Ejecutar(const QString& sentencia) { Cnn().Execute(sentencia); }
};
