#pragma once
// Objeto de consultas: quien llama escribe sus miembros, pide la consulta y lee la respuesta
// de los miembros.
#include "core/ModGlobal.h"
#include "lookup/ArchivoConsultas.h"
#include "platform/vb/Coleccion.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Lib_FrmCons3;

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

    // Lista de opciones con casillas: el primer carácter de cada una dice si empieza
    // marcada ("1"). Las que quedan marcadas al aceptar van a Valores (al cancelar,
    // Valores queda en nada). CmpsDevueltos no se usa.
    void CheckOpciones(const QString& Titulo, const std::shared_ptr<vb::Collection>& CmpsDevueltos,
                       const QStringList& Opc);
    // Lista de una columna con las opciones: la elegida, o "" si no se eligió ninguna.
    QString MenuOpciones(const QString& Titulo, const QStringList& Opc);

    // Muestra una consulta (en lista o en árbol) y deja la respuesta en ValorDevuelto y
    // Valores. CmpsDevueltos vuelve vacía y en nada; quien pasa la colección del objeto la
    // copia antes en una variable propia, como hace VB con una propiedad por referencia.
    // CampoBusqueda y Where vuelven como los dejó el armado de la sentencia.
    void ConsultaSearch(const QString& sql, std::shared_ptr<vb::Collection>& CmpsDevueltos, QString& Clave,
                        QString& CampoBusqueda, QString& Where, QString& SentenciaOpcional, bool& TreeView,
                        QString& ValoresDefault);

    // No hace nada.
    void GrabaConsultaDefault();

    // Lista de una columna con las líneas del archivo: la elegida, o "". Separador no se usa.
    QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString& Separador = {});

    // Sentencia que muestra la consulta: desde una sentencia entera, la definición del
    // archivo de consultas, SentenciaOpcional o las columnas de la tabla. Puede cambiar
    // CampoBusqueda y Where. false: la consulta termina con el aviso de que falta configurarla.
    bool ArmarSentencia(const QString& sql, QString& CampoBusqueda, QString& Where,
                        const QString& SentenciaOpcional, QString& Sentencia);

    // Búsqueda por contenido en lugar de por comienzo (configuración UsaConsultaLike = "SI").
    bool UsaConsultaLike() const { return m_UsaConsultaLike; }

private:
    QString Cfg(const QString& clave) const;
    // Marco común de las tres listas sin base: Opciones con casillas o sin ellas.
    Lib_FrmCons3* ListaSinBase(const QString& Titulo, bool casillas);

    LectorCfg m_Cfg;
    bool m_UsaConsultaLike = false;
    RegistroConsulta m_RegConsulta; // un registro del archivo de definiciones
};

// gClsCons nace en su primer uso con el lector de configuraciones del sistema (Cfg).
template <>
Lib_ClsCons3& ObjetoCompartido<Lib_ClsCons3>::operator()();
inline ObjetoCompartido<Lib_ClsCons3> gClsCons;   // objeto de consultas del proceso
