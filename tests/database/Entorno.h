#pragma once
// Entorno común de las pruebas del objeto de datos: carpeta del programa propia,
// valores y objetos del proceso recién creados, perfil regional fijo.
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "demo/BaseDemo.h"
#include "demo/BaseTemporal.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/Ado.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Regional.h"
#include "tests/platform/http/ServidorPrueba.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& texto, std::ostream* salida)
{
    *salida << '"' << texto.toStdString() << '"';
}

class EntornoDatos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_base.Valida()) << m_base.Error().toStdString();
        m_homeAnterior = qgetenv("DERVOLA_HOME");
        m_habiaHome = qEnvironmentVariableIsSet("DERVOLA_HOME");
        // La carpeta de las bases es la del programa: "DERVOLA" abre DERVOLA.db.
        qputenv("DERVOLA_HOME", QFile::encodeName(m_base.Carpeta()));
        vb::RestablecerRegional();
        ado::FallasGlobales().Limpiar();
        ReiniciarGlobalesParaPruebas();
    }

    void TearDown() override
    {
        ReiniciarGlobalesParaPruebas();
        ado::FallasGlobales().Limpiar();
        vb::LiberarAhora();
        if (m_habiaHome)
            qputenv("DERVOLA_HOME", m_homeAnterior);
        else
            qunsetenv("DERVOLA_HOME");
    }

    QString Programa() const { return m_base.Carpeta(); }

    // gDBPrincipal con la base de demostración (servidor "sqlite"), sin abrir.
    static void PrepararPrincipal(const QString& base = demo::kBasePrincipal)
    {
        gDBPrincipal->gServidor = QStringLiteral("sqlite");
        gDBPrincipal->gDBName = base;
        gDBPrincipal->gUsuario = QStringLiteral("DERVOLA");
        gDBPrincipal->gUserPassWord = QStringLiteral("DERVOLA");
    }

    // Bytes de un archivo ("" si no está).
    static QByteArray Contenido(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Un puerto de esta máquina en el que nadie escucha.
    static int PuertoCerrado() { return prueba::PuertoCerrado(); }

private:
    demo::BaseTemporal m_base{demo::BaseTemporal::Principal | demo::BaseTemporal::Estadisticas};
    QByteArray m_homeAnterior;
    bool m_habiaHome = false;
};
