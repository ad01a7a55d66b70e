#pragma once
// Configuraciones más usadas: se leen una vez al arrancar y quedan en los valores de la
// sesión (ModGlobal.h); datos fiscales de la unidad de negocio o de la empresa.
#include <QString>

// La configuración UsaFacturaProforma es "SI" (sin distinguir mayúsculas): con ella el arranque
// lee además la columna verproforma del usuario.
bool UsaFacturaProformaConfigurada();

// Carpeta: la del programa, con la barra final.
void CfgMasUsadas(const QString& Carpeta);

// Datos fiscales de la unidad de negocio, o de la empresa donde la unidad no los tiene.
// Deja además gCondicionIvaTexto y, si es un número, gCondIvaEmpresa.
void DatosEmpresa(const QString& UNegocio, QString& RazonSocial, QString& Cuit, QString& InicioActividades,
                  QString& IngresosBrutos, QString& CondicionIva, QString& PDV, QString& Domicilio);
