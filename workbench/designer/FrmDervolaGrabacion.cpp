// Consulta guardada: validación de la cabecera, grabación con sus campos, borrado y anclaje en el
// menú de la suite.
#include "workbench/designer/FrmDervola.h"

#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"
#include "workbench/designer/EditorSQL.h"
#include "workbench/designer/EntradasDisenador.h"
#include "workbench/engine/MenuReportes.h"
#include "workbench/engine/ModParametros.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QTabWidget>

namespace {

using disenador::ColumnaDeEntrada;
using disenador::LiteralSQL;
using disenador::TablaDeEntrada;

// ActualizarRegistro compares this with the error number. Together with a known box index it
// selects the message that names the offending field; any other error goes to the general handler.
constexpr long kConversionDatos = 3421;

} // namespace

QWidget* FrmDervola::CajaDeCampo(const QString& campoDatos) const
{
    // IndiceCaja answers with a negative index when no box holds the field, and that becomes
    // nullptr here, so callers must test the result before using it.
    const int indice = IndiceCaja(campoDatos);
    return indice >= 0 ? txtFields.at(indice) : nullptr;
}

// ---- Validación ----

void FrmDervola::Campo_Valida(vb::Variant& Index, QWidget* Caja)
{
    // The verdict is left in m_validacionFallida, not returned. The steps below run in order and
    // share T, F and encontrado by reference; a plain return moves on to the next step, while
    // Pasos::Salir ends the chain. Index is not consulted: the box is found through the Caja
    // pointer.
    QString T;
    QString F;
    bool encontrado = false;
    vb::Pasos pasos([](const vb::VbError& error, int) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("Campo_Valida"));
    });
    // Cleared first so that the flag speaks for this box alone; ValidarCampos reads it right after
    // each call and a leftover true would stop the saving at a correct box.
    pasos << [this] { m_validacionFallida = false; }
          << [&] {
                 T = TextoCaja(txtFields.indexOf(Caja)).trimmed();
                 F = kirovex2::AyudaControles::CampoDe(Caja);
             }
          << [&] {
                 // Only the CLAVE box goes on to the steps that search for the query and switch
                 // modes. Descripcion is checked for being empty, and every other box leaves here
                 // as valid.
                 if (F.compare(QLatin1String("CLAVE"), Qt::CaseInsensitive) == 0)
                     return;
                 if (F.compare(QLatin1String("Descripcion"), Qt::CaseInsensitive) == 0 && T.isEmpty()) {
                     m_validacionFallida = true;
                     ui::MsgBox(QString::fromUtf8("Debe ingresar una descripción"), ui::vbInformation,
                                QStringLiteral("Aviso al operador..."));
                     Caja->setFocus();
                 }
                 vb::Pasos::Salir();
             }
          << [&] { T = gUtil->QuitarCaracteres(T, QStringLiteral("-")); }
          << [&] {
                 // Sin guiones, el código sólo lleva letras y cifras: va tal cual al comando del menú.
                 if (CuentaValida(T) && menureportes::CodigoValido(T))
                     return;
                 // Al grabar, un código mal escrito rechaza la grabación sin borrar lo cargado.
                 if (!m_grabando) {
                     VaciarFormulario();
                     HabilitarEdicion(false);
                 }
                 // Runs after the form has been emptied, so that the blank screen becomes the
                 // state against which later changes are measured. While saving, the screen is
                 // kept and its pending changes must stay pending.
                 if (!m_grabando)
                     MarcarSinCambios();
                 m_validacionFallida = true;
                 ui::MsgBox(QStringLiteral("La cuenta Ingresada no es correcta verifique la cantidad de Digitos"),
                            ui::vbInformation, QStringLiteral("Aviso al operador..."));
                 Caja->setFocus();
                 vb::Pasos::Salir();
             }
          << [&] {
                 // The row is looked up by the code without hyphens, the same form
                 // ActualizarRegistro stores, so "01-02" and "0102" reach the same query. RsActual
                 // is filled through its address, and BorrarConsulta later reads the key, name and
                 // ID from that recordset.
                 encontrado = gDBPrincipal->ExisteEnTabla(
                     QStringLiteral("V_TA_SCRIPT"), QString(), QString(), &RsActual, vb::Variant(8),
                     QStringLiteral("CLAVE = ") + LiteralSQL(T) + QStringLiteral(" AND MARCA = 'CL'"), false);
             }
          << [&] {
                 // A known code means editing, an unknown one means a new query. During a save
                 // just the mode is set: loading the stored row here would replace the values on
                 // screen that are about to be written.
                 if (encontrado) {
                     m_modoEdicion = true;
                     m_modoNuevo = false;
                     if (!m_grabando)
                         AsignarDatos();
                     return;
                 }
                 if (!m_grabando) {
                     VaciarFormulario();
                     // El archivo de reporte elegido para una consulta nueva llega a su primera grabación.
                     rutaArchivo.clear();
                     AlMenu = false;
                     // Sin script no hay parámetros: las grillas no siguen con los de la consulta anterior.
                     bool grilla = false;
                     // InicializarGrillas takes both flags by non-const reference, hence the named
                     // variables. This call passes false and true to clear the parameters of an
                     // unknown code; the later one passes true and false, and runs for known and
                     // unknown codes alike.
                     bool parametros = true;
                     InicializarGrillas(grilla, parametros);
                     FrameFechaRango->setVisible(false);
                 }
                 m_modoNuevo = true;
                 m_modoEdicion = false;
                 m_idActual = 0;
                 SSTab1->setCurrentIndex(0);
             }
          << [&] {
                 // Reached only with an accepted code, since the failures above leave the chain.
                 // From here gClaveValidada holds the code without hyphens.
                 gClaveValidada = T;
                 HabilitarEdicion(true);
                 m_datosCargados = true;
                 if (!m_grabando) {
                     bool grilla = true;
                     bool parametros = false;
                     InicializarGrillas(grilla, parametros);
                 }
             }
          << [&] {
                 // Una consulta nueva empieza sin cambios (la cargada ya quedó así al cargarse).
                 if (!m_grabando && !encontrado)
                     MarcarSinCambios();
             };
    pasos.Ejecutar();
}

bool FrmDervola::ValidarCampos()
{
    // Stops at the first box that fails, so the operator gets one message and the focus stays on
    // that box. m_grabando must already be true when this is called for a save: otherwise checking
    // the CLAVE box would reload the stored query or empty the form.
    for (int i = 0; i < txtFields.size(); ++i) {
        vb::Variant indice(i);
        Campo_Valida(indice, txtFields.at(i));
        if (m_validacionFallida)
            return false;
    }
    return true;
}

// ---- Grabación y borrado ----

void FrmDervola::ActualizarRegistro()
{
    // New and edit modes both continue to the saving below. Deletion is attended to only when
    // neither is set, and with no mode at all the call does nothing.
    if (!m_modoNuevo && !m_modoEdicion) {
        if (m_modoBorrar)
            BorrarConsulta();
        return;
    }

    // Un solo código, sin guiones, para la fila, el árbol y el menú.
    const QString codigo = gUtil->QuitarCaracteres(TextoCaja(0).trimmed(), QStringLiteral("-"));
    const QString nombre = TextoCaja(IndiceCaja(QStringLiteral("GRUPO")));
    // Tells the error handler which box was being written. It is -1 outside the copying loop, so a
    // conversion error raised by a later step is not blamed on a box. guardada marks the point
    // after which no row is pending.
    int cajaActual = -1;
    bool conversionFallida = false;
    bool guardada = false;
    vb::Pasos pasos([&](const vb::VbError& error, int) -> int {
        m_validacionFallida = true;
        gUtil->PunteroEspera(false);
        if (error.Number() == kConversionDatos && cajaActual >= 0) {
            QWidget* caja = txtFields.at(cajaActual);
            ui::MsgBox(QStringLiteral("Verifique las siguientes opciones: ") + vb::vbCrLf + vb::vbCrLf
                           + QStringLiteral("1) Ha ingresado letras donde debe ingresar numeros") + vb::vbCrLf
                           + vb::vbCrLf + QStringLiteral("2) Debe ingresar una fecha y el formato es incorrecto")
                           + vb::vbCrLf + vb::vbCrLf + QStringLiteral("En el campo: ")
                           + caja->property("Tag").toString() + u'/' + kirovex2::AyudaControles::CampoDe(caja),
                       ui::vbCritical, QStringLiteral("Error en conversion de datos"));
            caja->setFocus();
            conversionFallida = true;
            return 0;
        }
        // Lo que la base rechaza se informa y la pantalla queda como estaba.
        if (error.Number() < 0)
            return static_cast<int>(
                TratamientoErroresGlobal(error, ui::vbOKOnly | ui::vbCritical, QStringLiteral("ActualizarDatos")));
        return static_cast<int>(TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ActualizarDatos")));
    });
    pasos << [&] {
        // Both branches leave RsActual open and updatable on one row. The condition 1 = 0 returns
        // no rows but does bring the columns of the table, which is what AddNew needs to start a
        // blank record.
        if (m_modoNuevo) {
            gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM ") + m_tablaBase + QStringLiteral(" WHERE 1 = 0"),
                                         RsActual, gDBPrincipal->gCnn, ado::adOpenDynamic, ado::adLockOptimistic, -1,
                                         true);
            RsActual.AddNew();
        } else {
            gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM ") + m_tablaBase + QStringLiteral(" WHERE CLAVE = ")
                                             + LiteralSQL(codigo) + QStringLiteral(" AND MARCA = 'CL'"),
                                         RsActual, gDBPrincipal->gCnn, ado::adOpenDynamic, ado::adLockOptimistic, -1,
                                         true);
        }
    } << [&] {
        // The counter is the variable shared with the handler, not a local one: if box 3 holds a
        // value its column cannot take, cajaActual is still 3 when the error arrives and the
        // message and focus go to that box.
        for (cajaActual = 0; cajaActual < txtFields.size(); ++cajaActual) {
            const QString campo = kirovex2::AyudaControles::CampoDe(txtFields.at(cajaActual));
            const QString valor = cajaActual == IndiceCaja(QStringLiteral("CLAVE")) ? codigo
                                                                                     : TextoCaja(cajaActual).trimmed();
            RsActual.Fields[campo].Value(vb::Variant(valor));
        }
        cajaActual = -1;
    } << [&] {
        RsActual.Fields["sql"].Value(vb::Variant(txtscript->text().trimmed()));
        RsActual.Fields["MARCA"].Value(vb::Variant(QStringLiteral("CL")));
        // An empty path is not written, so saving a query with no file chosen leaves the stored
        // path as it was.
        if (!rutaArchivo.isEmpty())
            RsActual.Fields["rutaArchivo"].Value(vb::Variant(rutaArchivo));
        RsActual.Fields["Tabla"].Value(vb::Variant(m_tablaActual.trimmed()));
    } << [&] { ActualizaTreeV(codigo, nombre); }
      << [&] {
             // The tree step comes before Update so that a failure flagged there can still cancel
             // the row. Leaving here also skips the menu, the configuration and the clearing of
             // the screen.
             if (m_validacionFallida) {
                 RsActual.CancelUpdate();
                 vb::Pasos::Salir();
             }
             RsActual.Update();
             guardada = true;
         }
      << [this] { PublicarEnMenu(); }
      << [this] {
             // The ID is read after Update because a new row has none before it is written.
             // LimpiarPantalla must stay last: PublicarEnMenu reads the text boxes and
             // GrabarConfiguracion reads the script, the chosen fields and the grid.
             std::int32_t id = vb::CLng(RsActual.Fields["ID"].Value());
             GrabarConfiguracion(id);
         }
      << [this] { LimpiarPantalla(); };
    const bool completa = pasos.Ejecutar();
    // Once Update has succeeded there is nothing pending to discard, so an error in the menu or
    // configuration steps does not enter here and the written row remains.
    if (!completa && !guardada && !conversionFallida) {
        // La fila pendiente no se graba: se descarta.
        vb::EjecutarSinErrores({[this] { RsActual.CancelUpdate(); }});
    }
    if (conversionFallida)
        return;
    // A separate chain, so that a failure while regenerating is reported without marking the
    // saving as failed: this handler does not touch m_validacionFallida.
    vb::Pasos final([](const vb::VbError& error, int) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ActualizarDatos"));
    });
    final << [this] { Generar(m_tablaBase); };
    final.Ejecutar();
}

// Copies key, name and ID out of RsActual first, because the later steps need them after the row
// is gone. Then it refuses if there are lower levels, asks for confirmation, and removes the
// script row, its configuration, the menu entry and the tree node, in that order.
void FrmDervola::BorrarConsulta()
{
    QString clave;
    QString nombreGuardado;
    std::int32_t id = 0;
    vb::Pasos pasos([this](const vb::VbError& error, int) -> int {
        m_validacionFallida = true;
        gUtil->PunteroEspera(false);
        return static_cast<int>(TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ActualizarDatos")));
    });
    auto informarErrores = [] {
        const ado::Errors& errores = gDBPrincipal->gCnn->Errors;
        if (errores.Count() > 0)
            ui::MsgBox(errores.Item(0).Description(), ui::vbOKOnly, vb::App::Title());
    };
    auto ejecutar = [&informarErrores](const QString& sentencia) {
        QString texto = sentencia;
        long afectados = 0;
        gDBPrincipal->EjecutaConsultaSQL(texto, afectados);
        informarErrores();
    };
    pasos << [&] {
        clave = gUtil->ValorNoNulo(RsActual.Fields["Clave"].Value()).toString();
        nombreGuardado = gUtil->ValorNoNulo(RsActual.Fields["GRUPO"].Value()).toString();
        id = vb::CLng(RsActual.Fields["ID"].Value());
    } << [&] {
        vb::Variant codigo(clave);
        if (!ExisteNivelinferior(codigo))
            return;
        m_validacionFallida = true;
        ui::MsgBox(QStringLiteral("No se puede eliminar esta cuenta porque posee un nivel inferior") + vb::vbCr
                       + QString::fromUtf8("Elimine primero las demás cuentas e inténtelo nuevamente"),
                   ui::vbCritical, QStringLiteral("Aviso al Usuario"));
        vb::Pasos::Salir();
    } << [&] {
        const QString descripcion = gUtil->ValorNoNulo(RsActual.Fields["Descripcion"].Value()).toString();
        // "No" is the default button, and any answer other than Yes ends the chain before the
        // first DELETE, leaving m_validacionFallida untouched.
        if (ui::MsgBox(QStringLiteral("Confirma la baja de este registro?") + clave + u' ' + descripcion,
                       ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, QString::fromUtf8("Atención!"))
            != ui::vbYes)
            vb::Pasos::Salir();
    } << [&] { ejecutar(QStringLiteral("DELETE V_TA_SCRIPT   WHERE ID  = ") + QString::number(id)); }
      << [&] { ejecutar(QStringLiteral("DELETE V_TA_SCRIPT_cfg   WHERE IDSCRIPT = ") + QString::number(id)); }
      << [&] {
             // La entrada del menú es la del nombre y el código guardados, no la del que tenga la caja.
             if (!nombreGuardado.trimmed().isEmpty())
                 ejecutar(menureportes::SentenciaRetiroEntrada(nombreGuardado.trimmed(), menureportes::CodigoDeMenu(clave)));
         }
      << [&] {
             // Tree keys are the code with an "A" in front, so "0102" is searched as "A0102". The
             // node is looked for first because the tree may not hold it.
             const QString claveNodo = QStringLiteral("A") + clave;
             if (TreeV->ExisteClave(claveNodo))
                 TreeV->QuitarNodo(TreeV->NodoPorClave(claveNodo));
             TreeV->update();
         }
      << [this] { LimpiarPantalla(); }
      << [this] { Generar(m_tablaBase); };
    pasos.Ejecutar();
}

void FrmDervola::GrabarConfiguracion(std::int32_t& IdScript)
{
    // Zero means the query has no row yet to hang the configuration on. The function returns
    // whatever the answer, since ActualizarRegistro calls it again with the real ID once the row
    // is written.
    if (IdScript == 0) {
        if (ui::MsgBox(QString::fromUtf8("El registro no ha sido grabado todavía, para grabar los cambios sobre las "
                                         "tablas de consutas previamente debe grabar el registro.")
                           + vb::vbCrLf + QString::fromUtf8("¿Desea grabar el registro?"),
                       ui::vbYesNo | ui::vbQuestion, QString::fromUtf8("ATENCIÓN"))
            == ui::vbYes)
            UtilVex1_click(QStringLiteral("GRABAR"));
        return;
    }

    const std::shared_ptr<ado::Connection> cnn = gDBPrincipal->gCnn;
    // Los parámetros del script, en su orden: el p-ésimo toma la fila p de GridTConsultas y
    // su fila de campos es la p-ésima marcada como parámetro.
    QStringList nombres, operadores, predeterminados;
    // Done before BeginTrans, so an error while reading the script leaves no transaction open.
    GetSQLParametrosYOperadores(txtscript->text(), nombres, operadores, predeterminados);
    // Las filas se reescriben enteras o quedan como estaban.
    cnn->BeginTrans();
    try {
        cnn->Execute(QStringLiteral("DELETE  V_TA_SCRIPT_CFG WHERE IDSCRIPT = ") + QString::number(IdScript));
        ado::Recordset rs;
        gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_SCRIPT_CFG WHERE 1 = 0"), rs, cnn,
                                     ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
        auto agregar = [&](const QString& campo, bool parametro, const QString& tabla, const QString& retorno) {
            rs.AddNew();
            rs.Fields["IdScript"].Value(vb::Variant(IdScript));
            rs.Fields["CAMPOSEL"].Value(vb::Variant(campo));
            rs.Fields["EsParametro"].Value(vb::Variant(parametro));
            rs.Fields["TABLACONSULTA"].Value(vb::Variant(tabla));
            rs.Fields["CampoRetorno"].Value(vb::Variant(retorno));
            rs.Update();
        };
        // Tabla y campo de retorno del parámetro p (desde 1).
        auto consultaDe = [&](int p, QString& tabla, QString& retorno) {
            tabla.clear();
            retorno.clear();
            if (p < GridTConsultas->Rows() && GridTConsultas->Cols() > 2) {
                // Una entrada de la lista de tablas lleva la tabla desde el carácter 201; lo
                // escrito en la celda o leído de las filas guardadas es la tabla misma.
                const QString celda = GridTConsultas->TextMatrix(p, 1);
                tabla = celda.size() > disenador::kAnchoTextoTabla ? TablaDeEntrada(celda) : celda.trimmed();
                retorno = GridTConsultas->TextMatrix(p, 2);
            }
            // A parameter with no grid row, or with an empty table cell, falls back to the table
            // of the query itself.
            if (tabla.isEmpty())
                tabla = m_tablaActual;
            // Keeps what follows the first dot, without closing brackets: "[Clientes.Codigo]" has
            // its dot at 9 and yields "Codigo". Text without a dot is stored unchanged.
            const qsizetype punto = retorno.indexOf(u'.');
            if (punto > 0)
                retorno = retorno.mid(punto + 1).remove(u']');
        };
        // p counts the parameters already placed; names are indexed from 0 and grid rows from 1,
        // hence the ++p in the calls. With parameters Fecha, Cliente and chosen fields Cliente,
        // Fecha: Cliente does not match Fecha and is stored as a plain field, Fecha takes row 1,
        // and the loop below adds Cliente with a blank field and row 2.
        int p = 0;
        for (int i = 0; i < lstSeleccionado->count(); ++i) {
            const QString C = lstSeleccionado->item(i)->text();
            if (C.isEmpty())
                continue;
            QString tabla;
            QString retorno;
            // Un campo elegido es el parámetro que sigue cuando lleva su nombre.
            const QString columna = ColumnaDeEntrada(C).remove(u'[').remove(u']');
            const bool parametro = p < nombres.size() && columna.compare(nombres.at(p), Qt::CaseInsensitive) == 0;
            if (parametro)
                consultaDe(++p, tabla, retorno);
            agregar(C, parametro, tabla, retorno);
        }
        // Los parámetros que no fueron campos elegidos, en su orden, con el campo en blanco.
        while (p < nombres.size()) {
            QString tabla;
            QString retorno;
            consultaDe(++p, tabla, retorno);
            agregar(QString(), true, tabla, retorno);
        }
        cnn->CommitTrans();
        // Los campos y las tablas de consulta quedaron grabados tal como están.
        const EstadoConsulta grabado = EstadoEnPantalla();
        // Only these two parts of the reference state are renewed, so unsaved changes in the rest
        // of the form are still detected.
        m_estadoSinCambios.campos = grabado.campos;
        m_estadoSinCambios.tablasConsulta = grabado.tablasConsulta;
    } catch (...) {
        // A failure in the rollback itself is swallowed so that the original error is the one
        // rethrown to the caller.
        vb::EjecutarSinErrores({[&cnn] { cnn->RollbackTrans(); }});
        throw;
    }
}

// ---- Menú de la suite ----

void FrmDervola::PublicarEnMenu()
{
    const QString nombre = TextoCaja(IndiceCaja(QStringLiteral("GRUPO"))).trimmed();
    const QString codigo = menureportes::CodigoDeMenu(TextoCaja(IndiceCaja(QStringLiteral("CLAVE"))));
    // Without a name the function leaves before building any step, so neither the menu entry nor
    // the stored menu mark changes.
    if (nombre.isEmpty())
        return;
    const int valor = chkAlMenu->isChecked() ? 1 : 0;
    int numero = 1;
    bool existeCarpeta = false;
    bool tieneEntrada = false;
    vb::Pasos pasos([](const vb::VbError& error, int) { return gUtil->DialogoError(error); });
    // This test runs while the chain is being built, but the steps run later, in Ejecutar. That is
    // why existeCarpeta and tieneEntrada are tested inside the steps: out here they would still
    // hold their initial false.
    if (valor == 1) {
        pasos << [&] { numero = menureportes::SiguienteNumeroEntrada(existeCarpeta); }
              << [&] {
                     if (!existeCarpeta)
                         menureportes::Ejecutar(menureportes::SentenciaAltaCarpeta(true));
                 }
              << [&] {
                     if (!existeCarpeta)
                         menureportes::OtorgarTarea(gUsuarioSistema, menureportes::kCarpeta);
                 }
              << [&] { tieneEntrada = menureportes::ExisteEntrada(nombre, codigo); }
              << [&] {
                     if (!tieneEntrada)
                         menureportes::Ejecutar(menureportes::SentenciaAltaEntrada(numero, nombre, codigo, true));
                 }
              << [&] {
                     // The permission goes with an entry added just now, because numero is the
                     // number reserved for it. Saving again a query already in the menu adds
                     // neither a second entry nor a second permission.
                     if (!tieneEntrada)
                         menureportes::OtorgarTarea(gUsuarioSistema, menureportes::ClaveEntrada(numero));
                 };
    } else {
        pasos << [&] { menureportes::Ejecutar(menureportes::SentenciaRetiroEntrada(nombre, codigo)); };
    }
    // Added for both branches and placed last, so the mark of 1 or 0 is written after the steps
    // that add or withdraw the entry.
    pasos << [&] { menureportes::Ejecutar(menureportes::SentenciaAlMenu(valor, codigo)); };
    pasos.Ejecutar();
}
