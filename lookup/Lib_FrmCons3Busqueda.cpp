// Consulta en lista: búsqueda, nueva consulta (F5), teclas, cantidades, faltantes,
// orden, botones, aceptar y cancelar.
#include "lookup/Lib_FrmCons3.h"

#include "core/MenuExes.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "lookup/CondicionBusqueda.h"
#include "platform/ado/Ado.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TeclasVb.h"
#include "platform/ui/ControlesVb.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Pasos.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Turns keyboard, focus and button input into searches, reloads and the final answer. Events on
// the search boxes enter through eventFilter, which offers a key to the form first and then to the
// box; a handler that consumes a key sets its code to 0. Search text either selects a matching row
// already in the list or, with F5, adds a condition to sql and runs Form_Load again.
// m_IndiceBusqueda remembers the last focused box, so keys typed on the list can continue there.
// Accepting stores the results before hiding the window, because the caller reads them once it is
// hidden.
int ManejadorTeclas(const vb::VbError& error, int)
{
    return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ListView1_KeyDown"));
}

} // namespace

// ---- Cuadros de búsqueda ----

void Lib_FrmCons3::CmbSearch_Change(int Index)
{
    try {
        if (Index < 0 || Index >= static_cast<int>(CmbSearch.size()))
            return;
        // The box index doubles as the column number, so box 0 searches the row text. Busqueda
        // returns a position counted from 1; on 0 the current selection stays as it was.
        const int fila = Busqueda(Index, vb::Trim(CmbSearch[Index]->currentText()));
        if (fila > 0) {
            ui::ListItem* elegida = ListView1->Fila(fila);
            ListView1->EstablecerSelectedItem(elegida);
            elegida->EnsureVisible();
        }
    } catch (const vb::VbError&) {
    }
}

void Lib_FrmCons3::CmbSearch_GotFocus(int Index)
{
    // Kept after the focus leaves, since ListView1_KeyDown needs to know which box should receive
    // typed characters.
    m_IndiceBusqueda = Index;
    ui::EstablecerBackColor(CmbSearch[Index], 0xFFFF00);
}

void Lib_FrmCons3::CmbSearch_LostFocus(int Index)
{
    ui::EstablecerBackColor(CmbSearch[Index], 0xFFFFFF);
}

// Clearing KeyCode tells eventFilter that the key was consumed, so Qt does not process it again.
// Keys outside the cases keep their code and reach the edit field as normal typing.
void Lib_FrmCons3::CmbSearch_KeyDown(int Index, int& KeyCode, int)
{
    switch (KeyCode) {
    case ui::vbKeyF5:
        KeyCode = 0;
        NuevaConsulta(Index);
        break;
    case ui::vbKeyUp:
    case ui::vbKeyDown:
    case ui::vbKeyPageUp:
    case ui::vbKeyPageDown:
        KeyCode = 0;
        ListView1->setFocus();
        break;
    case ui::vbKeyReturn:
        KeyCode = 0;
        CmdAceptar_Click();
        break;
    case ui::vbKeyEscape:
        KeyCode = 0;
        CmdCancelar_Click();
        break;
    default:
        break;
    }
}

// Narrows the query by the text of one box and reloads. The new condition is stored in sql itself,
// so successive calls accumulate filters until CmdNueva_Click restores m_SqlOriginal.
void Lib_FrmCons3::NuevaConsulta(int Index)
{
    try {
        QComboBox* cuadro = CmbSearch.at(Index);
        const QString texto = cuadro->currentText();
        QString prefijo;
        // El prefijo mira la sentencia antes de su GROUP BY u ORDER BY.
        QString base = sql;
        // Each pass cuts what the previous one left, so base ends before whichever clause comes
        // first. A table named only in the grouping or ordering therefore does not decide the
        // prefix.
        for (const char* clausula : {"group by", "order by"}) {
            const int p = base.indexOf(QLatin1String(clausula), 0, Qt::CaseInsensitive);
            if (p >= 0)
                base = base.left(p);
        }
        // The trailing dot matters: a table listed in FROM without qualified columns sets no
        // prefix. If both tables qualify columns, the second test wins and the prefix is
        // v_ma_articulos.
        if (base.contains(QLatin1String("stk_ma_articulos."), Qt::CaseInsensitive))
            prefijo = QStringLiteral("stk_ma_articulos.");
        if (base.contains(QLatin1String("v_ma_articulos."), Qt::CaseInsensitive))
            prefijo = QStringLiteral("v_ma_articulos.");
        const QString columna = cuadro->property("DataField").toString();
        // With CfgUsaConsultaLIKE the words may appear anywhere but in the typed order: "tornillo
        // 8" becomes "%tornillo%8%". Otherwise the match is anchored at the start, so "torn"
        // becomes "torn%".
        const QString patron = CfgUsaConsultaLIKE
                                   ? QStringLiteral("%") + QString(texto).replace(QLatin1Char(' '), QLatin1Char('%')) +
                                         QStringLiteral("%")
                                   : gUtil->ReemplazarValor(texto, QStringLiteral("*"), QStringLiteral("%")) +
                                         QStringLiteral("%");
        // The column comes from the DataField property of the box, not from its visible heading.
        // The typed text enters the statement only through LiteralSQL.
        sql = AgregarCondicionBusqueda(sql, prefijo + columna + QStringLiteral(" LIKE ") + LiteralSQL(patron),
                                       QStringLiteral("AND"), QStringLiteral("WHERE"));
        cuadro->setEditText(QString());
        Form_Load();
    } catch (const vb::VbError&) {
    }
}

// ---- Teclas ----

bool Lib_FrmCons3::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::FocusIn ||
        evento->type() == QEvent::FocusOut) {
        for (int i = 0; i < static_cast<int>(CmbSearch.size()); ++i) {
            QComboBox* cuadro = CmbSearch[i];
            // An editable combo box and its inner line edit are separate Qt objects, and either
            // can receive the event, so both are matched to the same index.
            if (objeto != cuadro && objeto != cuadro->lineEdit())
                continue;
            if (evento->type() == QEvent::FocusIn) {
                CmbSearch_GotFocus(i);
                // Returning false lets Qt carry on with its own focus handling after the colour
                // and index are updated.
                return false;
            }
            if (evento->type() == QEvent::FocusOut) {
                CmbSearch_LostFocus(i);
                return false;
            }
            // The cast is valid because focus events have already returned, leaving only KeyPress
            // here.
            auto* tecla = static_cast<QKeyEvent*>(evento);
            int codigo = ui::CodigoTeclaVb(tecla);
            if (codigo == 0)
                return false;
            const int shift = ui::ShiftVb(tecla->modifiers());
            // The form sees the key before the box does. If it consumes the key, as with F12 on
            // articles, codigo comes back as 0 and the box handler is skipped.
            Form_KeyDown(codigo, shift);
            if (codigo != 0)
                CmbSearch_KeyDown(i, codigo, shift);
            // True stops Qt from delivering the key, which happens exactly when one of the
            // handlers set the code to 0.
            return codigo == 0;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void Lib_FrmCons3::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == ui::vbKeyF12 && m_EsArticulo) {
        KeyCode = 0;
        InformarFaltante();
    }
}

// Sorts list keys into accept, quantity change or search typing. Keys that match none of these
// return with KeyCode unchanged, so the list can still use them, for instance to move with the
// arrows.
void Lib_FrmCons3::ListView1_KeyDown(int& KeyCode, int Shift)
{
    const int codigo = KeyCode;
    if (codigo == ui::vbKeySpace && CheckBoxes)
        return; // la lista marca la fila
    if (codigo == ui::vbKeyReturn) {
        KeyCode = 0;
        CmdAceptar_Click();
        return;
    }
    // Insert and Delete count as consumed whenever quantities are in use, even with a modifier
    // combination that Cantidad does not act on.
    if (UsaCantidades && (codigo == ui::vbKeyInsert || codigo == ui::vbKeyDelete)) {
        KeyCode = 0;
        Cantidad(codigo, Shift);
        return;
    }
    // Teclas que van al cuadro de búsqueda que tuvo el foco por última vez.
    QString agregado;
    bool borrar = false;
    // The key code is used directly as a character code, so letters arrive in upper case: 65 gives
    // "A". Numeric keypad codes need shifting: 101 - 96 = 5 gives "5".
    if (codigo >= 47 && codigo <= 93)
        agregado = vb::Chr(codigo);
    else if (codigo == ui::vbKeySpace)
        agregado = QStringLiteral(" ");
    else if (codigo >= 96 && codigo <= 105)
        agregado = QString(QChar(u'0' + (codigo - 96)));
    else if (codigo == ui::vbKeyBack)
        borrar = true;
    else
        return;
    KeyCode = 0;
    vb::EjecutarPasos({[&] {
                          // The text is rebuilt from the current content plus or minus one
                          // character, because the key was pressed on the list and the box never
                          // saw it. Deleting from an empty box leaves it empty.
                          QComboBox* cuadro = CmbSearch.at(m_IndiceBusqueda);
                          QString texto = cuadro->currentText();
                          if (borrar)
                              texto.chop(1);
                          else
                              texto += agregado;
                          cuadro->setFocus();
                          cuadro->setEditText(texto);
                      }},
                      ManejadorTeclas);
}

// Edits the quantity cell of the selected row and keeps its check mark in step. Shift+Insert asks
// for a value, plain Insert adds one and plain Delete subtracts one.
void Lib_FrmCons3::Cantidad(int KeyCode, int Shift)
{
    vb::Pasos pasos(ManejadorTeclas);
    pasos << [&] {
        ui::ListItem* fila = ListView1->SelectedItem();
        if (!fila)
            vb::Pasos::Salir();
        // The column is found by its heading, so its position can vary. Without that column a
        // subscript error goes to ManejadorTeclas instead of another cell being written.
        const int c = IndiceColumna(QStringLiteral("**Cantidad**"));
        if (c == 0)
            vb::Err_Raise(vb::vbErrSubindice);
        // Column 1 is the row's own text and the later ones are subitems numbered from 1, hence
        // the shift: c = 3 reads SubItems(2).
        auto leer = [&] { return c == 1 ? fila->Text() : fila->SubItems(c - 1); };
        auto escribir = [&](const QString& texto) {
            if (c == 1)
                fila->EstablecerText(texto);
            else
                fila->EstablecerSubItems(c - 1, texto);
        };
        if (KeyCode == ui::vbKeyInsert && (Shift & ui::vbShiftMask)) {
            const QString respuesta = ui::InputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                                   QStringLiteral("Carga de Datos"), leer());
            // Empty or non-numeric text has a Val of 0 and takes this branch, so the cell always
            // ends up holding a number.
            if (vb::Val(respuesta) == 0)
                escribir(QStringLiteral("0.00"));
            else
                escribir(vb::Format(vb::Variant(respuesta), QStringLiteral("########0.00")));
            fila->EstablecerChecked(true);
        } else if (KeyCode == ui::vbKeyInsert && Shift == 0) {
            // An empty cell counts as 0, so the first Insert leaves 1, and a cell holding 2 goes
            // to 3.
            escribir(vb::Format(vb::Variant(vb::Val(leer()) + 1), QStringLiteral("########0.0")));
            fila->EstablecerChecked(true);
        } else if (KeyCode == ui::vbKeyDelete && Shift == 0) {
            const double resto = vb::Val(leer()) - 1;
            // Quantities never go below zero here: 1 gives 0 and 0.5 would give -0.5, and both end
            // as zero with the row unchecked. From 3 the result is 2 and the check mark is left
            // alone.
            if (resto <= 0) {
                fila->EstablecerChecked(false);
                escribir(QStringLiteral("0.00"));
            } else {
                escribir(vb::Format(vb::Variant(resto), QStringLiteral("########0.0")));
            }
        }
    };
    pasos.Ejecutar();
}

// Records the selected article as out of stock after the user confirms. It is reached through F12,
// which Form_KeyDown accepts only when m_EsArticulo is set.
void Lib_FrmCons3::InformarFaltante()
{
    // Sin fila elegida no hay faltante que informar.
    ui::ListItem* fila = ListView1->SelectedItem();
    if (!fila)
        return;
    QString codigo, descripcion;
    // ValorDeColumna leaves its output untouched when the heading does not exist, so a missing
    // column yields an empty text here.
    ValorDeColumna(fila, QStringLiteral("idarticulo"), codigo);
    ValorDeColumna(fila, QStringLiteral("Descripcion"), descripcion);
    const int respuesta = ui::MsgBox(QStringLiteral("Desea informar el articulo ") + vb::Trim(codigo) +
                                         QStringLiteral(" ") + vb::Trim(descripcion) + vb::vbCrLf +
                                         QStringLiteral("como un faltante de stock?"),
                                     ui::vbQuestion | ui::vbYesNo, QStringLiteral("Atención!"));
    if (respuesta != ui::vbYes)
        return;
    // The system user takes precedence; the user of the main connection is used only when that one
    // is empty.
    const QString usuario = gUsuarioSistema.isEmpty() ? gDBPrincipal->gUsuario : gUsuarioSistema;
    QString sentencia = QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) "
                                       "VALUES (") +
                        LiteralSQL(vb::CStr(vb::Now())) + QStringLiteral(", ") +
                        LiteralSQL(gUtil->FormatoCodigo(codigo, 25)) + QStringLiteral(", ") +
                        LiteralSQL(vb::Trim(descripcion)) + QStringLiteral(", ") + LiteralSQL(usuario) +
                        QStringLiteral(")");
    long filas = 0;
    gDBPrincipal->EjecutaConsultaSQL(sentencia, filas);
    // EjecutaConsultaSQL no avisa: los errores quedan en la conexión.
    const auto& conexion = gDBPrincipal->gCnn;
    // The connection may be null, so it is tested before its errors are read. Only the first
    // error, at index 0, is shown.
    if (conexion && conexion->Errors.Count() > 0)
        ui::MsgBox(QStringLiteral("No se pudo informar el faltante de stock.") + vb::vbCrLf +
                       conexion->Errors.Item(0).Description(),
                   ui::vbCritical, QStringLiteral("Atención!"));
}

// ---- Orden ----

void Lib_FrmCons3::ListView1_ColumnClick(ui::ColumnHeader* ColumnHeader)
{
    try {
        // Column headers count from 1 and sort keys from 0, so clicking the first column sets key
        // 0.
        ListView1->EstablecerSortKey(ColumnHeader->Index() - 1);
        // The direction flips from whatever it was, even when a different column is clicked.
        ListView1->EstablecerSortOrder(ListView1->SortOrder() == ui::lvwAscending ? ui::lvwDescending
                                                                                  : ui::lvwAscending);
        ListView1->EstablecerSorted(true);
        const QString encabezado = ColumnHeader->Text();
        // Date columns go back to the database for ordering, because dates compared as text can go
        // wrong: "02/01/2024" sorts before "15/12/2023".
        if (encabezado.contains(QLatin1String("fecha"), Qt::CaseInsensitive) ||
            encabezado.contains(QLatin1String("VENCIMIENTO"), Qt::CaseInsensitive))
            OrdenarPorFecha(encabezado);
    } catch (const vb::VbError&) {
    }
}

// Reloads the list ordered by a date column. The heading is placed in the statement as it stands,
// so it has to be something the query can order by.
void Lib_FrmCons3::OrdenarPorFecha(const QString& Cual)
{
    const QString guardada = sql;
    if (!sql.contains(QLatin1String("order"), Qt::CaseInsensitive)) {
        // The list's own sorting is switched off before loading; otherwise it would rearrange the
        // rows and undo the order requested from the database.
        ListView1->EstablecerSorted(false);
        ListView1->EstablecerSortKey(0);
        OrdenarPorLwv = false;
        sql += QStringLiteral(" order by ") + Cual;
        if (Cual.compare(QLatin1String("fechahorafinromaneo"), Qt::CaseInsensitive) == 0)
            sql += QStringLiteral(" desc ");
    }
    Form_Load();
    // The ordering lasts for one load only. If it stayed in sql, the next click on a date column
    // would find "order" already there and keep the earlier column.
    sql = guardada;
}

// ---- Botones ----

void Lib_FrmCons3::CmdNueva_Click()
{
    try {
        // Going back to m_SqlOriginal drops every condition added with F5.
        sql = m_SqlOriginal;
        Form_Load();
        CmbSearch[0]->setFocus();
    } catch (const vb::VbError&) {
    }
}

// Inverts each row's mark rather than setting them all: with rows 1 and 3 of four checked, rows 2
// and 4 end up checked.
void Lib_FrmCons3::CmdTodos_Click()
{
    for (int i = 1; i <= ListView1->CantidadFilas(); ++i) {
        ui::ListItem* fila = ListView1->Fila(i);
        fila->EstablecerChecked(!fila->Checked());
    }
}

// Chooses the maintenance program for the current table and fills argumento with what it should
// receive. Tables without a case of their own use the general table program, with the table name
// as argument.
QString Lib_FrmCons3::ProgramaNuevo(QString& argumento) const
{
    // Los programas de mantenimiento son de la instalación: RX500pr.INI, sección [Consultas].
    struct Programa {
        // Key looked up in the INI section; omision is the executable used when that key is
        // missing or blank.
        const char* clave;
        const char* omision;
    };
    static const Programa tablas{"ProgramaTablas", "TABLAS.EXE"};
    static const Programa clientes{"ProgramaClientes", "CLIENTES.EXE"};
    static const Programa tecnicos{"ProgramaTecnicos", "TECNICOS.EXE"};
    static const Programa vendedores{"ProgramaVendedores", "VENDEDORES.EXE"};
    static const Programa articulos{"ProgramaArticulos", "ARTICULOS.EXE"};
    const QString tabla = vb::Trim(m_NombreTabla);
    auto es = [&](const char* nombre) { return tabla.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0; };
    const Programa* programa = &tablas;
    argumento = tabla;
    if (es("VT_CLIENTES")) {
        programa = &clientes;
        // Customers and suppliers share one program, and this argument tells them apart: "1" for
        // customers, "0" for suppliers.
        argumento = QStringLiteral("1");
    } else if (es("VT_PROVEEDORES")) {
        programa = &clientes;
        argumento = QStringLiteral("0");
    } else if (es("V_TA_Tecnicos")) {
        programa = &tecnicos;
        argumento.clear();
    } else if (es("V_TA_VENDEDORES")) {
        programa = &vendedores;
        argumento.clear();
    } else if (es("V_MA_ARTICULOS") || es("VT_MA_ARTICULOS")) {
        programa = &articulos;
        argumento.clear();
    }
    const QString configurado = vb::Trim(gIni->LeerClaveIni(vb::RutaIniPrograma(), QStringLiteral("Consultas"),
                                                            QString::fromLatin1(programa->clave)));
    return configurado.isEmpty() ? QString::fromLatin1(programa->omision) : configurado;
}

void Lib_FrmCons3::CmdNuevo_Click()
{
    try {
        QString argumento;
        // ProgramaNuevo also fills argumento, so it has to run before the check below.
        QString entrada = QStringLiteral("SHELL:") + ProgramaNuevo(argumento);
        // El nombre de la tabla viaja en la línea de comandos del programa: sólo un nombre simple.
        static const QRegularExpression nombreSimple(QStringLiteral("^[A-Za-z0-9_.]*$"));
        // An empty argument passes, as several programs take none. A name containing a space,
        // quote or other symbol ends the method without starting anything.
        if (!nombreSimple.match(argumento).hasMatch())
            return;
        MenuExes(entrada, argumento);
    } catch (const vb::VbError&) {
    }
}

// ---- Aceptar y cancelar ----

void Lib_FrmCons3::CmdAceptar_Click()
{
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("CmdAceptar_Click"));
    });
    pasos << [this] {
        // This return ends only the current step, so single selection continues in the next one.
        // Salir, used further down, ends the whole sequence.
        if (!CheckBoxes)
            return;
        // Without a configured field the first column's heading is used, and it stays in
        // CampoDevuelto for later reads.
        if (CampoDevuelto.isEmpty() && ListView1->CantidadColumnas() > 0)
            CampoDevuelto = ListView1->Columna(1)->Text();
        // An existing collection is kept and values are appended to it, so anything it already
        // held remains ahead of the checked rows.
        if (!Valores)
            Valores = std::make_shared<vb::Collection>();
        for (int i = 1; i <= ListView1->CantidadFilas(); ++i) {
            const ui::ListItem* fila = ListView1->Fila(i);
            if (!fila->Checked())
                continue;
            QString valor;
            ValorDeColumna(fila, CampoDevuelto, valor);
            Valores->Add(vb::Variant(valor));
        }
        hide();
        vb::Pasos::Salir();
    } << [this] {
        const ui::ListItem* fila = ListView1->SelectedItem();
        // Accepting with no selected row just closes the window and leaves ValorDevuelto as it
        // was.
        if (!fila) {
            hide();
            vb::Pasos::Salir();
        }
        QString valor;
        if (CmpsDevueltos) {
            if (!Valores)
                Valores = std::make_shared<vb::Collection>();
            // Valores receives one entry per requested heading, in the order of CmpsDevueltos, so
            // the caller can match them by position.
            for (const vb::Variant& encabezado : *CmpsDevueltos) {
                ValorDeColumna(fila, vb::CStr(encabezado), valor);
                Valores->Add(vb::Variant(valor));
            }
        }
        // With CampoDevuelto blank, ValorDevuelto takes the last value read in the loop above, or
        // an empty text if no list of fields was given.
        if (!vb::Trim(CampoDevuelto).isEmpty())
            ValorDeColumna(fila, CampoDevuelto, valor);
        ValorDevuelto = vb::Variant(valor);
        hide();
    };
    pasos.Ejecutar();
}

void Lib_FrmCons3::CmdCancelar_Click()
{
    // Cancelling returns an empty text and null collections, so the caller has to test Valores
    // before going through it. The reset releases only this object's reference; a collection also
    // held elsewhere stays alive with its contents.
    ValorDevuelto = vb::Variant(QString());
    CmpsDevueltos.reset();
    Valores.reset();
    hide();
}
