#pragma once
// Objeto de consultas: quien llama escribe sus miembros, pide la consulta y lee la respuesta
// de los miembros.
#include "core/ModGlobal.h"
#include "lookup/ArchivoConsultas.h"
#include "platform/vb/Coleccion.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <functional>
#include <memory>

class Lib_ClsCons3
{
public:
    // Lectura de una configuración (clave, grupo); una clave que no está da un blanco.
    using LectorCfg = std::function<QString(const QString& clave, const QString& grupo)>;

    // Lee las configuraciones del grupo "DATOS" con "cfg"; un paso que falla se saltea.
    explicit Lib_ClsCons3(LectorCfg cfg = {});
    ~Lib_ClsCons3();
    Lib_ClsCons3(const Lib_ClsCons3&) = delete;
    Lib_ClsCons3& operator=(const Lib_ClsCons3&) = delete;

    // Colores (24 bits) de las filas de artículos según su stock; texto o número.
    vb::Variant StkNivel1;
    vb::Variant StkNivel2;
    vb::Variant StkNivel3;
    vb::Variant StkNivel4;
    QString MuestraStock;                               // "SI" colorea por stock
    std::shared_ptr<vb::Collection> CmpsDevueltos;      // columnas cuyos valores se piden
    std::shared_ptr<vb::Collection> Valores;            // nullptr = Nothing
    std::shared_ptr<vb::Collection> Cantidades;         // nullptr = Nothing
    bool Checks = false;
    vb::Variant ValorDevuelto;
    QString gConnString;
    QString gRutaMascaraConsultas;
    bool gUsarMascarasConsultas = false;
    bool UsaCantidades = false;
    QString CampoDevuelto;

    // No hace nada.
    void GrabaConsultaDefault();

    // Búsqueda por contenido en lugar de por comienzo (configuración UsaConsultaLike = "SI").
    bool UsaConsultaLike() const { return m_UsaConsultaLike; }

private:
    QString Cfg(const QString& clave) const;

    LectorCfg m_Cfg;
    bool m_UsaConsultaLike = false;
    RegistroConsulta m_RegConsulta; // un registro del archivo de definiciones
};

// gClsCons nace en su primer uso con el lector de configuraciones del sistema (Cfg).
template <>
Lib_ClsCons3& ObjetoCompartido<Lib_ClsCons3>::operator()();
inline ObjetoCompartido<Lib_ClsCons3> gClsCons;   // objeto de consultas del proceso
