#pragma once
// Grabación de un artículo de la ventana de altas: alta de un artículo nuevo, cambio de uno
// guardado, sus filas de códigos, su fila de la lista de precios y las equivalencias de unidad.
// Todas las escrituras de una grabación corren en un solo lote (GActualizarDatoScript): si
// una sentencia falla no queda ninguna fila de esa grabación.
#include <QString>
#include <QStringList>
#include <functional>

// Valores de la ventana que la grabación lee (por DataField) y los que devuelve a sus cajas.
struct DatosArticulo
{
    QString Codigo; // código de barras
    QString Descripcion;
    QString IdArticulo;
    QString IdRubro;
    QString IdTipo;
    QString IdUnidad;
    QString IdFamilia;
    QString CuentaProveedor;
    QString CodigoArtProveedor;
    QString Costo;
    QString Precio;
    QString Utl_P1;
    QString TasaIva;
    QString RutaImagen;
    // Cajas de descripción (TxtDesc) y etiquetas (lblDesc) de rubro, marca y unidad.
    QString DescRubro, DescTipo, DescUnidad;
    QString EtiqRubro, EtiqTipo, EtiqUnidad;
    int Exento = 0;  // valor de la casilla (0, 1 o 2 gris)
    int Pesable = 0;
    bool HayImagen = false; // imglogo tiene una imagen
};

// Rutinas de la ventana y de sus servicios que la grabación usa.
struct GanchosArticulo
{
    // Hay un artículo con ese código (código, código de barras...). Sin gancho: búsqueda por
    // código y códigos de barras en V_MA_ARTICULOS.
    std::function<bool(QString& codigo)> ExisteArticulo;
    // Copia la imagen con sus miniaturas; true y el nombre guardado si quedó copiada.
    std::function<bool(const QString& carpeta, const QString& ruta, const QString& codigo, QString& guardado)>
        GeneraThumbs;
    // Borra la imagen y las miniaturas del artículo.
    std::function<void(const QString& carpeta, const QString& codigo)> BorraImagenes;
    // Deshace la última copia de GeneraThumbs para el código: borra lo que escribió y devuelve
    // los archivos que había (la imagen anterior queda como estaba).
    std::function<void(const QString& carpeta, const QString& codigo)> DeshaceImagenes;
    // Texto de la etiqueta de proceso.
    std::function<void(const QString& texto)> Estado;
};

// Forma de los valores en las sentencias.
QString LiteralTexto(const QString& texto);             // entre comillas, las de adentro duplicadas
QString LiteralImporte(const QString& texto);           // TextoAMoneda con punto decimal (Null: 0)
QString CodigoAncho(const QString& codigo, int ancho); // FormatoCodigo del texto recortado

// Clase de precio de la configuración: "1" en blanco; vacío si no es un entero de 1 a 9.
QString ClasePrecio(const QString& clave);

// Las dos sentencias de una tabla de códigos (rubro, marca o unidad: "v_ta_rubros",
// "V_TA_TipoArticulo" o "v_ta_unidad"): alta si falta con DescAlta y cambio a DescCambio.
QStringList SentenciasTablaCodigo(const QString& tabla, const QString& codigo, const QString& DescAlta,
                                  const QString& DescCambio);

// INSERT de la fila del artículo nuevo (V: clase de venta; P: del proveedor, vacía fuera de
// la venta al público). Las fechas son literales ya armados.
QString SentenciaAltaArticulo(const DatosArticulo& d, const QString& codigo25, const QString& rubro,
                              const QString& tipo, const QString& unidad, const QString& V, const QString& P,
                              const QString& fecha1, const QString& fecha2);
// INSERT de la fila de la lista y el UPDATE de su precio de venta.
QString SentenciaAltaPrecio(const DatosArticulo& d, const QString& codigo25, const QString& lista,
                            const QString& nombreLista, const QString& V, const QString& P);
QString SentenciaPrecioVenta(const DatosArticulo& d, const QString& codigo25, const QString& lista,
                             const QString& V, const QString& tipoLista);

class GrabacionArticulo
{
public:
    // Estado de la ventana que la grabación lee y escribe.
    bool EsRetail = false;
    QString CarpetaImagenes;
    int LargoCodigoPesable = 5;
    bool EsProgramaCompras = false; // el programa de ingreso de compras: lista "C"
    QString pIdLista;
    QString IdListaPrecio;
    QString CodArtNuevo;
    QString NroClasePrecio;
    bool ArticuloNuevo = false;
    bool ModificaArticulo = false;
    bool ErrorAlGrabar = false;
    QStringList SentenciasSQL; // las del último lote
    QString CampoConError;     // DataField de la caja que recibe el foco tras el error
    GanchosArticulo Ganchos;

    // Graba lo que la ventana tiene: un artículo guardado (por código de barras o, con
    // confirmación, por descripción) pasa a ActualizarDatos; uno nuevo recibe su código.
    void AltaArticulos(DatosArticulo& d);
    // Cambio (o alta, según las banderas) del artículo de la caja IdArticulo.
    void ActualizarDatos(DatosArticulo& d);

    // Código nuevo: el mayor numérico más uno, sin los que ya están usados; alineado a 25.
    QString NuevoCodigo(DatosArticulo& d);
    // Primer hueco entre códigos numéricos, o el último más uno.
    void BuscarCodigoLibre(QString& Codigo, DatosArticulo& d);

    // Sentencias de la lista de precios y equivalencias (se agregan a SentenciasSQL).
    void PrecioArticuloGuardado(const DatosArticulo& d, const QString& codigo, const QString& tipoLista,
                                const QString& n, const QString& m);
    void EquivalenciasArticuloNuevo(const DatosArticulo& d);
    void PrecioArticuloNuevo(const DatosArticulo& d, const QString& tipoLista, const QString& n);

private:
    bool Existe(QString& codigo);
    // Corre el lote de la grabación y lo deja en SentenciasSQL. Si falla marca ErrorAlGrabar y
    // sale de los pasos.
    void GrabarLote(const QStringList& lote);
    // Quita lo que la grabación copió de la imagen (el lote no quedó o la copia falló).
    void DeshacerImagen(const QString& codigo);
    void Estado(const QString& texto);
};
