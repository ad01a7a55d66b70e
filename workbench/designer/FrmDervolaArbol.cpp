// Niveles de los códigos de las consultas guardadas y su árbol.
#include "workbench/designer/FrmDervola.h"

#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Pasos.h"

#include <QLabel>

namespace {

// Turns saved-query codes such as 01, 0101 and 0102 into tree nodes, helped by level widths read
// from the configuration. The level readers store the widths of ten levels and their running
// totals; code validation, the next first-level code and the placing of a single saved query work
// from those stored values, so the readers have to run first. The full rebuild instead reads the
// ordered rows, works out the relations in memory from key lengths and then adds the nodes. A node
// key is the code with an A in front, and A alone is the root.
constexpr long kErrorElementoNoEncontrado = 35601;
constexpr long kErrorClaveRepetida = 35602;

// Doubles single quotes so the text can sit inside a SQL literal: O'Neil becomes O''Neil. It works
// on a copy because replace changes the string it is called on.
QString Comillas(const QString& texto)
{
    return QString(texto).replace(u'\'', QStringLiteral("''"));
}

// Val reads the leading number and gives 0 when there is none, so a level with a blank setting
// counts as width 0 instead of raising an error.
std::int16_t AnchoNivel(int nivel)
{
    return static_cast<std::int16_t>(vb::Val(Cfg(QStringLiteral("PN_NIVEL") + QString::number(nivel))));
}

} // namespace

// Puts %, _ and [ in brackets so that LIKE matches them literally: 5%_a becomes 5[%][_]a. Quotes
// pass through unchanged; the caller doubles them and appends its own % afterwards, which
// therefore still acts as a wildcard.
QString LiteralLikeExacto(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == u'%' || c == u'_' || c == u'[')
            r += u'[' + QString(c) + u']';
        else
            r += c;
    }
    return r;
}

// Relates each row to the one before it by key length alone, so the rows must arrive ordered by
// code. For 01, 0101, 0102, 02: A01 goes under A, A0101 under A01, A0102 next to A0101, and for
// A02 the path drops A0101's level and places it next to A01. Relation 4 is child and 2 is next
// sibling.
std::vector<NodoArbol> UbicarNodosArbol(const std::vector<std::pair<QString, QString>>& filas)
{
    std::vector<NodoArbol> nodos;
    nodos.reserve(filas.size());
    // Claves desde la raíz hasta el nodo actual.
    std::vector<QString> camino{QStringLiteral("A")};
    size_t i = 0;
    while (i < filas.size()) {
        const QString clave = QStringLiteral("A") + filas[i].first;
        const qsizetype d = clave.size() - camino.back().size();
        // A shorter key closes the deepest level and the same row is tried again, since i has not
        // moved; several levels can close this way. The size test keeps the root in the path.
        if (d < 0 && camino.size() > 1) {
            camino.pop_back();
            continue;
        }
        NodoArbol n;
        n.relativo = camino.back();
        n.relacion = d > 0 ? 4 : 2;
        n.clave = clave;
        n.texto = filas[i].first + QStringLiteral(" - ") + filas[i].second;
        nodos.push_back(n);
        // A child deepens the path, while a sibling takes the place of the last key, so the next
        // row is compared with the node just placed.
        if (d > 0)
            camino.push_back(clave);
        else
            camino.back() = clave;
        ++i;
    }
    return nodos;
}

// ---- Niveles ----

void FrmDervola::LeerDigitosNiveles()
{
    QStringList partes;
    for (int n = 1; n <= 10; ++n) {
        m_digitos[n - 1] = AnchoNivel(n);
        partes.append(QString::number(m_digitos[n - 1]));
    }
    lblNiveles->setText(QStringLiteral("Niveles: ") + partes.join(u'-'));
}

// Stores running totals, the code lengths at which each level ends: widths 2, 2, 3 give 2, 4, 7.
// Levels of width 0 repeat the previous total. The ascending order of the sums is what
// ActualizaTreeV relies on when it looks for a level.
void FrmDervola::LeerPosicionesNiveles()
{
    m_posiciones[0] = AnchoNivel(1);
    for (int n = 2; n <= 10; ++n)
        m_posiciones[n - 1] = static_cast<std::int16_t>(AnchoNivel(n) + m_posiciones[n - 2]);
}

// A code is accepted when its trimmed length ends exactly on a level. With totals 2, 4, 7, a code
// of 4 characters passes and one of 3 does not; the characters themselves are not checked.
bool FrmDervola::CuentaValida(const QString& Cuenta) const
{
    const qsizetype largo = Cuenta.trimmed().size();
    for (const std::int16_t posicion : m_posiciones)
        if (largo == posicion)
            return true;
    return false;
}

// Proposes the next first-level code: with width 2 and a maximum of 07 it returns 08. Restricting
// the query to codes of that exact length keeps deeper codes out of the maximum. It needs
// m_digitos to be loaded.
QString FrmDervola::BuscaCodigoMax()
{
    const int ancho = m_digitos[0];
    const QString sql = QStringLiteral("SELECT MAX(") + QStringLiteral("CLAVE") + QStringLiteral(") AS Maximo From ")
                        + QStringLiteral("v_ta_script") + QStringLiteral(" WHERE LEN(LTRIM(RTRIM(")
                        + QStringLiteral("CLAVE") + QStringLiteral("))) = ") + QString::number(ancho)
                        + QStringLiteral(" ");
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    if (rs.State() == ado::adStateClosed || rs.EOF())
        return {};
    const QString patron(ancho, u'0');
    const vb::Variant maximo = rs.Fields["Maximo"].Value();
    // MAX over no rows still yields one row, holding NULL, so an empty table starts at 1 padded
    // with zeros to the level width.
    const QString codigo = maximo.isNull() ? vb::Format(vb::Variant(1), patron)
                                           : vb::Format(vb::Variant(vb::CDbl(maximo) + 1), patron);
    return codigo.trimmed();
}

// ---- Árbol ----

void FrmDervola::ArmarTreeVAutomatico()
{
    vb::Pasos::Manejador tratamiento = [](const vb::VbError& error, int) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ArmarTreeVAutomatico"));
    };
    // These variables live outside the steps because one step fills them and a later one reads
    // them.
    QString sql;
    ado::Recordset rs;
    std::vector<std::pair<QString, QString>> filas;
    vb::Pasos pasos(tratamiento);
    pasos << [&] {
        if (gParametroAdicional.isEmpty())
            sql = QStringLiteral("SELECT Clave,Grupo FROM V_TA_SCRIPT WHERE MARCA = 'CL' AND  NOT CLAVE IS NULL ORDER BY CLAVE");
        else
            // El parámetro llega de la línea de comandos: sus comodines sólo coinciden consigo mismos.
            sql = QStringLiteral("SELECT Clave,Grupo FROM V_TA_SCRIPT WHERE MARCA = 'CL' AND  CLAVE LIKE '")
                  + Comillas(LiteralLikeExacto(gParametroAdicional)) + QStringLiteral("%' ORDER BY CLAVE");
    } << [&] {
        TreeV->QuitarNodos();
        TreeV->EstablecerLineStyle(ui::tvwRootLines);
        TreeV->EstablecerStyle(ui::tvwTreelinesPlusMinusPictureText);
    } << [&] {
        // The root goes in before the query runs, so it is there when no rows come back, and the
        // first-level nodes need its key A as their relative.
        ui::Node* raiz = TreeV->AgregarNodo(QString(), ui::tvwLast, QStringLiteral("A"), QStringLiteral("Consultas - Listados"));
        raiz->EstablecerExpanded(true);
    } << [&] {
        gDBPrincipal->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        if (rs.State() == ado::adStateClosed || (rs.BOF() && rs.EOF()))
            vb::Pasos::Salir();
    } << [&] {
        while (!rs.EOF()) {
            filas.emplace_back(vb::CStr(gUtil->ValorNoNulo(rs.Fields[0].Value())),
                               vb::CStr(gUtil->ValorNoNulo(rs.Fields[1].Value())));
            rs.MoveNext();
        }
    } << [&] {
        for (const NodoArbol& n : UbicarNodosArbol(filas)) {
            // Cada alta con su propio tratamiento: 4 la repite, 5 deja la fila, otra termina.
            while (true) {
                try {
                    TreeV->AgregarNodo(n.relativo, n.relacion, n.clave, n.texto);
                    break;
                } catch (const vb::VbError& error) {
                    const int respuesta = TratamientoErroresGlobal(error, std::nullopt,
                                                                   QStringLiteral("ArmarTreeVAutomatico"));
                    if (respuesta == vb::Pasos::Reintentar)
                        continue;
                    if (respuesta == vb::Pasos::Ignorar)
                        break;
                    vb::Pasos::Salir();
                }
            }
        }
    };
    pasos.Ejecutar();
}

// Adds the node of one saved query, or renames it if the key exists. The parent is the code cut at
// the end of the previous level: with totals 2, 4, 7, code 0103 falls in level 2, its segment is 2
// long and the parent key is A01. A first-level code hangs from A.
void FrmDervola::ActualizaTreeV(const QString& Codigo, const QString& Nombre)
{
    vb::Pasos pasos([](const vb::VbError& error, int) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ActualizaTreeV"));
    });
    pasos << [&] {
        const qsizetype largo = Codigo.size();
        int nivel = 10;
        // Takes the first level whose total reaches the length; a code longer than the last total
        // stays at level 10.
        for (int n = 1; n <= 10; ++n)
            if (m_posiciones[n - 1] >= largo) {
                nivel = n;
                break;
            }
        const qsizetype segmento = nivel == 1 ? largo : largo - m_posiciones[nivel - 2];
        const QString relativo = QStringLiteral("A") + Codigo.left(largo - segmento);
        const QString clave = QStringLiteral("A") + Codigo;
        const QString texto = Codigo + QStringLiteral(" - ") + Nombre;
        try {
            ui::Node* nodo = TreeV->AgregarNodo(relativo, ui::tvwChild, clave, texto);
            nodo->EstablecerExpanded(true);
            TreeV->update();
        } catch (const vb::VbError& error) {
            if (error.Number() == kErrorClaveRepetida) {
                // Ya hay nodo para el código: se renombra ese nodo, esté elegido o no.
                TreeV->NodoPorClave(clave)->EstablecerText(texto);
                TreeV->update();
            } else if (error.Number() == kErrorElementoNoEncontrado) {
                ui::MsgBox(QString::fromUtf8("Código Incorrecto.") + vb::vbCrLf
                               + QStringLiteral("No existe el nivel informado para el subnivel ingresado.") + vb::vbCrLf
                               + QString::fromUtf8("Verifique que el código ingresado respete los dígitos de niveles "
                                                   "configurados."),
                           ui::vbInformation, QString::fromUtf8("ATENCIÓN"));
                // The parent node is missing. The flag records the failure, since this method
                // returns nothing.
                m_validacionFallida = true;
            } else {
                // Other errors go on to the handler of the steps.
                throw;
            }
        }
    };
    pasos.Ejecutar();
}

// Tells whether longer codes start with this one. Codigo is also an output: the caller gets it
// back without hyphens, so 01-02 returns as 0102 and is compared with the first 4 characters of
// the stored keys. The result stays false if the query does not complete.
bool FrmDervola::ExisteNivelinferior(vb::Variant& Codigo)
{
    bool existe = false;
    QString codigo;
    ado::Recordset rs;
    vb::Pasos pasos([](const vb::VbError& error, int) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ExisteNivelInferior"));
    });
    pasos << [this] {
        LeerDigitosNiveles();
        LeerPosicionesNiveles();
    } << [&] {
        codigo = gUtil->QuitarCaracteres(vb::CStr(Codigo), QStringLiteral("-"));
        Codigo = vb::Variant(codigo);
    } << [&] {
        const QString n = QString::number(codigo.size());
        const QString sql = QStringLiteral("SELECT CLAVE FROM V_TA_SCRIPT WHERE MARCA = 'CL' AND LEFT(CLAVE, ") + n
                            + QStringLiteral(") = '") + Comillas(codigo) + QStringLiteral("' AND LEN(CLAVE) > ") + n;
        gDBPrincipal->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        existe = rs.State() != ado::adStateClosed && !rs.EOF();
    };
    pasos.Ejecutar();
    return existe;
}

// The A prefix matches the keys built for the tree, so an empty parameter selects the root.
void FrmDervola::SeleccionarNodoParametro(bool expandir)
{
    ui::Node* nodo = TreeV->NodoPorClave(QStringLiteral("A") + gParametroAdicional);
    TreeV->setFocus();
    TreeV->EstablecerSelectedItem(nodo);
    if (expandir)
        nodo->EstablecerExpanded(true);
}
