/*
 * Finds one article from a typed or scanned text by trying readings in a fixed order: quantity
 * prefix, lot prefix, direct match, scale label, a cascade of code columns and finally the
 * supplier's code. ExisteArticulo queues these as steps in vb::Pasos; they share Codigo, the
 * working recordset and a few flags, so a hit makes the later searches return at once. Each step
 * sees Codigo as the earlier ones left it. The closing steps hand back recordset and description,
 * check the business unit and adjust a label's quantity.
 */
#include "articles/form/ExisteArticulo.h"

#include "articles/form/EtiquetaBalanza.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QSet>

namespace {

const QString kArticulos = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE ");
// Differs from kArticulos by one space. sinFilas compares whole texts, so the same condition built
// on each of them counts as two statements.
const QString kArticulos2 = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE ");
// Built at program start from the two texts above, so these constants must stay below them in this
// file.
const QString kD1 = kArticulos + QStringLiteral("idarticulo =  '");
const QString kD2 = kArticulos + QStringLiteral("codigobarra =  '");
const QString kPorCodigo = kArticulos2 + QStringLiteral("IDARTICULO = '");
const QString kC2 = kArticulos2 + QStringLiteral("codigobarra =  '");
const QString kP2 = kArticulos2 + QStringLiteral("idarticulo = '");

// C3 a C7: el código de barras y la unidad que le corresponde.
QString PorBarras(const char* unidad, const char* columna)
{
    // When the barcode has no unit of its own, IDUNIDAD falls back to the article's unit; UDBASE
    // carries the article's unit in both cases.
    return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(%1,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE %2 = '")
        .arg(QLatin1String(unidad), QLatin1String(columna));
}

// Un valor como literal de texto, sin la comilla final (la agrega quien arma la sentencia).
QString Valor(const QString& texto)
{
    QString v = texto;
    return v.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString A25(const QString& codigo)
{
    // The width of 25 is applied before the quotes are doubled; the other way round, each added
    // quote would count towards it.
    return Valor(gUtil->FormatoCodigo(vb::Variant(codigo), 25));
}

QStringList LeerProgramas(const QString& clave, const QString& porOmision)
{
    const QString texto = vb::CStr(gIni->LeerClaveIni(QStringLiteral("RX500pr.INI"), QStringLiteral("Articulos"), clave,
                                                      vb::Variant(porOmision)));
    // Blank entries are dropped: a text made only of commas gives an empty list, and EsPrograma
    // then answers false.
    QStringList nombres;
    for (const QString& n : texto.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            nombres << n.trimmed();
    return nombres;
}

bool EsPrograma(const QStringList& lista)
{
    const QString exe = vb::App::EXEName();
    for (const QString& n : lista)
        if (n.compare(exe, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QStringList ProgramasMaestroArticulos()
{
    return LeerProgramas(QStringLiteral("ProgramasMaestroArticulos"), QStringLiteral("rx500ar,rx500am"));
}

QStringList ProgramasVentas()
{
    return LeerProgramas(QStringLiteral("ProgramasVentas"), QStringLiteral("rx500ve,rx500fa,rx500pv,rx500fe"));
}

bool ExisteArticulo(QString& Codigo, std::shared_ptr<ado::Recordset>& Rs, bool SoloLectura, bool& BuscarPorCodigo,
                    QString& Descripcion, const QString& CuentaProveedor, QString& UnidadBase, const QString& IdLista,
                    double& Cantidad, vb::Variant& Importe, QString& Lote, const QString& TipoComprobante,
                    std::int16_t& ModoUnidadNegocio)
{
    // Leaves before any step, so the output arguments keep the caller's values, even UnidadBase.
    if (vb::Trim(Codigo).isEmpty())
        return false;
    const double divisor = DivisorEtiqueta(gDecimalesEtiqueta);

    bool esEtiqueta = true;
    bool encontrado = false;
    bool directo = false;   // lo halló la búsqueda directa: sin etiqueta ni cascada
    bool cascada = false;   // lo halló la cascada de códigos
    bool hayFila = false;   // la última sentencia devolvió una fila
    std::int16_t signo = 1;
    // Shares the caller's recordset object when there is one, so the searches reopen that same
    // object even if they find nothing.
    std::shared_ptr<ado::Recordset> rs = Rs;
    QSet<QString> sinFilas; // sentencias de esta búsqueda que no devolvieron filas
    bool maestro = false;

    // Abre la sentencia en el recordset de trabajo; true si devolvió una fila.
    const auto abrir = [&](const QString& sentencia) {
        // A text that already came back empty in this call is not sent again; rs and UnidadBase
        // stay as the last opened statement left them.
        if (sinFilas.contains(sentencia)) {
            hayFila = false;
            return false;
        }
        if (!rs)
            rs = std::make_shared<ado::Recordset>();
        gDBPrincipal->AbrirRecordset(sentencia, *rs, nullptr, SoloLectura ? 0 : 2, SoloLectura ? 1 : 3, -1, true);
        // A recordset just opened stands at BOF only when it has no rows. On a hit UdBase is read,
        // so each statement passed to abrir must select a column with that name.
        hayFila = !rs->BOF();
        if (hayFila)
            UnidadBase = vb::CStr(gUtil->ValorNoNulo(rs->Fields[QStringLiteral("UdBase")].Value()));
        else
            sinFilas.insert(sentencia);
        return hayFila;
    };
    const auto idArticulo = [&] { return vb::CStr(gUtil->ValorNoNulo(rs->Fields[QStringLiteral("IdArticulo")].Value())); };

    vb::Pasos pasos([](const vb::VbError& error, int) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ExisteArticulo"));
    });
    pasos << [&] {
        UnidadBase.clear();
        maestro = EsPrograma(ProgramasMaestroArticulos());
        // Measured before any prefix is removed: 3*12 has four characters and keeps the flag. The
        // change also reaches the caller.
        if (Codigo.size() <= 3)
            BuscarPorCodigo = false;
    };
    // Cantidad delante: "3*código".
    pasos << [&] {
        // 3*1234: the asterisk is at position 2, so the text before it gives 3 and mid(2) starts
        // just after it, giving 1234. If the quantity reads as 0, Codigo stays whole but Cantidad
        // is already 0.
        const long asterisco = vb::InStr(Codigo, QStringLiteral("*"));
        if (asterisco > 0 && Codigo.size() >= 3 && !maestro) {
            Cantidad = gUtil->TextoAMoneda(vb::Variant(Codigo.left(asterisco - 1))).toDouble();
            if (Cantidad != 0) {
                Codigo = vb::Trim(Codigo.mid(asterisco));
                esEtiqueta = false;
            }
        }
    };
    // Lote: "15A código" o "A código".
    pasos << [&] {
        if (!gLoteAutomaticoING && !gLoteAutomaticoINGOP)
            return;
        // 15A1234 gives Lote 15 and Codigo 1234; A1234 empties Lote and leaves 1234; AB12 stays
        // whole because B12 is not numeric. esEtiqueta is not touched, so the rest can still be
        // read as a label.
        const long a = vb::InStr(1, Codigo, QStringLiteral("A"), vb::vbTextCompare);
        if (Codigo.size() < 3 || a == 0 || maestro)
            return;
        const QString antes = Codigo.left(a - 1);
        const QString despues = Codigo.mid(a);
        if (vb::IsNumeric(vb::Variant(antes))) {
            if (vb::IsNumeric(vb::Variant(despues))) {
                Lote = vb::Trim(antes);
                Codigo = vb::Trim(despues);
            }
        } else if (a == 1 && vb::IsNumeric(vb::Variant(despues))) {
            Lote.clear();
            Codigo = vb::Trim(despues);
        }
    };
    // Búsqueda directa por código y código de barras.
    pasos << [&] {
        signo = 1;
        // Runs before decoding so that a stored code or barcode wins over a label reading of the
        // same digits. Clearing esEtiqueta also keeps the last step from changing Cantidad.
        if (BuscarPorCodigo && (abrir(kD1 + A25(Codigo) + QLatin1Char('\''))
                                || abrir(kD2 + A25(Codigo) + QLatin1Char('\'')))) {
            encontrado = true;
            directo = true;
            esEtiqueta = false;
            Codigo = idArticulo();
            Rs = rs;
        }
    };
    // Decoding can replace Codigo with the article part alone, and that is what the cascade then
    // looks up.
    pasos << [&] {
        if (!directo)
            DecodificaEtiquetaBalanza(Codigo, esEtiqueta, signo, Cantidad, Importe, divisor);
    };
    // Cascada de códigos y códigos de barras.
    const QString cascadaTextos[] = {
        QString(), kC2, PorBarras("UD_TTE", "CODIGOBARRADUN"), PorBarras("UMCB1", "CODIGOBARRA1"),
        PorBarras("UMCB2", "CODIGOBARRA2"), PorBarras("UMCB3", "CODIGOBARRA3"), PorBarras("UMCB4", "CODIGOBARRA4"),
        kPorCodigo};
    // Array order is priority. The index is captured by value because the loop has ended when the
    // steps run, while the array is captured by reference and must live until Ejecutar. Entry 0 is
    // empty because its text depends on BuscarPorCodigo, which the first step can still turn off.
    for (int i = 0; i < 8; ++i) {
        pasos << [&, i] {
            if (directo || cascada)
                return;
            // C1 repite D2 cuando se buscó por código.
            const QString texto = i == 0 ? (BuscarPorCodigo ? kD2 : kPorCodigo) : cascadaTextos[i];
            if (abrir(texto + A25(Codigo) + QLatin1Char('\''))) {
                encontrado = true;
                cascada = true;
                Codigo = idArticulo();
            }
        };
    }
    // Código del proveedor: por su lista de compras o por las columnas del artículo.
    pasos << [&] {
        if (directo || cascada)
            return;
        encontrado = false;
        // Without a supplier account the step ends here, with the article not found.
        const QString cuenta = Valor(vb::Trim(CuentaProveedor));
        if (cuenta.isEmpty())
            return;
        const auto porProveedor = [&](const QString& codigo) {
            return abrir(kArticulos2 + QStringLiteral("CodigoArtProveedor = '") + codigo
                         + QStringLiteral("' and CuentaProveedor = '") + cuenta + QLatin1Char('\''));
        };
        bool fila = false;
        if (!vb::Trim(IdLista).isEmpty()) {
            // A blank IdLista skips the price list, and a list without the code falls back to the
            // supplier columns of the article.
            if (abrir(QStringLiteral("SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS WHERE "
                                     "IDARTICULOPROVEEDOR = '")
                      + A25(Codigo) + QStringLiteral("' and IDLISTA = '")
                      + Valor(gUtil->FormatoCodigo(vb::Variant(vb::Trim(IdLista)), 4))
                      + QStringLiteral("' AND TIPOLISTA = 'C'"))) {
                Codigo = idArticulo();
                // The price row carries no description or idTipo, which later steps read, so the
                // article itself is loaded by the id just found.
                fila = abrir(kP2 + A25(Codigo) + QLatin1Char('\''));
            } else {
                fila = porProveedor(A25(Codigo));
            }
        } else {
            fila = porProveedor(A25(Codigo));
        }
        if (fila) {
            encontrado = true;
            Codigo = idArticulo();
        } else if (Codigo.contains(QLatin1Char('.'))) {
            // Second try for codes with a dot: the text is only trimmed, not passed through
            // FormatoCodigo.
            encontrado = porProveedor(Valor(vb::Trim(Codigo)));
        }
    };
    // Devolución del recordset y de la descripción.
    pasos << [&] {
        // Handed back even when nothing was found, so the caller must go by the return value.
        // Descripcion changes only if there is a current row.
        Rs = rs;
        if (rs && rs->State() != 0 && !rs->BOF() && !rs->EOF())
            Descripcion = vb::CStr(gUtil->ValorNoNulo(rs->Fields[QStringLiteral("Descripcion")].Value()));
    };
    // Unidad de negocio del artículo (sólo en los programas de ventas).
    pasos << [&] {
        if (!encontrado || !gRazonSocialPorUneg || !EsPrograma(ProgramasVentas()))
            return;
        const QString tipo = vb::UCase(vb::Trim(TipoComprobante));
        // These voucher types skip the business unit check.
        if (tipo == QLatin1String("FP") || tipo == QLatin1String("NCFP") || tipo == QLatin1String("NP"))
            return;
        const QString unidad = vb::CStr(gUtil->ValorNoNulo(rs->Fields[QStringLiteral("idTipo")].Value()));
        if (unidad.compare(gUNegocio, Qt::CaseInsensitive) == 0)
            return;
        // By now Rs, Codigo and Descripcion are filled, so with mode 0 only the return value tells
        // of the rejection. With mode 1 the article still counts as found and the 2 tells the
        // caller about the mismatch.
        if (ModoUnidadNegocio == 0) {
            ui::MsgBox(QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
                       ui::vbOKOnly);
            encontrado = false;
        } else if (ModoUnidadNegocio == 1) {
            ModoUnidadNegocio = 2;
        }
    };
    // Must come after the searches, because UnidadBase is taken from the row they found. A 1.5
    // decoded with 0CCCCCPPPPP becomes 1500 for an article whose base unit is not the kilo one.
    pasos << [&] {
        if (esEtiqueta)
            AjustaCantidadEtiqueta(gFormatoEtiqueta, UnidadBase, gUnidadMedidaKG, signo, Cantidad);
    };
    // The queued steps run here, in order. A false result overrides encontrado, even if a search
    // had already set it.
    if (!pasos.Ejecutar())
        return false;
    return encontrado;
}

bool ExisteCodigoArticulo(QString& Codigo)
{
    // These locals only receive outputs nobody reads; Codigo is what the caller gets back. With no
    // voucher type and mode 0, the business unit check applies in sales programs: an article of
    // another unit shows the message and counts as nonexistent.
    std::shared_ptr<ado::Recordset> rs;
    bool porCodigo = false;
    QString descripcion, unidad, lote;
    double cantidad = 0;
    vb::Variant importe = vb::Variant::FromCurrency(0);
    std::int16_t modo = 0;
    return ExisteArticulo(Codigo, rs, true, porCodigo, descripcion, QString(), unidad, QString(), cantidad, importe, lote,
                          QString(), modo);
}
