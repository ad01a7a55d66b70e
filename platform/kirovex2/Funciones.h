#pragma once
// Funciones de uso general: textos, números, rutas, fechas, el diálogo de error
// estándar y la forma almacenada de las claves.
#include "platform/ui/Interaccion.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kirovex2 {

class Funciones
{
public:
    // Ancho de FormatoCodigo cuando no se da (el de los códigos cortos).
    static constexpr int AnchoCodigo = 4;
    // Botones e icono de DialogoError cuando no se dan.
    static constexpr int BotonesError = ui::vbAbortRetryIgnore | ui::vbCritical;
    // Título de DialogoError.
    static QString TituloError() { return QStringLiteral("Error"); }

    // Exactamente "ancho" caracteres: a la derecha con blancos delante, o cortado
    // conservando los últimos.
    QString AjustarDerecha(const QString& texto, int ancho) const;
    // Exactamente "ancho" caracteres: a la izquierda con blancos detrás, o cortado
    // conservando los primeros.
    QString AjustarIzquierda(const QString& texto, int ancho) const;

    // Números desde un texto (ver LecturaNumero.h); un texto en blanco vale 0, uno que
    // no es número lanza el error 13 y uno que no cabe el error 6. Un valor que no es
    // texto se convierte como CCur, CLng y CDbl (Null: error 94).
    vb::Variant TextoAMoneda(const vb::Variant& texto) const; // Currency, 4 decimales, mitades al par
    int TextoAEntero(const vb::Variant& texto) const;         // 32 bits, mitades al par
    double TextoADoble(const vb::Variant& texto) const;

    // Carpeta con "/" final y "/" por separador (vacía si no hay), nombre con extensión, extensión sin el
    // punto y nombre sin extensión. Separa con "/" o "\". Un nombre que sólo empieza
    // con punto no tiene extensión.
    void DividirRuta(const QString& ruta, QString& carpeta, QString& archivo, QString& extension,
                     QString& nombre) const;

    // El valor; Null como texto vacío.
    vb::Variant ValorNoNulo(const vb::Variant& valor) const;
    // Palabras separadas por blancos, tabuladores o fines de línea.
    int ContarPalabras(const QString& texto) const;
    // El texto sin ninguna aparición de los caracteres dados (los vacíos no cuentan).
    QString QuitarCaracteres(const QString& texto, const QString& caracter1, const QString& caracter2 = {},
                             const QString& caracter3 = {}) const;
    // Reemplazan todas las apariciones; ReemplazarValor distingue mayúsculas,
    // ReemplazarTexto no. Un texto buscado vacío no cambia nada.
    QString ReemplazarValor(const QString& texto, const QString& buscado, const QString& reemplazo) const;
    QString ReemplazarTexto(const QString& texto, const QString& buscado, const QString& reemplazo) const;

    // Calendario modal (FrmElegirFecha). Empieza en la fecha del texto, u hoy si no
    // es una fecha; al aceptar deja la fecha "dd/mm/yyyy" en el texto; al cancelar
    // no lo cambia. Devuelve el texto; en aceptada, si se eligió una fecha.
    QString ElegirFecha(QString& fecha, bool* aceptada = nullptr) const;
    // Centra el formulario en la pantalla, o sobre su ventana dueña con
    // sobrePropietario cuando la tiene.
    void CentrarFormulario(QWidget* formulario, bool sobrePropietario = false) const;
    // Puntero de espera encendido o apagado; repetir el mismo estado no hace nada.
    void PunteroEspera(bool encendido) const;

    // El código a la derecha con blancos delante hasta "ancho" caracteres; uno más
    // largo queda entero. Null cuenta como texto vacío.
    QString FormatoCodigo(const vb::Variant& codigo, int ancho = AnchoCodigo) const;
    // Literal de fecha de SQL: 'yyyymmdd', o 'yyyymmdd hh:mm:ss' si tiene hora.
    // Un texto vacío o que no es fecha lanza el error 13 (Null: 94).
    // La forma compacta la lee igual SQL Server con cualquier idioma y DATEFORMAT.
    QString FechaSQL(const vb::Variant& fecha) const;

    // Diálogo de error estándar: devuelve la respuesta (4 reintentar, 5 seguir, otra salir).
    // Texto: "Se produjo el error N en rutina." o "Se produjo el error N.", una línea
    // en blanco y la descripción. Sin icono en los botones dados se agrega el crítico.
    int DialogoError(const vb::VbError& error, int botones = BotonesError, const QString& rutina = {}) const;
    int DialogoError(const vb::VbError& error, const QString& rutina) const;
    static QString TextoError(const vb::VbError& error, const QString& rutina = {});

    // Forma almacenada de una clave (ver ClaveAlmacenada.h): imprimible, sin comas
    // ni fines de línea. DecodificarClave da "" para lo que no es una forma almacenada
    // con la clave de esta instalación (valida = false) y para un texto en blanco.
    QString CodificarClave(const QString& clave) const;
    QString DecodificarClave(const QString& almacenada, bool* valida = nullptr) const;

    // La carpeta terminada en "/" (una "\" final pasa a "/"); vacía queda vacía.
    QString CarpetaConBarra(const QString& ruta) const;
    // El control es elemento de un arreglo de controles (tiene la propiedad "Index").
    bool EsElementoDeArray(const QWidget* control) const;
    // El valor es igual a alguno de los textos, sin distinguir mayúsculas (Null: no).
    bool EstaEnLista(const vb::Variant& valor, const QStringList& textos) const;
    // El campo sin el relleno final de blancos, caracteres 0 y caracteres 255.
    QString QuitarRelleno(const QString& campo) const;
};

} // namespace kirovex2
