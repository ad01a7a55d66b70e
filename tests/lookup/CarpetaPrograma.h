#pragma once
// Carpeta del programa temporal para las pruebas de los archivos de consultas.
#include "tests/Soporte.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

class CarpetaPrograma : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_home.emplace("DERVOLA_HOME", QFile::encodeName(dir.path()));
    }
    void TearDown() override { m_home.reset(); }

    QString Ruta(const QString& nombre) const { return dir.path() + '/' + nombre; }
    QStringList Archivos() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    static QByteArray Bytes(const QString& ruta) { return prueba::Bytes(ruta); }
    static void Escribir(const QString& ruta, const QByteArray& bytes) { prueba::Escribir(ruta, bytes); }

    // Campo de registro relleno con "relleno" hasta "largo" bytes.
    static QByteArray Campo(const QByteArray& texto, int largo, char relleno = ' ')
    {
        return texto + QByteArray(largo - texto.size(), relleno);
    }
    // Registro de 1202 bytes con los campos en el orden del archivo.
    static QByteArray Registro(const QByteArray& titulo, const QByteArray& tabla, const QByteArray& campos,
                               const QByteArray& condicion = {})
    {
        return Campo(titulo, 100) + Campo(tabla, 100) + Campo(campos, 500) + Campo(condicion, 500) + "\r\n";
    }

    QTemporaryDir dir;

private:
    std::optional<VariableTemporal> m_home;
};
