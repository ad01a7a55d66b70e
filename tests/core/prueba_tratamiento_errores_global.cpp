// Caja de error central y CVERR.LOG en la carpeta temporal.
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/Fechas.h"
#include "tests/Soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

namespace {

using ui::Guion;

// The order matters: Variables and m_guardadas use the same positions, 0 for TEMP, 1 for TMP and 2
// for TMPDIR.
const char* const kVariables[] = {"TEMP", "TMP", "TMPDIR"};
// The instant fixed in SetUp as the log writes it, month first. Both have to change together.
const QString kFecha = QStringLiteral("12-31-2023 23:59:58");

// Runs the central error box with a fixed clock and with the temporary folder variables pointing
// at folders of its own. Each test scripts the answer, calls TratamientoErroresGlobal and then
// looks at which CVERR.LOG was written and with what bytes.
class ErroresGlobales : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // nullopt marks a variable that did not exist, as distinct from one set to an empty text,
        // so TearDown can restore either state.
        for (const char* v : kVariables)
            m_guardadas.push_back(qEnvironmentVariableIsSet(v) ? std::optional<QByteArray>(qgetenv(v)) : std::nullopt);
        ReiniciarGlobalesParaPruebas();
        vb::FijarAhora(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
        ASSERT_TRUE(m_a.isValid() && m_b.isValid() && m_c.isValid());
        // By default TEMP leads to m_a, so tests that don't call Variables themselves look for the
        // log there.
        Variables(m_a.path(), std::nullopt, m_c.path());
    }
    void TearDown() override
    {
        // Goes by the number of saved values, in the order of kVariables, and puts the environment
        // back before other tests run.
        for (size_t i = 0; i < m_guardadas.size(); ++i) {
            if (m_guardadas[i])
                qputenv(kVariables[i], *m_guardadas[i]);
            else
                qunsetenv(kVariables[i]);
        }
        vb::LiberarAhora();
        ReiniciarGlobalesParaPruebas();
    }

    // nullopt removes the variable, while an empty text leaves it set but empty. CarpetaDelArchivo
    // needs both forms.
    static void Variables(std::optional<QString> temp, std::optional<QString> tmp, std::optional<QString> tmpdir)
    {
        const std::optional<QString> valores[] = {temp, tmp, tmpdir};
        for (int i = 0; i < 3; ++i) {
            if (valores[i])
                qputenv(kVariables[i], QFile::encodeName(*valores[i]));
            else
                qunsetenv(kVariables[i]);
        }
    }

    // A file that cannot be opened gives the same empty result as an empty one, so tests that care
    // must also check that it exists.
    static QByteArray Contenido(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString Log(const QTemporaryDir& d) { return QDir(d.path()).filePath(QStringLiteral("CVERR.LOG")); }

    QTemporaryDir m_a, m_b, m_c;
    std::vector<std::optional<QByteArray>> m_guardadas;
};

TEST_F(ErroresGlobales, CajaYLinea)
{
    struct Caso
    {
        std::optional<int> botones;
        int respuesta;
        std::optional<QString> rutina;
        QString titulo;
        QString linea;
    };
    // The error's description has blanks at both ends. They are trimmed, leaving one blank after
    // the number's parenthesis.
    const QString texto = QStringLiteral("Ha ocurrido el Siguiente Error (-2147217865) La tabla no existe.");
    // A missing routine and an empty one differ: the first adds nothing to the title, the second
    // still adds its dash. In the log the empty one leaves "- Mensaje" with a single blank. The OK
    // answer has no word, so its line ends right after "Respondio : ".
    const std::vector<Caso> casos = {
        {std::nullopt, ui::vbIgnore, QString("Cfg"), "Proveedor - Cfg Aviso al operador!!! - 2 ",
         kFecha + " Rutina: - Cfg Mensaje " + texto + " Respondio : Ignorar"},
        {4, ui::vbYes, std::nullopt, "Proveedor Aviso al operador!!! - 2 ",
         kFecha + " Rutina:  Mensaje " + texto + " Respondio : Si"},
        {5, ui::vbCancel, QString(""), "Proveedor -  Aviso al operador!!! - 2 ",
         kFecha + " Rutina: - Mensaje " + texto + " Respondio : Cancelar"},
        {0, ui::vbOK, QString("FORM_LOAD"), "Proveedor - FORM_LOAD Aviso al operador!!! - 2 ",
         kFecha + " Rutina: - FORM_LOAD Mensaje " + texto + " Respondio : "},
    };
    const vb::VbError error(-2147217865, QStringLiteral(" La tabla no existe. "), QStringLiteral("Proveedor"));
    QByteArray esperado;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.titulo.toStdString());
        // Without explicit buttons the style must be 18, that is 16 for the critical icon plus 2
        // for Abort, Retry and Ignore.
        Guion().EsperarMsgBox(caso.respuesta).Texto(texto).Titulo(caso.titulo).Estilo(caso.botones.value_or(18));
        EXPECT_EQ(TratamientoErroresGlobal(error, caso.botones, caso.rutina), caso.respuesta);
        // Grows with each case because new lines must be added after the old ones. The file is
        // compared in code page 1252 with CRLF endings.
        esperado += vb::ACp1252(caso.linea + "\r\n");
        EXPECT_EQ(Contenido(Log(m_a)), esperado);
    }
}

TEST_F(ErroresGlobales, CarpetaDelArchivo)
{
    struct Caso
    {
        const char* nombre;
        std::optional<QString> temp, tmp, tmpdir;
        const QTemporaryDir* carpeta;
    };
    // TEMP wins over TMP, and the system folder comes last, reached here through TMPDIR. Values
    // are trimmed first, so a TMP of three blanks counts as missing.
    const std::vector<Caso> casos = {
        {"TEMP, con blancos y sin importar TMP", "  " + m_a.path() + "  ", m_b.path(), m_c.path(), &m_a},
        {"TEMP terminada en barra", m_a.path() + "/", std::nullopt, std::nullopt, &m_a},
        {"TEMP vacía: TMP", QString(""), m_b.path(), m_c.path(), &m_b},
        {"sin TEMP: TMP", std::nullopt, " " + m_b.path(), m_c.path(), &m_b},
        {"sin ninguna: la carpeta del sistema", std::nullopt, QString("   "), m_c.path(), &m_c},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Clears all three logs so that the checks below see only what this pass writes.
        for (const QTemporaryDir* d : {&m_a, &m_b, &m_c})
            QFile::remove(Log(*d));
        Variables(caso.temp, caso.tmp, caso.tmpdir);
        Guion().EsperarMsgBox(ui::vbRetry);
        EXPECT_EQ(TratamientoErroresGlobal(vb::VbError(5, QStringLiteral("d"), QStringLiteral("S"))), ui::vbRetry);
        // Looks at every folder, not just the expected one, so a second copy of the log would also
        // fail.
        for (const QTemporaryDir* d : {&m_a, &m_b, &m_c})
            EXPECT_EQ(QFileInfo::exists(Log(*d)), d == caso.carpeta) << d->path().toStdString();
        EXPECT_EQ(Contenido(Log(*caso.carpeta)),
                  vb::ACp1252(kFecha + " Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) d Respondio : Reintentar\r\n"));
    }
}

TEST_F(ErroresGlobales, ErrorCeroNoMuestraNadaPeroCreaElArchivo)
{
    EXPECT_EQ(TratamientoErroresGlobal(vb::VbError(0, QStringLiteral("nada"))), 0);
    EXPECT_TRUE(Guion().Cajas().empty());
    // Checked apart from the content, since Contenido would also return empty bytes for a missing
    // file.
    EXPECT_TRUE(QFileInfo::exists(Log(m_a)));
    EXPECT_TRUE(Contenido(Log(m_a)).isEmpty());
}

// Un enlace simbólico puesto con el nombre del archivo en la carpeta compartida no
// desvía la línea: se pierde, y la caja responde igual.
TEST_F(ErroresGlobales, NoSigueUnEnlacePlantado)
{
    // Two targets are tried: an existing file whose content must survive, and a missing one that
    // must not be created through the link.
    const QString victima = QDir(m_b.path()).filePath(QStringLiteral("victima.txt"));
    const QString inexistente = QDir(m_b.path()).filePath(QStringLiteral("nuevo.txt"));
    {
        // The inner block closes the file, so its text is on disk before the links are made.
        QFile f(victima);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("intacto");
    }
    for (const QString& destino : {victima, inexistente}) {
        SCOPED_TRACE(destino.toStdString());
        // Removes the link left by the previous pass, not the file it points to; otherwise the new
        // link could not be created.
        QFile::remove(Log(m_a));
        ASSERT_TRUE(QFile::link(destino, Log(m_a)));
        Guion().EsperarMsgBox(ui::vbIgnore);
        EXPECT_EQ(TratamientoErroresGlobal(vb::VbError(5, QStringLiteral("d"), QStringLiteral("S")), std::nullopt,
                                           QStringLiteral("Cfg")),
                  ui::vbIgnore);
        // The link must still be there: the log may not replace it with a real file either.
        EXPECT_TRUE(QFileInfo(Log(m_a)).isSymLink());
    }
    EXPECT_EQ(Contenido(victima), QByteArray("intacto"));
    EXPECT_FALSE(QFileInfo::exists(inexistente));
}

// Un CVERR.LOG que otro usuario dejó en la carpeta compartida no recibe las líneas.
TEST_F(ErroresGlobales, NoEscribeEnElArchivoDeOtroUsuario)
{
    // Giving a file to another user needs root, so without it the case is skipped rather than
    // failed.
    if (::geteuid() != 0)
        GTEST_SKIP() << "hace falta root para dejar un archivo de otro usuario";
    {
        QFile f(Log(m_a));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ajeno\r\n");
    }
    ASSERT_EQ(::chown(QFile::encodeName(Log(m_a)).constData(), 65534, 65534), 0);
    // Others may read and write the file, so its permission bits give no reason to refuse the
    // line; only the owner does.
    ASSERT_TRUE(QFile::setPermissions(Log(m_a), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadOther | QFileDevice::WriteOther));
    Guion().EsperarMsgBox(ui::vbIgnore);
    EXPECT_EQ(TratamientoErroresGlobal(vb::VbError(5, QStringLiteral("d"), QStringLiteral("S")), std::nullopt,
                                       QStringLiteral("Cfg")),
              ui::vbIgnore);
    // The line is dropped and the file stays byte for byte as it was, yet the box was shown and
    // its answer returned.
    EXPECT_EQ(Contenido(Log(m_a)), QByteArray("ajeno\r\n"));
}

} // namespace
