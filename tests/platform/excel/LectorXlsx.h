/*
 * Unpacks an .xlsx into memory and turns its first sheet into a map of cells that tests compare
 * with expected values. LeerZip yields the entries by name, and both NombresDeHojas and LeerHoja
 * call it afresh, so no state is kept between calls. LeerHoja loads shared texts and styles before
 * the sheet, because cells refer to both by index. A file that can't be read gives an empty result
 * or valida = false instead of an exception, so tests assert valida before looking at cells.
 */
#pragma once
// Lector mínimo de un .xlsx para las pruebas: abre el zip (directorio central e inflado con
// zlib) y lee de la primera hoja los valores, los formatos de número, la negrita y los anchos.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <zlib.h>

#include <initializer_list>

namespace prueba {

// Little-endian read; the caller guarantees that p + 3 is inside b. The bytes 50 4B 05 06 give
// 0x06054b50. The quint8 casts keep bytes above 0x7F from being sign-extended into the higher
// bits.
inline quint32 Le32(const QByteArray& b, qsizetype p)
{
    return quint32(quint8(b[p])) | quint32(quint8(b[p + 1])) << 8 | quint32(quint8(b[p + 2])) << 16
           | quint32(quint8(b[p + 3])) << 24;
}
inline quint16 Le16(const QByteArray& b, qsizetype p)
{
    return quint16(quint8(b[p]) | quint8(b[p + 1]) << 8);
}

// Las entradas del zip por nombre; vacío si el archivo no es un zip legible.
inline QHash<QString, QByteArray> LeerZip(const QString& ruta)
{
    QHash<QString, QByteArray> entradas;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return entradas;
    const QByteArray z = f.readAll();
    qsizetype fin = -1;
    // The end record of the zip takes at least 22 bytes and may be followed by a comment, so the
    // search runs backwards from the last place where it fits. Files shorter than 22 bytes never
    // enter the loop and leave fin at -1.
    for (qsizetype p = z.size() - 22; p >= 0; --p)
        if (Le32(z, p) == 0x06054b50) {
            fin = p;
            break;
        }
    if (fin < 0)
        return {};
    const int cantidad = Le16(z, fin + 10);
    qsizetype p = Le32(z, fin + 16);
    for (int i = 0; i < cantidad; ++i) {
        // The size test goes first, so that the signature and the fixed 46 bytes of the entry are
        // read only when they are inside the file. One bad entry discards the whole zip.
        if (p + 46 > z.size() || Le32(z, p) != 0x02014b50)
            return {};
        const int metodo = Le16(z, p + 10);
        // Sizes come from the central directory, since a local header may leave them at zero when
        // the zip was written as a stream.
        const quint32 comprimido = Le32(z, p + 20);
        const quint32 largo = Le32(z, p + 24);
        const int n = Le16(z, p + 28), e = Le16(z, p + 30), c = Le16(z, p + 32);
        const quint32 local = Le32(z, p + 42);
        const QString nombre = QString::fromUtf8(z.mid(p + 46, n));
        // The name, extra field and comment follow the fixed part, so all three lengths are needed
        // to land on the next entry.
        p += 46 + n + e + c;
        // The local header has its own name and extra lengths, and its extra field can differ from
        // the central one, so the data offset is worked out from the local values.
        const qsizetype datos = local + 30 + Le16(z, local + 26) + Le16(z, local + 28);
        const QByteArray crudo = z.mid(datos, comprimido);
        if (metodo == 0) {
            entradas.insert(nombre, crudo);
            continue;
        }
        QByteArray salida(qsizetype(largo), '\0');
        z_stream s{};
        // Negative window bits tell zlib to expect raw deflate, which is how a zip stores data;
        // with the default value inflate would look for a zlib header and fail.
        if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
            return {};
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(crudo.constData()));
        s.avail_in = uInt(crudo.size());
        s.next_out = reinterpret_cast<Bytef*>(salida.data());
        s.avail_out = uInt(salida.size());
        // The output buffer already has the declared size, so a single call must reach the end of
        // the stream. Any other result means damaged data or a wrong size, and it empties the
        // result.
        const int r = inflate(&s, Z_FINISH);
        inflateEnd(&s);
        if (r != Z_STREAM_END)
            return {};
        entradas.insert(nombre, salida);
    }
    return entradas;
}

struct CeldaLeida {
    QString valor;  // el texto guardado (número como lo escribe el archivo, texto compartido resuelto)
    QString tipo;   // "n", "s", "b" o "" (vacía con estilo)
    QString formato = QStringLiteral("General");
    bool negrita = false;
};

// Nombres de las hojas del libro, en orden (xl/workbook.xml).
inline QStringList NombresDeHojas(const QString& ruta)
{
    QStringList nombres;
    QXmlStreamReader x(LeerZip(ruta).value(QStringLiteral("xl/workbook.xml")));
    // A missing workbook.xml gives the reader empty data, which ends the loop with an error and
    // leaves the list empty.
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet"))
            nombres << x.attributes().value(QLatin1String("name")).toString();
    return nombres;
}

struct HojaLeida {
    bool valida = false;
    QMap<QString, CeldaLeida> celdas;  // por "A1"
    QMap<int, double> anchos;          // por columna desde 1
    // An absent cell comes back as a default CeldaLeida: no value, no type, "General", not bold.
    // To tell it from a cell that exists with only a style, ask celdas.contains().
    CeldaLeida Celda(const QString& nombre) const { return celdas.value(nombre); }
    QString Valor(const QString& nombre) const { return celdas.value(nombre).valor; }
    QString Formato(const QString& nombre) const { return celdas.value(nombre).formato; }
};

inline HojaLeida LeerHoja(const QString& ruta)
{
    HojaLeida hoja;
    const QHash<QString, QByteArray> zip = LeerZip(ruta);
    if (!zip.contains(QStringLiteral("xl/worksheets/sheet1.xml")))
        return hoja;
    // Textos compartidos.
    QStringList textos;
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/sharedStrings.xml")));
        QString actual;
        bool enSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                enSi = true;
                actual.clear();
            } else if (x.isStartElement() && x.name() == u"t" && enSi) {
                // An item with several formatted runs has one t per run; they are joined into one
                // text.
                actual += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                // Empty items are added too, because cells point to texts by position and a
                // skipped one would shift all those after it.
                textos << actual;
                enSi = false;
            }
        }
    }
    // Estilos: formatos propios, letras en negrita y los xf de celda.
    QHash<int, QString> numeros = {{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
    QList<bool> letras;
    QList<std::pair<int, int>> xfs;
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/styles.xml")));
        // font and xf elements also appear in other sections of styles.xml, such as cellStyleXfs.
        // The flags limit the count to fonts and cellXfs, whose positions are the indexes that
        // cells use.
        bool enFonts = false, enXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == u"numFmt")
                    numeros.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(), x.attributes().value(QLatin1String("formatCode")).toString());
                else if (x.name() == u"fonts")
                    enFonts = true;
                else if (x.name() == u"cellXfs")
                    enXfs = true;
                else if (enFonts && x.name() == u"font")
                    letras << false;
                else if (enFonts && x.name() == u"b" && !letras.isEmpty())
                    letras.back() = true;
                else if (enXfs && x.name() == u"xf")
                    xfs << std::pair{x.attributes().value(QLatin1String("numFmtId")).toInt(), x.attributes().value(QLatin1String("fontId")).toInt()};
            } else if (x.isEndElement()) {
                if (x.name() == u"fonts")
                    enFonts = false;
                else if (x.name() == u"cellXfs")
                    enXfs = false;
            }
        }
    }
    QXmlStreamReader x(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString nombre;
    CeldaLeida celda;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"col") {
            const auto a = x.attributes();
            // One col element can cover a range: min 2 and max 4 store the same width for columns
            // 2, 3 and 4.
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                hoja.anchos.insert(c, a.value(QLatin1String("width")).toDouble());
        } else if (x.isStartElement() && x.name() == u"c") {
            const auto a = x.attributes();
            nombre = a.value(QLatin1String("r")).toString();
            celda = CeldaLeida{};
            celda.tipo = a.hasAttribute(QLatin1String("t")) ? a.value(QLatin1String("t")).toString() : QString();
            // Without an s attribute the conversion gives 0, which is the first style.
            const int s = a.value(QLatin1String("s")).toInt();
            if (s >= 0 && s < xfs.size()) {
                // A format number that is neither declared nor listed above shows as "?", so a
                // comparison fails visibly instead of passing as "General".
                celda.formato = numeros.value(xfs[s].first, QStringLiteral("?"));
                celda.negrita = xfs[s].second < letras.size() && letras[xfs[s].second];
            }
        } else if (x.isStartElement() && x.name() == u"v") {
            const QString v = x.readElementText();
            // A missing t attribute means a number, but the type is set only once a value appears,
            // so a cell with just a style keeps "".
            if (celda.tipo.isEmpty())
                celda.tipo = QStringLiteral("n");
            celda.valor = celda.tipo == u"s" ? textos.value(v.toInt()) : v;
        } else if (x.isEndElement() && x.name() == u"c") {
            // Stored at the closing tag, so cells without a value are kept as well.
            hoja.celdas.insert(nombre, celda);
        }
    }
    // Reflects only the sheet's own XML; errors in the styles or shared texts don't change it.
    hoja.valida = !x.hasError();
    return hoja;
}

// Lo que se espera de una celda: valor, tipo ("s", "n", "b" o "" vacía), formato y negrita.
struct CeldaEsperada {
    const char* celda;
    const char* valor;
    const char* tipo;
    const char* formato;
    bool negrita;
};

inline void EsperarCeldas(const HojaLeida& hoja, std::initializer_list<CeldaEsperada> casos)
{
    for (const CeldaEsperada& c : casos) {
        // Names the cell in each failure message; the EXPECT checks let the remaining cells run
        // after a mismatch. Expected strings are read as Latin-1, so they should stay within
        // ASCII.
        SCOPED_TRACE(c.celda);
        const CeldaLeida celda = hoja.Celda(QString::fromLatin1(c.celda));
        EXPECT_EQ(celda.valor, QString::fromLatin1(c.valor));
        EXPECT_EQ(celda.tipo, QString::fromLatin1(c.tipo));
        EXPECT_EQ(celda.formato, QString::fromLatin1(c.formato));
        EXPECT_EQ(celda.negrita, c.negrita);
    }
}

} // namespace prueba
