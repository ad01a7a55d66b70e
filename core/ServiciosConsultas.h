#pragma once
// Lo que el núcleo usa del objeto de consultas gClsCons, que está por encima:
// el arranque le da la cadena de conexión y el archivo de definiciones, y lo
// crea cuando falta. La aplicación (y el arranque de las pruebas) registra la
// implementación al empezar; sin registro, esos pasos no hacen nada.
#include <QString>

class ConsultasDelNucleo
{
public:
    virtual ~ConsultasDelNucleo() = default;
    virtual void EstablecerConexion(const QString& gConnString) = 0;
    virtual void EstablecerUsarDefiniciones(bool usar) = 0;
    virtual void EstablecerRutaDefiniciones(const QString& ruta) = 0;
    virtual QString RutaDefiniciones() = 0;
    // Escribe las definiciones por omisión en la ruta del objeto.
    virtual void CreaConsultasPorDefecto() = 0;
    // Sólo para las pruebas: el próximo uso crea un objeto nuevo.
    virtual void LiberarParaPruebas() = 0;
};

// Registro de la implementación (una vez, al arrancar); nullptr la quita.
void RegistrarServiciosConsultas(ConsultasDelNucleo* consultas);
// La registrada, o nullptr.
ConsultasDelNucleo* ConsultasRegistradas();
