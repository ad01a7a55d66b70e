// Recorrido, lectura y escritura de filas con el recordset del lado del cliente.
#include "BaseDePrueba.h"

namespace {

using prueba::BaseDePrueba;
using prueba::ErrorDe;

// Google Test builds a new object of this class and runs SetUp for each TEST_F, so no test depends
// on edits made through an earlier one's recordset.
class RecordsetAdo : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // The data is chosen for its edge cases. The two ('A', '1', 1) rows are identical and the
        // table has no key, so only their place tells them apart; B carries a Null number; the
        // view offers the same columns without being the table. In AUX_ERR the row 'previo' takes
        // ID 1, which is why later tests expect the next identity to be 2.
        Crear("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(20) COLLATE NOCASE, VALOR VARCHAR(10), NUMERO INT);"
              "INSERT INTO TA_CONFIGURACION VALUES ('A', '1', 1);"
              "INSERT INTO TA_CONFIGURACION VALUES ('A', '1', 1);"
              "INSERT INTO TA_CONFIGURACION VALUES ('B', '2', NULL);"
              "CREATE VIEW V_CONFIGURACION AS SELECT CLAVE, VALOR, NUMERO FROM TA_CONFIGURACION;"
              "CREATE TABLE AUX_ERR (ID INTEGER PRIMARY KEY AUTOINCREMENT, Proceso VARCHAR(50) NOT NULL,"
              " fecha DATETIME DEFAULT ('2001-02-03 04:05:06'), Error INT DEFAULT (0));"
              "INSERT INTO AUX_ERR (Proceso) VALUES ('previo');");
    }
};

TEST_F(RecordsetAdo, RecorridoEnLosBordes)
{
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT CLAVE FROM TA_CONFIGURACION ORDER BY rowid", cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    // A forward-only cursor was requested but a static one is reported, and that is what makes
    // RecordCount, MovePrevious and AbsolutePosition usable below.
    EXPECT_EQ(rs.CursorType(), ado::adOpenStatic);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.BOF());
    EXPECT_FALSE(rs.EOF());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    // Stepping back from row 1 is legal and lands on BOF. Only a second step, with nowhere left to
    // go, raises 3021, and so does reading a field while there is no current row.
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_EQ(rs.AbsolutePosition(), ado::adPosBOF);
    // ErrorDe runs the lambda and gives back the number of the ADO error it raised, so a failing
    // call can be compared like any other value.
    EXPECT_EQ(ErrorDe([&] { rs.MovePrevious(); }), 3021);
    EXPECT_EQ(ErrorDe([&] { rs.Fields[0].Value(); }), 3021);
    rs.MoveLast();
    EXPECT_EQ(rs.Fields[0].Value().toString(), "B");
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
    EXPECT_FALSE(rs.BOF());
    EXPECT_EQ(rs.AbsolutePosition(), ado::adPosEOF);
    EXPECT_EQ(ErrorDe([&] { rs.MoveNext(); }), 3021);
    // One step back from EOF must land on the last row, not on the one before it: EOF is a
    // position of its own after row 3.
    rs.MovePrevious();
    EXPECT_EQ(rs.Fields[0].Value().toString(), "B");
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields[0].Value().toString(), "A");
    rs.AbsolutePosition(2);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    // From row 2 of 3 this asks for row 7. An overshoot stops at EOF instead of raising an error.
    rs.Move(5);
    EXPECT_TRUE(rs.EOF());
    rs.Close();
    EXPECT_EQ(rs.State(), ado::adStateClosed);

    // With no rows BOF and EOF are both true and the position is unknown, neither of the two edge
    // constants. The columns are still described, so Fields has 3 entries even though MoveFirst
    // fails.
    rs.Open("SELECT * FROM TA_CONFIGURACION WHERE 1 = 0", cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.EOF());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.AbsolutePosition(), ado::adPosUnknown);
    EXPECT_EQ(rs.Fields.Count(), 3);
    EXPECT_EQ(ErrorDe([&] { rs.MoveFirst(); }), 3021);
}

TEST_F(RecordsetAdo, GetRowsDaCampoPorFilaYAvanza)
{
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT CLAVE, NUMERO FROM TA_CONFIGURACION ORDER BY rowid", cn, ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    // The array is indexed by field first and row second, so dos[0][1] is CLAVE of the second row
    // and dos[1][0] is NUMERO of the first. Reading two rows leaves the cursor on the third.
    auto dos = rs.GetRows(2);
    ASSERT_EQ(dos.size(), 2u);
    ASSERT_EQ(dos[0].size(), 2u);
    EXPECT_EQ(dos[0][1].toString(), "A");
    EXPECT_EQ(dos[1][0].toInt(), 1);
    EXPECT_EQ(rs.Fields["CLAVE"].Value().toString(), "B");
    // Without a count it takes what remains from the current row, not from the start: one row
    // here, whose NUMERO is Null. The cursor ends at EOF, so one more call has no row to start
    // from and raises 3021.
    auto resto = rs.GetRows();
    ASSERT_EQ(resto[1].size(), 1u);
    EXPECT_TRUE(resto[1][0].isNull());
    EXPECT_TRUE(rs.EOF());
    EXPECT_EQ(ErrorDe([&] { rs.GetRows(); }), 3021);
}

TEST_F(RecordsetAdo, ErroresDeEstado)
{
    auto cn = Abrir();
    ado::Recordset rs;
    // On a recordset that was never opened, even the queries of state such as EOF and RecordCount
    // raise 3704 rather than giving a default answer.
    EXPECT_EQ(ErrorDe([&] { rs.Close(); }), 3704);
    EXPECT_EQ(ErrorDe([&] { rs.RecordCount(); }), 3704);
    EXPECT_EQ(ErrorDe([&] { rs.EOF(); }), 3704);
    EXPECT_EQ(ErrorDe([&] { rs.MoveNext(); }), 3704);
    EXPECT_EQ(ErrorDe([&] { rs.Fields["CLAVE"]; }), 3704);
    EXPECT_EQ(ErrorDe([&] { rs.AddNew(); }), 3704);
    EXPECT_EQ(ErrorDe([&] { rs.Update(); }), 3704);
    rs.Open("SELECT * FROM TA_CONFIGURACION", cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // A second Open needs a Close first; the failed attempt leaves the first result open, as the
    // checks that follow still use it.
    EXPECT_EQ(ErrorDe([&] { rs.Open("SELECT 1", cn); }), 3705);
    // Solo lectura: no se puede cambiar ni agregar.
    EXPECT_EQ(ErrorDe([&] { rs.Fields["VALOR"] = vb::Variant("x"); }), 3251);
    EXPECT_EQ(ErrorDe([&] { rs.AddNew(); }), 3251);
    EXPECT_EQ(ErrorDe([&] { rs.Delete(); }), 3251);
    rs.Close();

    // Un cambio en curso impide cerrar (3219) hasta que se cancela.
    rs.Open("SELECT * FROM TA_CONFIGURACION", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    // Assigning a field is what starts the edit; there is no separate call for it. The new value
    // stays pending until Update, a move or CancelUpdate.
    rs.Fields["VALOR"] = vb::Variant("z");
    EXPECT_EQ(rs.EditMode(), ado::adEditInProgress);
    EXPECT_EQ(ErrorDe([&] { rs.Close(); }), 3219);
    rs.CancelUpdate();
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    EXPECT_EQ(rs.Fields["VALOR"].Value().toString(), "1");
    // Sin fila actual no hay qué guardar ni qué asignar.
    rs.MoveLast();
    // The cursor goes past the last row on purpose, so that Update and an assignment are tried
    // with no current row.
    rs.MoveNext();
    EXPECT_EQ(ErrorDe([&] { rs.Update(); }), 3021);
    EXPECT_EQ(ErrorDe([&] { rs.Fields["VALOR"] = vb::Variant("z"); }), 3021);
    rs.MoveFirst();
    // Letras en una columna numérica: 3421, sin tocar Errors.
    EXPECT_EQ(ErrorDe([&] { rs.Fields["NUMERO"] = vb::Variant("abc"); }), 3421);
    // A value rejected during assignment never reaches the database, so the connection's error
    // list stays empty. The rejection also leaves no pending edit, or the Close below would raise
    // 3219.
    EXPECT_EQ(cn->Errors.Count(), 0);
    rs.Close();

    // Conexión cerrada: 3709 al abrir sobre ella.
    cn->Close();
    // The recordset was closed above, so the error comes from the closed connection and not from
    // 3705, an object already open.
    EXPECT_EQ(ErrorDe([&] { rs.Open("SELECT 1", cn); }), 3709);
}

TEST_F(RecordsetAdo, SinClavePrimariaCambiaSoloLaFilaActualAunConDuplicados)
{
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT * FROM TA_CONFIGURACION", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.MoveNext(); // el segundo ('A', '1', 1), igual al primero
    // The field is named in lower case here and in upper case further on; both reach the same
    // column.
    rs.Fields["valor"] = vb::Variant("9");
    rs.Fields["NUMERO"] = vb::Variant(9);
    EXPECT_EQ(rs.EditMode(), ado::adEditInProgress);
    rs.Update();
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    EXPECT_EQ(rs.Fields["VALOR"].Value().toString(), "9");
    // The first row was equal to the edited one in all three columns, so an UPDATE that matched by
    // value alone would have changed both. Only the second becomes A|9|9.
    EXPECT_EQ(Leer("SELECT CLAVE, VALOR, NUMERO FROM TA_CONFIGURACION ORDER BY rowid"),
              QStringList({"A|1|1", "A|9|9", "B|2|NULL"}));

    // Moverse guarda el cambio en curso, como ADO.
    rs.MoveFirst();
    rs.Fields["VALOR"] = vb::Variant("7");
    // MoveLast writes the 7 before leaving row 1. The check reads the table with a query of its
    // own, so a value merely held in the recordset would not pass.
    rs.MoveLast();
    EXPECT_EQ(Leer("SELECT VALOR FROM TA_CONFIGURACION ORDER BY rowid"), QStringList({"7", "9", "2"}));
}

TEST_F(RecordsetAdo, PorUnaVistaSeEscribeLaFilaDeLaTablaConLosValoresLeidos)
{
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT * FROM V_CONFIGURACION", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    // B is the last row and its values are unique, so it can be found in the table from what was
    // read through the view.
    rs.MoveLast();
    rs.Fields["VALOR"] = vb::Variant("X");
    rs.Update();
    rs.MoveFirst();
    // The row deleted has an exact twin. One copy must go and the other stay, hence A|1 still
    // appears once in the table.
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(Leer("SELECT CLAVE, VALOR FROM TA_CONFIGURACION ORDER BY rowid"), QStringList({"A|1", "B|X"}));
    // Una fila que ya no está con esos valores no se encuentra.
    rs.MoveLast();
    ASSERT_EQ(Leer("SELECT count(*) FROM TA_CONFIGURACION").front(), "2");
    {
        // A second connection changes B behind the recordset's back: the table now holds 'Y' while
        // the recordset still remembers 'X'. The inner block ends that connection's variable
        // before the update is tried.
        auto otra = Abrir();
        otra->Execute("UPDATE TA_CONFIGURACION SET VALOR = 'Y' WHERE CLAVE = 'B'");
    }
    rs.Fields["VALOR"] = vb::Variant("Z");
    // The search uses the values last read, finds no row with 'X', and reports that the row could
    // not be located instead of silently overwriting the other change.
    EXPECT_EQ(ErrorDe([&] { rs.Update(); }), ado::hrFilaNoLocalizada);
    rs.CancelUpdate();
}

TEST_F(RecordsetAdo, AddNewGuardaLaFilaYTraeLaIdentidadYLosValoresPorDefecto)
{
    auto cn = Abrir();
    ado::Recordset rs;
    // TOP and WITH (NOLOCK) are SQL Server syntax that SQLite does not accept, so this text has to
    // be translated before it runs. The uneven blanks are part of the case. TOP 1 limits what is
    // read, not what may be added: the count reaches 2 after the insert.
    rs.Open("select  top 1 * from AUX_ERR  with(nolock) ", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    ASSERT_EQ(rs.RecordCount(), 1);
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), ado::adEditAdd);
    // The row being added is already the current one, so its fields can be read and assigned, but
    // the identity stays Null until the database assigns it.
    EXPECT_FALSE(rs.EOF());
    EXPECT_TRUE(rs.Fields["ID"].Value().isNull());
    rs.Fields["Proceso"] = vb::Variant("DERVOLA/servidor");
    rs.Fields["Error"] = vb::Variant(547);
    rs.Update();
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    // ID and fecha were never assigned. Their values must be read back after the insert: 2 follows
    // the existing ID 1, and the date comes from the column's DEFAULT.
    EXPECT_EQ(rs.Fields["ID"].Value().toInt(), 2);
    EXPECT_EQ(rs.Fields["fecha"].Value().toDateTime(), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    // Y se puede cambiar enseguida la fila nueva.
    rs.Fields["Error"] = vb::Variant(8152);
    // This Update has to find the row just inserted, not insert another one. The query below
    // proves it with two rows, the second holding 8152.
    rs.Update();
    EXPECT_EQ(Leer("SELECT ID, Proceso, Error FROM AUX_ERR ORDER BY ID"),
              QStringList({"1|previo|0", "2|DERVOLA/servidor|8152"}));

    // Agregar con CancelUpdate vuelve a la fila de antes.
    rs.MoveFirst();
    rs.AddNew();
    // The unsaved row is dropped and the cursor returns to row 1, where AddNew was called, with
    // the count still at 2.
    rs.CancelUpdate();
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(rs.RecordCount(), 2);
}

TEST_F(RecordsetAdo, AddNewSobreUnaConsultaVaciaYSobreUnaVista)
{
    auto cn = Abrir();
    ado::Recordset rs;
    // The condition rejects every row, yet the columns are known and that is enough for AddNew.
    // The saved row stays current although it does not meet the condition.
    rs.Open("SELECT * FROM AUX_ERR WHERE 1 = 0", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.AddNew();
    rs.Fields["Proceso"] = vb::Variant("nuevo");
    rs.Update();
    EXPECT_EQ(rs.Fields["ID"].Value().toInt(), 2);
    rs.Close();

    rs.Open("SELECT * FROM V_CONFIGURACION", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.AddNew();
    rs.Fields["CLAVE"] = vb::Variant("C");
    // The number is given as text on purpose: after saving, the field must return it in the
    // column's own type, a Long, and not as the text assigned. VALOR is left unassigned and is
    // stored as NULL.
    rs.Fields["NUMERO"] = vb::Variant("3");
    rs.Update();
    EXPECT_EQ(rs.Fields["NUMERO"].Value().type(), vb::vbLong);
    EXPECT_EQ(Leer("SELECT CLAVE, VALOR, NUMERO FROM TA_CONFIGURACION WHERE CLAVE = 'C'"), QStringList({"C|NULL|3"}));
}

TEST_F(RecordsetAdo, UpdateQueFallaDejaLosErroresYLaEdicionEnCurso)
{
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT * FROM AUX_ERR", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.AddNew();
    // Proceso es NOT NULL: 515.
    EXPECT_EQ(ErrorDe([&] { rs.Update(); }), ado::hrIntegridad);
    // The SQLite failure is presented with SQL Server's native number, state and message, which is
    // what programs written for that server look at.
    ASSERT_EQ(cn->Errors.Count(), 1);
    EXPECT_EQ(cn->Errors[0].NativeError(), 515);
    EXPECT_EQ(cn->Errors[0].SQLState(), "23000");
    EXPECT_EQ(cn->Errors[0].Description(),
              "Cannot insert the value NULL into column 'Proceso', table 'AUX_ERR'; column does not allow nulls. INSERT fails.");
    // The failed insert keeps the new row and its values pending, so the field can be corrected
    // and Update called again without a second AddNew.
    EXPECT_EQ(rs.EditMode(), ado::adEditAdd);
    // Más largo que VARCHAR(50): 8152, como el servidor.
    rs.Fields["Proceso"] = vb::Variant(QString(51, 'x'));
    EXPECT_EQ(ErrorDe([&] { rs.Update(); }), ado::hrDatosDesbordados);
    // Still one error, not two: each attempt replaces the list left by the one before.
    ASSERT_EQ(cn->Errors.Count(), 1);
    EXPECT_EQ(cn->Errors[0].NativeError(), 8152);
    EXPECT_EQ(cn->Errors[0].Description(), "String or binary data would be truncated.");
    // Fifty characters is exactly the declared length and is accepted; 51 was not. A successful
    // Update leaves the list empty.
    rs.Fields["Proceso"] = vb::Variant(QString(50, 'x'));
    rs.Update();
    EXPECT_EQ(cn->Errors.Count(), 0);
    // 'previo' plus the row just saved: the two failed attempts left nothing in the table.
    EXPECT_EQ(Leer("SELECT count(*) FROM AUX_ERR"), QStringList({"2"}));
}

TEST_F(RecordsetAdo, DeleteQuitaLaFilaYElCursorSigueEnLaSiguiente)
{
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT * FROM TA_CONFIGURACION ORDER BY rowid", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.MoveNext();
    rs.Delete();
    // The count drops at once, but the cursor stays on the gap left by the deleted row: it is not
    // EOF, yet reading a field raises 3021.
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_FALSE(rs.EOF());
    EXPECT_EQ(ErrorDe([&] { rs.Fields["CLAVE"].Value(); }), 3021);
    // From the gap, one MoveNext reaches B, the row that followed. If Delete had already advanced,
    // this step would skip it, and a loop of Delete and MoveNext would miss rows.
    rs.MoveNext();
    EXPECT_EQ(rs.Fields["CLAVE"].Value().toString(), "B");
    rs.Delete();
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
    EXPECT_EQ(Leer("SELECT CLAVE, VALOR FROM TA_CONFIGURACION ORDER BY rowid"), QStringList({"A|1"}));
}

TEST_F(RecordsetAdo, NullYEmptyAlEscribir)
{
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT * FROM TA_CONFIGURACION ORDER BY rowid", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.Fields["VALOR"] = vb::Variant();        // Empty se guarda como Null
    rs.Fields["NUMERO"] = vb::Variant::Null();
    // During the edit Value gives the pending value, while OriginalValue keeps the '1' that was
    // read.
    EXPECT_TRUE(rs.Fields["VALOR"].Value().isNull());
    EXPECT_EQ(rs.Fields["VALOR"].OriginalValue().toString(), "1");
    rs.Update();
    rs.MoveLast();
    rs.Fields["VALOR"] = vb::Variant("");      // el texto vacío no es Null
    rs.Update();
    // quote() writes NULL without quotes and empty text as '', so the two can be told apart here.
    // The untouched middle row keeps '1'|1.
    EXPECT_EQ(Leer("SELECT quote(VALOR), quote(NUMERO) FROM TA_CONFIGURACION ORDER BY rowid"),
              QStringList({"NULL|NULL", "'1'|1", "''|NULL"}));
}

TEST_F(RecordsetAdo, OpenConCadenaDeConexionAbreUnaConexionPropia)
{
    ado::Recordset rs;
    rs.Open("SELECT CLAVE FROM TA_CONFIGURACION", Cadena(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    ASSERT_TRUE(rs.ActiveConnection());
    EXPECT_EQ(rs.ActiveConnection()->State(), ado::adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 3);
    // This extra reference keeps the connection object alive after the recordset closes, so that
    // its state can still be asked.
    auto conexion = rs.ActiveConnection();
    rs.Close();
    // A connection the recordset opened from a string is closed with it. One passed in by the
    // caller stays open, and other tests reopen on it after Close.
    EXPECT_EQ(conexion->State(), ado::adStateClosed);
}

TEST_F(RecordsetAdo, UnRecordsetSeMueveConSusDatos)
{
    auto cn = Abrir();
    ado::Recordset rs;
    // Descending order puts B first, so finding B after each move shows that the result and the
    // current row travelled together.
    rs.Open("SELECT CLAVE FROM TA_CONFIGURACION ORDER BY rowid DESC", cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    ado::Recordset otro = std::move(rs);
    // The source is left closed but usable: its state can be asked, and the next move assigns a
    // result back into it.
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_EQ(otro.Fields["CLAVE"].Value().toString(), "B");
    rs = std::move(otro);
    EXPECT_EQ(rs.Fields["CLAVE"].Value().toString(), "B");
}

// Un resultado que ocupa varios bloques de celdas y varios trozos de memoria, con un texto
// que va aparte: cada celda se lee como se guardó, también con otro resultado abierto a la
// vez y al reabrir sobre la memoria que dejó el anterior.
TEST_F(RecordsetAdo, UnResultadoGrandeSeLeeIgualEnTodasSusFilas)
{
    // The columns cycle with different periods so that neighbouring rows differ. Row 21 has
    // IMPORTE 10.5, DATO NULL and the integer 21 in LIBRE; row 22 has 11.0, a blob of two zero
    // bytes and the text 'ñ22'. The last row holds 200000 letters ñ, 400000 bytes in UTF-8; SQLite
    // does not enforce the declared VARCHAR(200).
    Crear("CREATE TABLE GRANDE (ID INTEGER PRIMARY KEY, TEXTO VARCHAR(200), IMPORTE FLOAT, DATO BLOB, LIBRE);"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
          " INSERT INTO GRANDE SELECT i, printf('fila %d %s', i, hex(zeroblob(50))), i * 0.5,"
          " CASE WHEN i % 7 = 0 THEN NULL ELSE zeroblob(i % 5) END,"
          " CASE i % 3 WHEN 0 THEN i WHEN 1 THEN 'ñ' || i ELSE NULL END FROM n;"
          "INSERT INTO GRANDE VALUES (20001, replace(hex(zeroblob(200000)), '00', 'ñ'), NULL, NULL, NULL);");
    const QString relleno(100, QChar('0'));
    // GetRows leaves the recordset at EOF, so each call needs one that is still on its first row.
    // An ASSERT that fails leaves only this lambda, not the whole test.
    auto revisar = [&](ado::Recordset& rs) {
        ASSERT_EQ(rs.RecordCount(), 20001);
        const auto campos = rs.GetRows();
        ASSERT_EQ(campos.size(), 5u);
        for (int i = 1; i <= 20000; ++i) {
            const size_t f = size_t(i - 1);
            ASSERT_EQ(campos[0][f].toLongLong(), i);
            ASSERT_EQ(campos[1][f].toString(), QStringLiteral("fila %1 ").arg(i) + relleno);
            ASSERT_EQ(campos[2][f].toDouble(), i * 0.5);
            // The blob comes back as text with one zero character per byte. Row 5 stores an empty
            // blob and expects empty text, while row 7 stores NULL.
            if (i % 7 == 0)
                ASSERT_TRUE(campos[3][f].isNull()) << i;
            else
                ASSERT_EQ(campos[3][f].toString(), QString(i % 5, QChar(0))) << i;
            switch (i % 3) {
            case 0:
                // LIBRE has no declared type, so each cell keeps the type it was stored with: a
                // Long in row 3, text in row 4, Null in row 5.
                ASSERT_EQ(campos[4][f].type(), vb::vbLong) << i;
                ASSERT_EQ(campos[4][f].toLongLong(), i);
                break;
            case 1:
                ASSERT_EQ(campos[4][f].toString(), QString::fromUtf8("ñ") + QString::number(i));
                break;
            default:
                ASSERT_TRUE(campos[4][f].isNull()) << i;
            }
        }
        // 0xF1 is the code of ñ, so the two UTF-8 bytes of each letter must come back as a single
        // character.
        EXPECT_EQ(campos[1][20000].toString(), QString(200000, QChar(0xF1)));
        EXPECT_TRUE(campos[2][20000].isNull());
    };
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT ID, TEXTO, IMPORTE, DATO, LIBRE FROM GRANDE ORDER BY ID", cn, ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    EXPECT_EQ(rs.Fields["LIBRE"].Type(), ado::adVarChar);
    ado::Recordset otro;
    // Opened before the first one is read, and with an editable lock, so that two results of the
    // same query are alive together and neither may disturb the other's cells.
    otro.Open("SELECT ID, TEXTO, IMPORTE, DATO, LIBRE FROM GRANDE ORDER BY ID", cn, ado::adOpenForwardOnly,
              ado::adLockOptimistic);
    revisar(rs);
    revisar(otro);
    rs.Close();
    otro.Close();
    rs.Open("SELECT ID, TEXTO, IMPORTE, DATO, LIBRE FROM GRANDE ORDER BY ID", cn, ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    revisar(rs);
}

// Los bytes de un texto sin armar el Variant: sólo cuando Value() es ese texto; nunca para
// números, Null, una fecha guardada como texto ni durante una edición.
TEST_F(RecordsetAdo, TextoUtf8DaLosBytesDeLosTextosGuardados)
{
    Crear("CREATE TABLE TEXTOS (T NVARCHAR(20), N INT, F DATETIME);"
          "INSERT INTO TEXTOS VALUES ('año & más', 7, '2024-01-31');"
          "INSERT INTO TEXTOS VALUES (NULL, NULL, NULL);"
          "INSERT INTO TEXTOS VALUES (12, 1, '2024-02-01');");
    auto cn = Abrir();
    ado::Recordset rs;
    rs.CursorLocation(ado::adUseClient);
    rs.Open("SELECT T, N, F FROM TEXTOS ORDER BY rowid", cn, ado::adOpenStatic, ado::adLockOptimistic);
    // A view owns no bytes; it only points at those the recordset holds, and each successful call
    // makes it point elsewhere.
    QByteArrayView bytes;
    ASSERT_TRUE(rs.Fields[0].TextoUtf8(bytes));
    // ñ is C3 B1 and á is C3 A1 in UTF-8. The escapes end where they should because the letters
    // after them, o and s, are not hexadecimal digits.
    EXPECT_EQ(bytes, QByteArrayView("a\xc3\xb1o & m\xc3\xa1s"));
    EXPECT_EQ(QString::fromUtf8(bytes), rs.Fields[0].Value().toString());
    EXPECT_FALSE(rs.Fields[1].TextoUtf8(bytes));
    // F is stored as text, but its Value is a date, so handing out the stored bytes would disagree
    // with it.
    EXPECT_FALSE(rs.Fields[2].TextoUtf8(bytes));
    rs.MoveNext();
    EXPECT_FALSE(rs.Fields[0].TextoUtf8(bytes));
    rs.MoveNext();
    ASSERT_TRUE(rs.Fields[0].TextoUtf8(bytes)); // la columna de texto guardó el número como texto
    EXPECT_EQ(bytes, QByteArrayView("12"));
    EXPECT_FALSE(rs.Fields[1].TextoUtf8(bytes));
    rs.MoveFirst();
    // The edit is on N, yet T stops giving its bytes too: the pending edit counts for the whole
    // row, not for the changed column.
    rs.Fields[1].Value(vb::Variant(8));
    EXPECT_FALSE(rs.Fields[0].TextoUtf8(bytes));
    rs.CancelUpdate();
    rs.MoveLast();
    rs.MoveNext();
    // With no current row the call raises 3021 like Value does. False is kept for a row that
    // exists but whose value is not plain stored text.
    EXPECT_EQ(ErrorDe([&] { rs.Fields[0].TextoUtf8(bytes); }), 3021);
}

} // namespace
