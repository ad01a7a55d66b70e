/*
 * Runs SQL Server text on the open SQLite connection. The entry points set the command's deadline,
 * check the link, translate the text into a list of statements and run them in order; Consultar
 * first tries a shorter path for a single plain statement. EjecutarTraducidas decides what becomes
 * of each statement: transaction control, an error, or EjecutarTexto. Errors pile up in errores
 * while the batch goes on, except those that end it. m_nivel and m_transaccionTerminada carry the
 * transaction's state from one batch to the next.
 */
#include "platform/ado/sqlite/ProveedorSQLiteInterno.h"

namespace ado::sqlite::proveedor {

// Tells whether just spaces, semicolons and comments are left, which is how EjecutarTexto knows it
// has finished: "; -- fin" is blank, "; SELECT 1" is not. A null pointer and a comment that is
// never closed count as blank.
bool EsBlanco(const char* p)
{
    while (p && *p) {
        if (*p == '-' && p[1] == '-') {
            // The line break is left for the next turn, which skips it as a space.
            while (*p && *p != '\n')
                ++p;
            continue;
        }
        if (*p == '/' && p[1] == '*') {
            const char* fin = strstr(p + 2, "*/");
            if (!fin)
                return true;
            p = fin + 2;
            continue;
        }
        // The cast is needed because isspace is undefined for negative values, and the bytes of an
        // accented letter in UTF-8 can be negative as char.
        if (!isspace((unsigned char)*p) && *p != ';')
            return false;
        ++p;
    }
    return true;
}

bool ProveedorSQLite::EjecutarLote(const QString& texto, ResultadoLote& salida, Diagnosticos& errores)
{
    // It needs a name: a temporary would be destroyed at the semicolon and the batch would run
    // without a deadline.
    const Plazo plazo(*this);
    if (EnlaceCaido(errores))
        return false;
    return EjecutarTraducidas(Traducir(texto), salida, errores, nullptr);
}

bool ProveedorSQLite::Consultar(const QString& texto, bool paraEscritura, Resultado& salida, Diagnosticos& errores)
{
    const Plazo plazo(*this);
    if (EnlaceCaido(errores))
        return false;
    QList<SentenciaTraducida> lista = Traducir(texto);
    QList<SentenciaTraducida> utiles;
    // Omitted statements are set aside so that they do not keep a lone query from the short path.
    // One that carries an error stays, and the batch path then reports it.
    for (const auto& s : lista)
        if (s.clase != SentenciaTraducida::Clase::Omitida || !s.error.isEmpty())
            utiles.append(s);
    if (utiles.size() == 1 && utiles[0].clase == SentenciaTraducida::Clase::Normal && utiles[0].error.isEmpty()
        && !utiles[0].sql.trimmed().isEmpty()) {
        const SentenciaTraducida& s = utiles[0];
        // The short path does not go through EjecutarTraducidas, so it makes these two checks
        // itself.
        if (TransaccionTerminada(errores) || FallaInyectada(s.original, errores))
            return false;
        // 1 is success and 0 failure; a negative value passes the statement on to the batch path
        // below.
        int resultado = ConsultaUnica(s.sql, paraEscritura, salida, errores);
        if (resultado >= 0)
            return resultado == 1;
    }
    ResultadoLote lote;
    const bool ok = EjecutarTraducidas(lista, lote, errores, nullptr);
    // The caller receives the first set of rows and the others are dropped. If the batch gives
    // none, salida stays as it came.
    if (!lote.conjuntos.empty())
        salida = std::move(lote.conjuntos.front());
    return ok;
}

bool ProveedorSQLite::EjecutarComando(const QString& texto, CommandTypeEnum tipo, const QList<ParametroComando>& parametros,
                     ResultadoLote& salida, Diagnosticos& errores)
{
    const Plazo plazo(*this);
    if (EnlaceCaido(errores))
        return false;
    QString cuerpo = texto;
    if (tipo == adCmdStoredProc) {
        // The failure is matched against the procedure's name here, because from this point on the
        // batch contains its body and no longer the call.
        if (FallaInyectada(texto, errores))
            return false;
        if (!CuerpoProcedimiento(texto, cuerpo, errores))
            return false;
    }
    // Un ? del texto llega numerado por su lugar en el lote (?1, ?2...).
    Enlazador enlazar = [&](sqlite3_stmt* st) {
        // This is the highest index and not the number of markers: a text with ?1 and ?3 gives 3,
        // and index 2 has no name. Those without a name are skipped and stay NULL.
        const int n = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= n; ++i) {
            const char* nombre = sqlite3_bind_parameter_name(st, i);
            const ParametroComando* p = nullptr;
            if (!nombre) {
                continue;
            } else if (nombre[0] == '?') {
                // The number starts at 1 and the list at 0: "?2" takes parametros[1]. A number
                // outside the list leaves p null.
                const int numero = QByteArray(nombre + 1).toInt();
                if (numero >= 1 && numero <= parametros.size())
                    p = &parametros[numero - 1];
            } else {
                // The prefix is removed on both sides and case is ignored, so @Codigo in the text
                // finds a parameter called "codigo" or "@CODIGO". The first match wins.
                const QString buscado = QString::fromUtf8(nombre + 1);
                for (const auto& q : parametros) {
                    QString n2 = q.nombre;
                    if (n2.startsWith('@') || n2.startsWith(':') || n2.startsWith('$'))
                        n2 = n2.mid(1);
                    if (n2.compare(buscado, Qt::CaseInsensitive) == 0) {
                        p = &q;
                        break;
                    }
                }
            }
            // A marker without a parameter runs as NULL instead of failing.
            if (!p) {
                sqlite3_bind_null(st, i);
                continue;
            }
            // A copy, so that trimming does not alter the caller's parameter. For adChar, "AB   "
            // is bound as "AB"; SQLite counts trailing blanks when it compares and would not find
            // the row otherwise.
            vb::Variant v = p->valor;
            // Un parámetro de largo fijo se compara sin sus blancos finales, como en el servidor.
            if ((p->tipo == adChar || p->tipo == adWChar) && v.type() == vb::vbString) {
                QString t = v.toString();
                while (t.endsWith(' '))
                    t.chop(1);
                v = vb::Variant(t);
            }
            Enlazar(st, i, v);
        }
    };
    QList<SentenciaTraducida> lista;
    if (tipo == adCmdStoredProc) {
        // Los parámetros del procedimiento son las @variables del lote.
        lista = Traducir(PrefijoParametros(parametros) + cuerpo);
    } else {
        lista = Traducir(cuerpo);
    }
    return EjecutarTraducidas(lista, salida, errores, &enlazar);
}

// Traducción con los tipos declarados de las columnas a mano.
QList<SentenciaTraducida> ProveedorSQLite::Traducir(const QString& texto)
{
    // Las columnas de una vista no las da sqlite3_table_column_metadata: salen de su
    // table_info (el tipo de la columna de la tabla que nombra), una vez por vista y lote.
    QHash<QString, QHash<QString, QString>> vistas;
    OpcionesTraduccion opciones;
    // The translator calls this to learn a column's declared type. It holds a reference to vistas,
    // so it must not be used once Traducir has returned.
    opciones.tipoColumna = [this, &vistas](const QString& tabla, const QString& columna) -> QString {
        const char* declarado = nullptr;
        const QByteArray t = tabla.toUtf8();
        const QByteArray c = columna.toUtf8();
        // A table's column is settled here, with "" if it was declared without a type. Failing
        // sends the name to the search among the views.
        if (sqlite3_table_column_metadata(m_db, "main", t.constData(), c.constData(), &declarado, nullptr, nullptr,
                                          nullptr, nullptr)
            == SQLITE_OK)
            return declarado ? QString::fromUtf8(declarado) : QString();
        const QString clave = tabla.toLower();
        auto v = vistas.find(clave);
        // A name that is not a view is stored too, with an empty map, so the next question about
        // it does not query again.
        if (v == vistas.end()) {
            QHash<QString, QString> tipos;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(m_db,
                                   "SELECT p.name, p.type FROM main.sqlite_master m, pragma_table_info(m.name) p "
                                   "WHERE m.type = 'view' AND m.name = ?1 COLLATE NOCASE",
                                   -1, &st, nullptr)
                == SQLITE_OK) {
                sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW)
                    tipos.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower(),
                                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
            }
            // Also runs when the preparation failed: finalizing a null statement does nothing.
            sqlite3_finalize(st);
            v = vistas.insert(clave, tipos);
        }
        // A column that is not in the map gives "", the same as one without a declared type.
        return v->value(columna.toLower());
    };
    return TraducirLote(texto, opciones);
}

// ---- Fallas provocadas ----

bool ProveedorSQLite::EnlaceCaido(Diagnosticos& errores) const
{
    // Either mark is enough, the connection's or the global one, and Abrir clears both.
    if (EnlacePerdido({m_fallas, &FallasGlobales()})) {
        errores.append(Diagnostico(nativoRed));
        return true;
    }
    return false;
}

// Returning true means that the statement must not run and that its error is already in errores.
// Each call may use up a provoked failure, so asking twice for the same statement is not harmless.
bool ProveedorSQLite::FallaInyectada(const QString& texto, Diagnosticos& errores)
{
    const auto falla = TomarFallaSentencia({m_fallas, &FallasGlobales()}, texto);
    if (!falla)
        return false;
    // The loss is noted in the connection's own failures, or in the global ones if it has none;
    // EnlaceCaido then turns away what follows.
    if (falla->pierdeEnlace) {
        (m_fallas ? *m_fallas : FallasGlobales()).enlacePerdido = true;
        errores.append(Diagnostico(nativoRed));
        return true;
    }
    errores.append(Diagnostico(falla->nativo, falla->descripcion));
    // Autocommit at 0 means that a transaction is open. The rollback goes straight to SQLite
    // without passing through Deshacer, so SincronizarNivel has to follow it.
    if (falla->terminaTransaccion && m_db && !sqlite3_get_autocommit(m_db)) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        SincronizarNivel();
    }
    return true;
}

bool ProveedorSQLite::Exec(const char* sql, Diagnosticos& errores)
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        errores.append(TraducirError(m_db, rc, QString::fromUtf8(sql)));
        return false;
    }
    return true;
}

// Compiles the first statement of the text and silently ignores the rest; a text with several
// belongs in EjecutarTexto.
bool ProveedorSQLite::Preparar(const QString& sql, Sentencia& s, Diagnosticos& errores)
{
    const QByteArray texto = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, texto.constData(), int(texto.size()), &s.st, nullptr);
    if (rc != SQLITE_OK) {
        errores.append(TraducirError(m_db, rc, sql));
        return false;
    }
    return true;
}

// Runs the statement to its end and discards any rows.
bool ProveedorSQLite::Paso(Sentencia& s, const QString& sql, Diagnosticos& errores)
{
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The error is translated first, while the connection still holds its message. The level
        // is synchronized next because SQLite can undo the transaction by itself on some errors,
        // such as a full disk.
        errores.append(TraducirError(m_db, rc, sql));
        SincronizarNivel();
        return false;
    }
    return true;
}

// Un error de conversión de fechas termina el lote en el servidor: lo que sigue no corre y
// la transacción abierta se deshace (su COMMIT no llega).
bool ProveedorSQLite::TerminaElLote(long nativo)
{
    return nativo == nativoFechaInvalida || nativo == nativoFechaFueraDeRango;
}

// La condición de SQLite vale ahora, con los parámetros del comando (una que no se puede
// evaluar cuenta como verdadera).
bool ProveedorSQLite::CondicionVerdadera(const QString& condicion, const Enlazador* enlazar)
{
    Sentencia s;
    Diagnosticos ignorados;
    // CASE turns an unknown result into 0: with a null parameter, "@x > 5" counts as false, as in
    // the server's IF.
    if (!Preparar(QStringLiteral("SELECT CASE WHEN ") + condicion + QStringLiteral(" THEN 1 ELSE 0 END"), s, ignorados))
        return true;
    if (enlazar)
        (*enlazar)(s.st);
    // A failure while running gives no row and counts as true, like one while preparing.
    return sqlite3_step(s.st) != SQLITE_ROW || sqlite3_column_int(s.st, 0) != 0;
}

// The state is cleared even if Deshacer reports an error, so the next batch starts at level 0.
void ProveedorSQLite::AbortarLote(Diagnosticos& errores)
{
    if (m_db)
        Deshacer(errores);
    m_nivel = 0;
    m_transaccionTerminada = false;
}

// Corre las sentencias traducidas: un error de una queda en `errores` y el resto sigue, salvo
// uno que termina el lote.
bool ProveedorSQLite::EjecutarTraducidas(const QList<SentenciaTraducida>& lista, ResultadoLote& salida, Diagnosticos& errores,
                        const Enlazador* enlazar)
{
    // Success is judged by whether the list grew, since it may arrive with earlier diagnostics: 2
    // on entry and 2 at the end is success.
    const qsizetype antes = errores.size();
    for (const auto& s : lista) {
        // Asked before each statement because a provoked failure can drop the link halfway through
        // the batch.
        if (EnlaceCaido(errores))
            break;
        const bool abre = s.clase == SentenciaTraducida::Clase::IniciarTransaccion;
        // COMMIT and ROLLBACK are let through because they are what clears m_transaccionTerminada;
        // refusing them here would leave the mark set.
        if ((abre || s.clase == SentenciaTraducida::Clase::Normal) && TransaccionTerminada(errores))
            continue;
        if (FallaInyectada(s.original, errores)) {
            // Un BEGIN que falla deja el resto del lote sin transacción: no corre.
            if (abre && m_nivel == 0)
                m_transaccionTerminada = true;
            continue;
        }
        if (!s.error.isEmpty()) {
            // A zero means that the translation gave no number of its own, and the error is
            // reported as one of syntax.
            const long nativo = s.nativo ? s.nativo : nativoSintaxis;
            // Un error de ejecución en una rama de un IF que no corre no ocurre.
            if (TerminaElLote(nativo) && !s.condicion.isEmpty() && !CondicionVerdadera(s.condicion, enlazar))
                continue;
            errores.append(Diagnostico(nativo, s.error));
            if (TerminaElLote(nativo)) {
                AbortarLote(errores);
                break;
            }
            continue;
        }
        switch (s.clase) {
        case SentenciaTraducida::Clase::Omitida:
            break;
        case SentenciaTraducida::Clase::IniciarTransaccion:
            // If BEGIN fails inside another transaction, m_nivel is above 0: the outer one is
            // still open and the batch goes on within it.
            if (!Iniciar(errores) && m_nivel == 0)
                m_transaccionTerminada = true;
            break;
        case SentenciaTraducida::Clase::ConfirmarTransaccion:
            if (m_transaccionTerminada) {
                // No hay nada que confirmar: lo hecho en la transacción ya se deshizo.
                m_transaccionTerminada = false;
                errores.append(Diagnostico(nativoTransaccionTerminada));
            } else if (m_nivel == 0)
                errores.append(Diagnostico(nativoCommitSinBegin,
                                           QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
            else
                Confirmar(errores);
            break;
        case SentenciaTraducida::Clase::DeshacerTransaccion:
            // What ROLLBACK asks for has already happened, so the mark is cleared without an
            // error, whereas COMMIT reports one.
            if (m_transaccionTerminada)
                m_transaccionTerminada = false;
            else if (m_nivel == 0)
                errores.append(Diagnostico(nativoRollbackSinBegin,
                                           QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
            else
                Deshacer(errores);
            break;
        case SentenciaTraducida::Clase::Normal:
            if (!s.sql.trimmed().isEmpty())
                EjecutarTexto(s.sql, salida, errores, enlazar, s.cuentaFilas);
            break;
        }
    }
    return errores.size() == antes;
}

// Uno o varios enunciados de SQLite (la traducción de una sentencia). Sin `cuentaFilas`
// (variables del lote, marca de un IF, ALTER TABLE) no suma filas afectadas.
void ProveedorSQLite::EjecutarTexto(const QString& sql, ResultadoLote& salida, Diagnosticos& errores, const Enlazador* enlazar,
                   bool cuentaFilas)
{
    // resto, fin and siguiente point into these bytes, so they have to outlive the loop.
    const QByteArray texto = sql.toUtf8();
    const char* resto = texto.constData();
    const char* fin = resto + texto.size();
    while (resto < fin && !EsBlanco(resto)) {
        Sentencia s;
        const char* siguiente = nullptr;
        // Each statement is compiled after the previous one has run, so it can use a table that
        // the previous one created.
        int rc = sqlite3_prepare_v2(m_db, resto, int(fin - resto), &s.st, &siguiente);
        // An error drops the remaining statements of this translation; EjecutarTraducidas still
        // goes on to the next one in the batch.
        if (rc != SQLITE_OK) {
            errores.append(TraducirError(m_db, rc, sql));
            return;
        }
        resto = siguiente;
        if (!s.st)
            continue;
        if (enlazar)
            (*enlazar)(s.st);
        // Having columns is what marks a statement that returns rows, even if it finds none: an
        // empty set is also added to conjuntos.
        if (sqlite3_column_count(s.st) > 0) {
            Resultado r;
            if (!Traer(s.st, r, -1, errores)) {
                SincronizarNivel();
                return;
            }
            salida.conjuntos.push_back(std::move(r));
        } else {
            // sqlite3_sql gives the text of this statement alone, so the verb is not taken from
            // another one in the translation.
            const QString verbo = PrimeraPalabra(QString::fromUtf8(sqlite3_sql(s.st)));
            if (!Paso(s, sql, errores))
                return;
            // The verb is checked because SQLite keeps the count of the last change: adding it
            // after a CREATE would count the previous rows twice.
            if (cuentaFilas && (verbo == "INSERT" || verbo == "UPDATE" || verbo == "DELETE" || verbo == "REPLACE")) {
                // A negative value means that nothing has been counted yet. Starting from -1,
                // updates of 3 and 2 rows leave 5, and an update that touches no row leaves 0.
                if (salida.filasAfectadas < 0)
                    salida.filasAfectadas = 0;
                salida.filasAfectadas += sqlite3_changes64(m_db);
            }
        }
        SincronizarNivel();
    }
}

} // namespace ado::sqlite::proveedor
