/*
 * Isolates a test from the machine it runs on: SetUp saves and clears six environment variables,
 * points DERVOLA_HOME at a temporary folder, sets a fixed user and computer name and empties the
 * command line. TearDown puts the saved values back from the map. Ruta, Escribir and EscribirPng
 * build files under that same folder, so what a test writes lies where DERVOLA_HOME points.
 */
#pragma once
// Entorno de las pruebas de la barra de comandos: carpeta del programa
// temporal, variables de entorno y línea de comandos propias.
#include "platform/vb/App.h"
#include "tests/Soporte.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>

class EntornoBarra : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* v : {"DERVOLA_HOME", "USERNAME", "COMPUTERNAME", "CDX_DBNAME", "GDBNAME", "DBNAME"}) {
            // nullopt records "was not set", which differs from set but empty; TearDown needs the
            // difference to choose between qunsetenv and qputenv.
            m_anteriores[v] = qEnvironmentVariableIsSet(v) ? std::optional<QByteArray>(qgetenv(v)) : std::nullopt;
            qunsetenv(v);
        }
        qputenv("DERVOLA_HOME", QFile::encodeName(dir.path()));
        qputenv("USERNAME", "OPERADOR1");
        qputenv("COMPUTERNAME", "PUESTO1");
        vb::FijarCommand(QString());
    }
    void TearDown() override
    {
        vb::RestablecerCommand();
        for (const auto& [v, valor] : m_anteriores) {
            if (valor)
                qputenv(v.c_str(), *valor);
            else
                qunsetenv(v.c_str());
        }
    }

    QString Ruta(const QString& nombre) const { return dir.path() + '/' + nombre; }
    void Escribir(const QString& nombre, const QByteArray& bytes) const
    {
        // The name may carry subfolders, and QFile does not create them when opening.
        QDir().mkpath(QFileInfo(Ruta(nombre)).path());
        QFile f(Ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // PNG liso de un color.
    void EscribirPng(const QString& nombre, int ancho, int alto, QColor color) const
    {
        QDir().mkpath(QFileInfo(Ruta(nombre)).path());
        QImage imagen(ancho, alto, QImage::Format_ARGB32);
        imagen.fill(color);
        ASSERT_TRUE(imagen.save(Ruta(nombre), "PNG"));
    }

    QTemporaryDir dir;

private:
    std::map<std::string, std::optional<QByteArray>> m_anteriores;
};
