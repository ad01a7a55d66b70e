#pragma once
// Entorno de las pruebas de la ventana de alta de artículos: una copia de la base de
// demostración abierta como administrador, el perfil regional fijo y la ventana mostrada.
#include "tests/database/Entorno.h"

#include "articles/form/FrmArtAlta.h"
#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/Regional.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

class EntornoArticulo : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        vb::ConfiguracionRegional& r = vb::Regional();
        r.separadorDecimal = ',';
        r.separadorMiles = '.';
        r.fechaCorta = QStringLiteral("dd/mm/yyyy");
        r.decimalesMoneda = 2;
        AbrirPrincipal();
        gDBPrincipal->gEsAdmin = true;
        gEsAdministrador = true;
        gUsuarioSistema = QStringLiteral("ADMIN");
        gSeccionIni = QStringLiteral("EQUIPO|ADMIN");
        gCantidadDecimales = QStringLiteral("2");
        gColorFondo = 0xE5FCFF;
    }
    void TearDown() override
    {
        form.reset();
        vb::RestablecerRegional();
        EntornoDatos::TearDown();
    }

    static void Ejecutar(const QString& sentencia) { gDBPrincipal->gCnn->Execute(sentencia); }
    static void Configurar(const QString& clave, const QString& valor)
    {
        Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = '%2'").arg(valor, clave));
    }

    // Crea la ventana y la muestra activa (la carga corre al mostrarla).
    FrmArtAlta* Abrir(bool desdeConsulta = false)
    {
        form = std::make_unique<FrmArtAlta>();
        form->DesdeConsulta = desdeConsulta;
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        form->Form_Activate();
        return form.get();
    }

    // Donde va lo que el usuario escribe: el control con el foco de la ventana activa.
    QWidget* Destino() const
    {
        QWidget* foco = QApplication::focusWidget();
        return foco ? foco : form->focusWidget();
    }
    // Teclea el texto en el control con el foco; "\r" es Enter.
    void Escribir(const QString& texto)
    {
        for (const QChar c : texto) {
            if (c == u'\r')
                QTest::keyClick(Destino(), Qt::Key_Return);
            else
                QTest::keyClicks(Destino(), QString(c));
        }
    }
    void Pulsar(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) { QTest::keyClick(Destino(), tecla, mod); }
    // Un clic del usuario cerca de la esquina del control.
    void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
    QLineEdit* Caja(const char* campo) const
    {
        return qobject_cast<QLineEdit*>(
            form->txtFields.at(gControles->IndiceDeCampo(QString::fromLatin1(campo), form->txtFields)));
    }
    QString Texto(const char* campo) const { return Caja(campo)->text(); }
    QCheckBox* Exento() const { return qobject_cast<QCheckBox*>(form->ChkFields.at(0)); }
    QCheckBox* Pesable() const { return qobject_cast<QCheckBox*>(form->ChkFields.at(1)); }
    QString Desc(int i) const { return qobject_cast<QLineEdit*>(form->TxtDesc.at(i))->text(); }
    QString Lbl(int i) const { return qobject_cast<QLabel*>(form->lblDesc.at(i))->text(); }

    // Una tecla como la manda Qt al control con el foco.
    static void Tecla(QWidget* w, int tecla, const QString& texto = {})
    {
        QKeyEvent previa(QEvent::ShortcutOverride, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &previa);
        QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &pulsada);
    }
    // Lleva el foco a la caja; la validación de la caja que se deja puede llevarlo a otra
    // (el código de barras al precio, una unidad inexistente a su descripción).
    void Enfocar(QWidget* caja)
    {
        for (int i = 0; i < 3 && Foco() != caja; ++i)
            caja->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(Foco(), caja);
    }
    // Escribe en la caja con el foco y pulsa Enter.
    void Entrar(const char* campo, const QString& texto)
    {
        QLineEdit* caja = Caja(campo);
        Enfocar(caja);
        caja->setText(texto);
        Tecla(caja, Qt::Key_Return, QStringLiteral("\r"));
    }
    static QWidget* Foco() { return QApplication::focusWidget(); }

    std::unique_ptr<FrmArtAlta> form;
};
