#pragma once
// Copia de los cambios de las tablas maestras a las bases del grupo de empresas:
// reglas de copia a la base del grupo, columnas clave, columnas comunes y conexión
// del objeto de base propio del módulo (gDBGrupo).
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Recordset.h"

#include <QString>
#include <array>

// Base que se está escribiendo; se crea en su primer uso y queda conectada a la última.
inline ObjetoCompartido<DB_Dll> gDBGrupo;
// Lista de bases de V_TA_TPV de la última copia; se crea en su primer uso.
inline ObjetoCompartido<ado::Recordset> gRsBases;

// Lecturas de los ajustes GRP_: la primera que falló, con el error de la base principal.
struct LecturaAjustes
{
    bool fallo = false;
    QString clave;
    long nativo = 0;
    QString descripcion;
};

// Un ajuste leído con Cfg; si se da Lectura, anota en ella una lectura fallida.
QString AjusteGrupo(const QString& Clave, QString& ValorAux, LecturaAjustes* Lectura);

// Los cambios de la tabla van también a la base del grupo (GRP_Deshabilitado,
// GRP_Tablas, GRP_CHECKS y gParametroAdicional).
bool ReplicaTabla(const QString& Tabla, LecturaAjustes* Lectura = nullptr);

// Columnas clave de una tabla (hasta ocho; las que sobran, vacías). Una tabla que no
// se conoce da ocho vacías. Las claves derivadas del nombre conservan su escritura.
using ClavesTabla = std::array<QString, 8>;
ClavesTabla ClavesDeTabla(QString Tabla);
void CamposClaveTabla(const QString& Tabla, QString& K1, QString& K2, QString& K3, QString& K4, QString& K5,
                      QString& K6, QString& K7, QString& K8);

// Columnas que la base tiene para la tabla, menos las cinco excluidas, unidas por ","
// (entre corchetes con Corchetes). TiposDatos recibe sus DATA_TYPE en el mismo orden.
QString VerificaCampos(const QString& Tabla, DB_Dll& Base, const QString& Excluir1, const QString& Excluir2,
                       const QString& Excluir3, const QString& Excluir4, bool Corchetes, QString& TiposDatos,
                       const QString& Excluir5);

// El servidor hasta su primer ":" (todo si no tiene).
QString ServidorSinPuerto(const QString& Servidor);

// Copia el cambio de una fila de Tabla (Operacion 1 o 2: alta o cambio; 3: baja; otra: nada)
// de la base principal a las bases activas de V_TA_TPV que no exceptúan su familia y a la base
// del grupo cuando ReplicaTabla lo pide. Valor1 a Valor6 son literales de SQL de las columnas
// clave; Condicion, una condición más. Tabla pierde todo "@ADMIN_". La fila debe quedar
// identificada por una sola fila de la base principal; si no, no se toca ninguna base. Una
// base que no recibe el cambio queda avisada en una caja y anotada en AUX_ERR. Una llamada que
// llega mientras corre otra (por los DoEvents) se hace cuando esa termina.
void ActualizaGEmpresas(QString& Tabla, long Operacion, const QString& Valor1, const QString& Valor2 = {},
                        const QString& Valor3 = {}, const QString& Valor4 = {}, const QString& Valor5 = {},
                        const QString& Valor6 = {}, const QString& Condicion = {}, const QString& NoUsado = {},
                        bool NoUsado2 = false);

// Conecta gDBGrupo a la base dada; un argumento vacío se llena con GRP_Server o GRP_Base
// y vuelve así a quien llama. Si la conexión falla y se desiste, gOpenFlag queda falso.
void ConectaBaseGrupo(QString& Servidor, QString& BaseDeDatos);
