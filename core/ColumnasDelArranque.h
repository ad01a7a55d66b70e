#pragma once
// Columnas de las tablas del sistema que lee el arranque. Las nombran aquí, una sola vez, las
// lecturas y la comprobación de la base recién abierta, para que no se separen.
#include <QString>
#include <QStringList>

// TA_CONFIGURACION: las configuraciones (Cfg).
namespace ta_configuracion {

inline const QString Grupo = QStringLiteral("GRUPO");
inline const QString Clave = QStringLiteral("CLAVE");
inline const QString Valor = QStringLiteral("VALOR");
inline const QString ValorAux = QStringLiteral("VALORAUX");

// Las que lee cada configuración.
inline QStringList Leidas()
{
    return {Grupo, Clave, Valor, ValorAux};
}

} // namespace ta_configuracion

// TA_USUARIOS: el usuario de la aplicación (UsuarioValido y CfgMasUsadas).
namespace ta_usuarios {

inline const QString Nombre = QStringLiteral("NOMBRE");
inline const QString Sistema = QStringLiteral("SISTEMA");
inline const QString Password = QStringLiteral("Password");
inline const QString Administrador = QStringLiteral("Administrador");
inline const QString UNegocio = QStringLiteral("UNegocio");
inline const QString ClasePUsa = QStringLiteral("CLASEPUSA");
// Sólo se lee con la factura proforma en uso (UsaFacturaProforma).
inline const QString VerProforma = QStringLiteral("verproforma");

// Las que lee el arranque con esa configuración.
inline QStringList Leidas(bool usaFacturaProforma)
{
    QStringList columnas{Nombre, Sistema, Password, Administrador, UNegocio, ClasePUsa};
    if (usaFacturaProforma)
        columnas << VerProforma;
    return columnas;
}

} // namespace ta_usuarios
