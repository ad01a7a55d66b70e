#pragma once
// Funciones de texto de VB sobre QString, con posiciones desde 1.
#include "platform/vb/Variant.h"
#include <QString>
#include <QStringList>
#include <concepts>
#include <optional>

namespace vb {

enum VbCompareMethod { vbBinaryCompare = 0, vbTextCompare = 1, vbDatabaseCompare = 2 };

QString Mid(const QString& s, long inicio);            // inicio < 1: error 5
QString Mid(const QString& s, long inicio, long largo);// largo < 0: error 5
QString Left(const QString& s, long largo);            // largo < 0: error 5
QString Right(const QString& s, long largo);           // largo < 0: error 5
long Len(const QString& s);

// InStr([inicio,] s1, s2[, compare]): 0 si no está o si inicio > Len(s1); s2 vacío da inicio.
long InStr(const QString& s1, const QString& s2);
long InStr(long inicio, const QString& s1, const QString& s2, int compare = vbBinaryCompare);
// InStrRev(s1, s2[, inicio = -1 (desde el final), compare]).
long InStrRev(const QString& s1, const QString& s2, long inicio = -1, int compare = vbBinaryCompare);
// Replace devuelve el texto desde "inicio" (como VB); cuenta -1 = todas.
QString Replace(const QString& s, const QString& buscado, const QString& reemplazo,
                long inicio = 1, long cuenta = -1, int compare = vbBinaryCompare);

QString Trim(const QString& s);                        // sólo espacios
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(long n);                                 // n < 0: error 5
QString String(long n, const QString& caracter);       // primer carácter repetido; vacío: error 5
QString String(long n, int codigo);                    // Chr(codigo) repetido
QString StrReverse(const QString& s);
QString LSet(const QString& s, long largo);            // a la izquierda, rellena o corta
QString RSet(const QString& s, long largo);            // a la derecha, rellena o corta

// Split: texto vacío da lista vacía; delimitador vacío da el texto entero; limite -1 = sin límite.
QStringList Split(const QString& s, const QString& delimitador = QStringLiteral(" "), long limite = -1,
                  int compare = vbBinaryCompare);
QString Join(const QStringList& lista, const QString& delimitador = QStringLiteral(" "));
int StrComp(const QString& s1, const QString& s2, int compare = vbBinaryCompare); // -1, 0, 1

QString Chr(int codigo);      // código Windows-1252 (0-255); fuera de rango: error 5
QString ChrW(int codigo);     // código UTF-16
int Asc(const QString& s);    // código Windows-1252 del primer carácter ('?' si no tiene); vacío: error 5
int AscW(const QString& s);

// Constantes de texto de VB.
inline const QString vbCrLf = QStringLiteral("\r\n");
inline const QString vbCr = QStringLiteral("\r");
inline const QString vbLf = QStringLiteral("\n");
inline const QString vbTab = QStringLiteral("\t");
inline const QString vbNullString = QString();

// Texto de sí/no en castellano o inglés (sin recortar, sin distinguir mayúsculas).
// Con Predeterminado verdadero sólo las palabras falsas dan falso; con falso (o Null)
// sólo las verdaderas dan verdadero. Un texto vacío pasa a "0", también en la variable.
bool TextoABooleano(QString& Texto, const vb::Variant& Predeterminado);
bool TextoABooleano(const QString& Texto, const vb::Variant& Predeterminado);

namespace detalle {
Variant MidV(const Variant& v, long inicio, std::optional<long> largo);
Variant LeftV(const Variant& v, long largo);
Variant RightV(const Variant& v, long largo);
Variant LenV(const Variant& v);
Variant TextoV(const Variant& v, QString (*f)(const QString&));
} // namespace detalle

// Versiones sobre Variant: Null da Null (como las funciones sin "$" de VB).
template <std::same_as<Variant> V> Variant Mid(const V& v, long inicio) { return detalle::MidV(v, inicio, std::nullopt); }
template <std::same_as<Variant> V> Variant Mid(const V& v, long inicio, long largo) { return detalle::MidV(v, inicio, largo); }
template <std::same_as<Variant> V> Variant Left(const V& v, long largo) { return detalle::LeftV(v, largo); }
template <std::same_as<Variant> V> Variant Right(const V& v, long largo) { return detalle::RightV(v, largo); }
template <std::same_as<Variant> V> Variant Len(const V& v) { return detalle::LenV(v); }
template <std::same_as<Variant> V> Variant Trim(const V& v) { return detalle::TextoV(v, &Trim); }
template <std::same_as<Variant> V> Variant LTrim(const V& v) { return detalle::TextoV(v, &LTrim); }
template <std::same_as<Variant> V> Variant RTrim(const V& v) { return detalle::TextoV(v, &RTrim); }
template <std::same_as<Variant> V> Variant UCase(const V& v) { return detalle::TextoV(v, &UCase); }
template <std::same_as<Variant> V> Variant LCase(const V& v) { return detalle::TextoV(v, &LCase); }

} // namespace vb
