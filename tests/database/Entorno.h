#pragma once
// Entorno común de las pruebas del objeto de datos: carpeta del programa propia,
// valores y objetos del proceso recién creados, perfil regional fijo.
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "demo/BaseDemo.h"
#include "demo/BaseTemporal.h"
#include "platform/ado/Ado.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Regional.h"
#include "tests/Soporte.h"
#include "tests/platform/http/ServidorPrueba.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

class EntornoDatos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_base.Valida()) << m_base.Error().toStdString();
        // La carpeta de las bases es la del programa: "DERVOLA" abre DERVOLA.db.
        m_home.emplace("DERVOLA_HOME", QFile::encodeName(m_base.Carpeta()));
        vb::RestablecerRegional();
        ado::FallasGlobales().Limpiar();
        ReiniciarGlobalesParaPruebas();
    }

    void TearDown() override
    {
        ReiniciarGlobalesParaPruebas();
        ado::FallasGlobales().Limpiar();
        vb::LiberarAhora();
        m_temp.reset();
        m_home.reset();
    }

    QString Programa() const { return m_base.Carpeta(); }

    // TEMP pasa a una carpeta propia de la prueba (m_carpetaTemp) hasta el final.
    void DesviarTemp() { m_temp.emplace("TEMP", QFile::encodeName(m_carpetaTemp.path())); }

    // gDBPrincipal con la base de demostración, ya abierta.
    static void AbrirPrincipal()
    {
        PrepararPrincipal();
        gDBPrincipal->OpenServerADODB(false, 3, QString(), true, true);
        ASSERT_TRUE(gDBPrincipal->gOpenFlag);
    }

    // Lo mismo con ADMIN como usuario del sistema.
    static void AbrirPrincipalComoAdmin()
    {
        gUsuarioSistema = QStringLiteral("ADMIN");
        AbrirPrincipal();
    }

    // gDBPrincipal con la base de demostración (servidor "sqlite"), sin abrir.
    static void PrepararPrincipal(const QString& base = demo::kBasePrincipal)
    {
        gDBPrincipal->gServidor = QStringLiteral("sqlite");
        gDBPrincipal->gDBName = base;
        gDBPrincipal->gUsuario = QStringLiteral("DERVOLA");
        gDBPrincipal->gUserPassWord = QStringLiteral("DERVOLA");
    }

    static ado::Connection& Cnn() { return *gDBPrincipal->gCnn; }

    // Bytes de un archivo ("" si no está).
    static QByteArray Contenido(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Un puerto de esta máquina en el que nadie escucha.
    static int PuertoCerrado() { return prueba::PuertoCerrado(); }

    QTemporaryDir m_carpetaTemp;

private:
    demo::BaseTemporal m_base{demo::BaseTemporal::Principal | demo::BaseTemporal::Estadisticas};
    std::optional<VariableTemporal> m_home;
    std::optional<VariableTemporal> m_temp;
};
