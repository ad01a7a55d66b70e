#pragma once
// Ventana de progreso de las pruebas: graba lo que se le pide y aborta en la línea pedida.
#include "core/ModGlobal.h"
#include "core/ServiciosKit.h"
#include "uikit/RegistroKit.h"

#include <QStringList>

namespace prueba {

class CartelGrabado : public CartelProgreso
{
public:
    // "inicio:<título>", cada primera línea y "cerrar".
    static QStringList& Registro()
    {
        static QStringList registro;
        return registro;
    }
    // Número de CartelMostrar (desde 1) en el que el usuario aborta; 0 nunca.
    static int& AbortarEn()
    {
        static int n = 0;
        return n;
    }

    void CartelInicio(const QString& Titulo, bool) override
    {
        Registro() << QStringLiteral("inicio:") + Titulo;
        m_abortado = false;
    }
    void CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1, const std::optional<vb::Variant>&,
                       const std::optional<vb::Variant>&) override
    {
        Registro() << (L1 ? L1->toString() : QString());
        if (++m_mostrados == AbortarEn())
            m_abortado = true;
        Cancelado = m_abortado;
    }
    void CartelCerrar() override { Registro() << QStringLiteral("cerrar"); }
    void Siempre_Visible(bool) override {}

    static std::unique_ptr<CartelProgreso> Crear() { return std::make_unique<CartelGrabado>(); }
    static void SinEstilo(QWidget*, bool&, short) {}

    // Pone esta ventana en gCartel (uno nuevo); Restaurar vuelve a la del kit.
    static void Instalar()
    {
        Registro().clear();
        AbortarEn() = 0;
        gCartel.LiberarParaPruebas();
        RegistrarServiciosKit(&Crear, &SinEstilo);
    }
    static void Restaurar()
    {
        gCartel.LiberarParaPruebas();
        RegistrarKitEnNucleo();
    }

private:
    int m_mostrados = 0;
    bool m_abortado = false;
};

} // namespace prueba
