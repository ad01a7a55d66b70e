// Lbc_Asiento: cuentas, dígito verificador y bienes de uso.
#include "accounting/Lbc_Asiento.h"

#include "accounting/AsientoComun.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/VbError.h"

using namespace asiento;

namespace {

// DADA_DE_BAJA y BLOQUEO: 1 (o el bit verdadero) marca la cuenta.
bool EsUno(const vb::Variant& valor)
{
    // Null counts as not marked, and a nonzero value counts as marked, so both 1 and the -1 of a
    // VB True pass. The null test comes first so that vb::CDbl is not handed a null.
    return !valor.isNull() && vb::CDbl(valor) != 0;
}

// Máximo + 1 como texto; sin máximo, "1".
QString Siguiente(ado::Recordset& rs, const QString& campo)
{
    // MAX over no rows still returns one row holding a null, so testing EOF alone is not enough.
    // Either case gives "1", and a stored maximum of 41 gives "42".
    const vb::Variant maximo = rs.EOF() ? vb::Variant::Null() : Campo(rs, campo);
    if (maximo.isNull())
        return QStringLiteral("1");
    return vb::Trim(TextoNumero(vb::CDbl(maximo) + 1));
}

} // namespace

// Closed and blocked accounts are filtered out in the WHERE clause, so they look the same as a
// code that does not exist. Of the rest, an account marked Titulo is refused. The result starts as
// false and changes only in the last step, so an early exit refuses the account too.
bool Lbc_Asiento::CuentaImputable(const QString& Cuenta)
{
    bool resultado = false;
    QString codigo;
    ado::Recordset rs;
    vb::Pasos pasos(Manejador(QStringLiteral("CuentaImputable")));
    // Null characters are stripped as well as blanks, because the code is compared as a whole
    // string in the query.
    pasos << [&] { codigo = gUtil->QuitarCaracteres(vb::Trim(Cuenta), QString(QChar(0))); };
    pasos << [&] {
        Abrir(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO ='") + ComillasSQL(codigo)
                  + QStringLiteral("' AND DADA_DE_BAJA=0 AND BLOQUEO = 0"),
              rs, ado::adOpenForwardOnly, ado::adLockReadOnly);
    };
    pasos << [&] {
        if (rs.EOF())
            vb::Pasos::Salir();
        resultado = !Marcado(Campo(rs, QStringLiteral("Titulo")));
    };
    pasos.Ejecutar();
    Cerrar(rs);
    return resultado;
}

// Unlike CuentaImputable, this reads the row first and tests its marks afterwards, and title
// accounts are accepted. The caller learns about them through Tipo. Pointers may be null when a
// value is not wanted, and none is written unless the account exists and is active.
bool Lbc_Asiento::ExisteCuentas(const QString& Valor_Buscado, vb::Variant* Tipo, vb::Variant* NombreLeido,
                                vb::Variant* BiendeUso, vb::Variant* Ajustable)
{
    bool resultado = false;
    ado::Recordset rs;
    vb::Pasos pasos(Manejador(QStringLiteral("ExisteCuentas")));
    pasos << [&] {
        Abrir(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE Codigo = '") + ComillasSQL(vb::Trim(Valor_Buscado))
                  + QStringLiteral("'"),
              rs, ado::adOpenForwardOnly, ado::adLockReadOnly);
    };
    pasos << [&] {
        if (rs.EOF())
            vb::Pasos::Salir();
        if (EsUno(Campo(rs, QStringLiteral("DADA_DE_BAJA"))) || EsUno(Campo(rs, QStringLiteral("BLOQUEO"))))
            vb::Pasos::Salir();
    };
    pasos << [&] {
        if (Tipo)
            *Tipo = Campo(rs, QStringLiteral("Titulo"));
        if (NombreLeido)
            *NombreLeido = Campo(rs, QStringLiteral("Descripcion"));
        if (BiendeUso)
            *BiendeUso = Campo(rs, QStringLiteral("BIENES"));
        if (Ajustable)
            *Ajustable = Campo(rs, QStringLiteral("Ajuste"));
        // Set after the outputs are copied, so true means that the requested values were filled
        // in.
        resultado = true;
    };
    pasos.Ejecutar();
    gDBPrincipal->CierraRecordset(rs);
    return resultado;
}

// LRsTmp is closed before the query and again after it, so the caller gets only the yes or no and
// cannot read the row from it.
bool Lbc_Asiento::ExisteDatosAdicionales(const QString& Valor_Buscado, ado::Recordset& LRsTmp)
{
    bool resultado = false;
    vb::Pasos pasos(Manejador(QStringLiteral("ExisteDatosAdicionales")));
    pasos << [&] { gDBPrincipal->CierraRecordset(LRsTmp); };
    pasos << [&] {
        Abrir(QStringLiteral("SELECT * FROM MA_CUENTASADIC WHERE Codigo = '") + ComillasSQL(vb::Trim(Valor_Buscado))
                  + QStringLiteral("'"),
              LRsTmp, ado::adOpenForwardOnly, ado::adLockReadOnly);
    };
    pasos << [&] { resultado = !LRsTmp.EOF(); };
    pasos << [&] { gDBPrincipal->CierraRecordset(LRsTmp); };
    pasos.Ejecutar();
    gDBPrincipal->CierraRecordset(LRsTmp);
    return resultado;
}

// Digits are multiplied by the weights 9, 7, 5, 3, 1, repeating from the left, and added up.
// "1234" gives 9 + 14 + 15 + 12 = 50. There is no error handler here, so an overflow reaches the
// caller.
short Lbc_Asiento::CalculoDV(const vb::Variant& Cuenta)
{
    const QString codigo = vb::CStr(Cuenta);
    long suma = 0;
    int peso = 9;
    for (const QChar c : codigo) {
        // After weight 1 the subtraction leaves -1, which marks the end of the cycle: the sixth
        // character is weighted 9 again.
        if (peso == -1)
            peso = 9;
        // A character other than an ASCII digit adds 0 but still uses up its weight, so "1-2"
        // gives 9 + 0 + 10 = 19.
        suma += peso * (c.isDigit() && c.unicode() < 128 ? c.digitValue() : 0);
        // The sum keeps the range of a 16-bit integer, and going past it raises the VB overflow
        // error.
        if (suma > 32767)
            throw vb::VbError::Estandar(vb::vbErrDesbordamiento);
        peso -= 2;
    }
    // Digits are dropped from the right until two remain; this is not a remainder. "99999" adds up
    // to 225 and returns 22.
    while (suma > 99)
        suma /= 10;
    return static_cast<short>(suma);
}

QString Lbc_Asiento::UltimoIDBienDeUso()
{
    QString resultado;
    ado::Recordset rs;
    vb::Pasos pasos(Manejador(QStringLiteral("UltimoIdBienDeUso")));
    pasos << [&] {
        Abrir(QStringLiteral("SELECT MAX(CODIGO) AS [ELCODIGO] FROM MA_BIENES"), rs, ado::adOpenForwardOnly,
              ado::adLockReadOnly);
    };
    pasos << [&] { resultado = Siguiente(rs, QStringLiteral("ELCODIGO")); };
    pasos.Ejecutar();
    Cerrar(rs);
    return resultado;
}

QString Lbc_Asiento::UltimoIDNovedadBienDeUso(const QString& CodigoBien)
{
    QString resultado;
    ado::Recordset rs;
    vb::Pasos pasos(Manejador(QStringLiteral("UltimoIdNovedadBienDeUso")));
    pasos << [&] {
        // Numbering is separate for each asset: the maximum is taken only over the rows of
        // CodigoBien, so an asset without rows starts at "1".
        Abrir(QStringLiteral("SELECT MAX(ID) AS [ELID] FROM MA_BIENES_novedades WHERE CODIGO = ")
                  + NumeroSQL(vb::Variant(vb::Trim(CodigoBien))),
              rs, ado::adOpenForwardOnly, ado::adLockReadOnly);
    };
    pasos << [&] { resultado = Siguiente(rs, QStringLiteral("ELID")); };
    pasos.Ejecutar();
    Cerrar(rs);
    return resultado;
}
