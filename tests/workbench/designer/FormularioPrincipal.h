#pragma once
// Entorno de las pruebas del formulario principal: la base de demostración como carpeta del
// programa, la línea de arranque del proceso y un formulario doble que anota las llamadas al
// motor en lugar de hacerlas.
#include "tests/database/Entorno.h"

#include "core/ModInicio.h"
#include "platform/ui/NavegadorWeb.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/App.h"
#include "uikit/UtilVex.h"
#include "workbench/designer/FrmDervola.h"

#include <QDir>
#include <QFile>
#include <memory>

class FrmDervolaPrueba : public FrmDervola
{
public:
    QStringList llamadas;                // en orden: "CmdSQL", "ShowPlaceholder|msg|img"...
    bool generarDeVerdad = false;        // CmdSQL_Click llega al motor

    void CmdSQL_Click() override
    {
        // Con el nombre de la consulta en ese momento: muestra si la pantalla ya se limpió.
        llamadas.append(QStringLiteral("CmdSQL|") + TextoCaja(1));
        if (generarDeVerdad)
            FrmDervola::CmdSQL_Click();
    }
    void CmdEjecutar_Click() override { llamadas.append(QStringLiteral("CmdEjecutar")); }
    void CmdExcel_Click() override { llamadas.append(QStringLiteral("CmdExcel")); }
    void cmdCrystal_Click() override { llamadas.append(QStringLiteral("cmdCrystal")); }
    void ConsultarValor() override { llamadas.append(QStringLiteral("ConsultarValor")); }
    void ShowPlaceholder(const QString& Msg, const QString& imgPath) override
    {
        llamadas.append(QStringLiteral("ShowPlaceholder|") + Msg + u'|' + imgPath);
    }

    // Rutinas privadas del formulario, a la vista de las pruebas.
    using FrmDervola::AnularTecla;
    using FrmDervola::BorrarDetalleCuenta;
    using FrmDervola::EnterComoTab;
    using FrmDervola::LeerDigitosNiveles;
    using FrmDervola::LeerPosicionesNiveles;
    using FrmDervola::m_datosCargados;
    using FrmDervola::m_idActual;
    using FrmDervola::m_tablaBase;
    using FrmDervola::m_scriptPendiente;
    using FrmDervola::m_validacionFallida;

    // El estado de un ítem de la barra.
    const utilvex::ItemVex* Item(const QString& clave) const
    {
        const auto& e = UtilVex1->Estado();
        for (int i = 0; i < e.mCount; ++i)
            if (e.items[i].mTag.compare(clave, Qt::CaseInsensitive) == 0)
                return &e.items[i];
        return nullptr;
    }
};

class FormularioPrincipal : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        DesviarTemp();
        vb::FijarCommand(QString());
        QFile bases(QDir(Programa()).filePath(QStringLiteral("BASES.TXT")));
        ASSERT_TRUE(bases.open(QIODevice::WriteOnly));
        bases.write("DERVOLA / SQLITE,DERVOLA,DERVOLA,,sqlite\r\n");
    }

    void TearDown() override
    {
        frm.reset();
        vb::RestablecerCommand();
        EntornoDatos::TearDown();
    }

    // Línea de arranque con ese usuario (y "@ParametroAdicional" si se da).
    static QString Linea(const QString& usuario, const QString& parametro = {})
    {
        QString linea = QStringLiteral("@Server=sqlite; @DbName=DERVOLA; @Usuario=") + usuario
                        + QStringLiteral("; @Password=demo; @Caja=1;");
        if (!parametro.isEmpty())
            linea += QStringLiteral(" @ParametroAdicional=") + parametro + QStringLiteral(";");
        return linea;
    }

    // Crea el formulario y corre su carga con esa línea de arranque.
    FrmDervolaPrueba& Cargar(const QString& usuario = QStringLiteral("ADMIN"), const QString& parametro = {})
    {
        vb::FijarCommand(Linea(usuario, parametro));
        frm = std::make_unique<FrmDervolaPrueba>();
        frm->Form_Load();
        return *frm;
    }

    // Formulario sin carga sobre la base de demostración ya abierta, con el usuario dado.
    FrmDervolaPrueba& SinCarga(const QString& usuario = QStringLiteral("ADMIN"), bool administrador = true)
    {
        AbrirPrincipal();
        gUsuarioSistema = usuario;
        gEsAdministrador = administrador;
        frm = std::make_unique<FrmDervolaPrueba>();
        frm->m_tablaBase = QStringLiteral("V_TA_SCRIPT");
        frm->LeerDigitosNiveles();
        frm->LeerPosicionesNiveles();
        return *frm;
    }

    static void Ejecutar(const QString& sql)
    {
        QString s = sql;
        long filas = 0;
        gDBPrincipal->EjecutaConsultaSQL(s, filas);
        ASSERT_EQ(gDBPrincipal->gCnn->Errors.Count(), 0) << sql.toStdString();
    }

    // Texto de un nodo y de sus hijos: "texto[hijo[nieto],hijo]".
    static QString Rama(const ui::Node* nodo)
    {
        QString r = nodo->Text();
        if (nodo->Children() == 0)
            return r;
        QStringList hijos;
        for (int i = 0; i < nodo->childCount(); ++i)
            hijos.append(Rama(static_cast<const ui::Node*>(nodo->child(i))));
        return r + u'[' + hijos.join(u',') + u']';
    }

    std::unique_ptr<FrmDervolaPrueba> frm;
};
