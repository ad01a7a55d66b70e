// Bases de demostración en una carpeta temporal propia, para las pruebas: se construyen al crear
// el objeto y la carpeta se borra con todo su contenido al destruirlo.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace demo {

class BaseTemporal {
public:
    enum Bases {
        Principal = 1,
        Estadisticas = 2,
        Sucursal = 4,
        Grupo = 8,
        Todas = Principal | Estadisticas | Sucursal | Grupo
    };

    explicit BaseTemporal(int bases = Todas);
    ~BaseTemporal() = default;

    BaseTemporal(const BaseTemporal&) = delete;
    BaseTemporal& operator=(const BaseTemporal&) = delete;

    // True cuando todas las bases pedidas quedaron construidas.
    bool Valida() const { return error_.isEmpty(); }
    QString Error() const { return error_; }

    // Carpeta de las bases (sirve como carpeta de datos del programa en las pruebas).
    QString Carpeta() const;
    QString RutaPrincipal() const;
    QString RutaEstadisticas() const;
    QString RutaSucursal() const;
    QString RutaGrupo() const;

private:
    QTemporaryDir carpeta_;
    QString error_;
};

}  // namespace demo
