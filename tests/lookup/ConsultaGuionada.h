#pragma once
// Consultas de gClsCons sobre la base de demostración con el diálogo en lista manejado por la
// interacción guionada: guarda lo que recibió del objeto de consultas y elige una fila por su
// texto, o cancela.
#include "tests/lookup/EntornoConsultas.h"

#include "lookup/Lib_FrmCons3.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Coleccion.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

struct ListaGuionada
{
    QString sentencia;                      // la que recibió, sin el blanco que agrega su carga
    QString campoDevuelto;
    std::optional<QStringList> devueltos;   // nada: no recibió colección
    int filas = -1;
    int veces = 0;

    static QStringList Textos(const std::shared_ptr<vb::Collection>& c)
    {
        QStringList t;
        if (c)
            for (const vb::Variant& v : *c)
                t << v.toString();
        return t;
    }

    // Elige la fila cuyo texto es "fila"; un texto nulo cancela.
    void Registrar(const QString& fila)
    {
        ui::Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3"), [this, fila](QWidget* w) {
            auto* f = static_cast<Lib_FrmCons3*>(w);
            ++veces;
            sentencia = f->sql;
            EXPECT_TRUE(sentencia.endsWith(QLatin1Char(' ')));
            sentencia.chop(1);
            campoDevuelto = f->CampoDevuelto;
            devueltos = f->CmpsDevueltos ? std::optional<QStringList>(Textos(f->CmpsDevueltos)) : std::nullopt;
            f->AsegurarCargado();
            filas = f->ListView1->CantidadFilas();
            if (fila.isNull()) {
                f->CmdCancelar_Click();
                return;
            }
            bool elegida = false;
            for (int i = 1; i <= f->ListView1->CantidadFilas(); ++i)
                if (f->ListView1->Fila(i)->Text() == fila) {
                    f->ListView1->EstablecerSelectedItem(f->ListView1->Fila(i));
                    elegida = true;
                }
            EXPECT_TRUE(elegida) << "sin la fila " << fila.toStdString();
            f->CmdAceptar_Click();
        });
    }
};

// gClsCons nuevo, con el archivo de definiciones de la carpeta del programa, y un usuario
// administrador (sin las vistas por usuario).
class EntornoConsultaGuionada : public EntornoConsultas
{
protected:
    void SetUp() override
    {
        EntornoConsultas::SetUp();
        gEsAdministrador = true;
        gDBPrincipal->gEsAdmin = true;
        gClsCons.LiberarParaPruebas();
        gClsCons->gUsarMascarasConsultas = true;
        gClsCons->gRutaMascaraConsultas = Programa() + QStringLiteral("/consultas.cvx");
    }
    void TearDown() override
    {
        gClsCons.LiberarParaPruebas();
        EntornoConsultas::TearDown();
    }

    QString Archivo() const { return Programa() + QStringLiteral("/CONSULTAS.CVX"); }

    ListaGuionada lista;
};
