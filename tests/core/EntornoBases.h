#pragma once
// Carpeta del programa con BASES.TXT escrito por la prueba y las rutas de la sesión limpias.
#include "tests/database/Entorno.h"

#include "core/ModBases.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

class EntornoBases : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        gRutaBases.clear();
        gPuertoBase.clear();
    }

    void TearDown() override
    {
        gRutaBases.clear();
        gPuertoBase.clear();
        EntornoDatos::TearDown();
    }

    QString Archivo() const { return QDir(Programa()).filePath(QStringLiteral("BASES.TXT")); }

    void Escribir(const QByteArray& bytes) const
    {
        QFile f(Archivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};
