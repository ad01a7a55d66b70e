#pragma once
// FrmArtAlta: alta directa de un artículo por su código de barras.
//
// Quien llama fija DesdeConsulta, muestra la ventana y, cuando se oculta o se descarga,
// lee pAceptar y CodArtNuevo. La carga corre la primera vez que se muestra (o con
// Form_Load); cada activación devuelve las cuatro casillas de modo del usuario.
#include "platform/ado/Recordset.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/vb/Variant.h"

#include <QDate>
#include <QList>
#include <QPixmap>
#include <QVariant>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UtilVex;

namespace ui {
class CajaImagenVb;
class ListItem;
class EventosFormularioVb;
class ListView;
} // namespace ui

// Precio de referencia del servicio de información de productos.
struct PriceListItem
{
    QDate priceDate;
    QString commerce;
    vb::Variant currentPrice = vb::Variant::FromCurrency(0);
    bool isAvailable = false;
    std::int32_t availableQuantity = 0;
    QString url;
};

class FrmArtAlta : public QWidget
{
public:
    explicit FrmArtAlta(QWidget* padre = nullptr);
    ~FrmArtAlta() override;

    // ---- Miembros públicos, en el orden de la interfaz ----
    bool pAceptar = false;
    QString CodArtNuevo;
    QString pIdLista;
    bool DesdeConsulta = false;
    bool AutoSearch = false;
    std::int32_t EANToSearh = 0;
    bool pOnlySearch = false;
    bool pAccept = false;
    QString pEAN;
    QString pDescription;
    QString pDescriptionBrand;
    QString pDescriptionUnitOfMeasurement;
    QString pImageLinkToDownload;
    QString pImageName;
    QString URL_SERVICE;
    QString API_KEY;
    QString Description;
    QString ImageLinkToDownload;
    QString ImageName;
    QString DescriptionBrand;
    QString DescriptionUnitOfMeasurement;
    QString ErrMessage;

    // ---- Operaciones públicas ----
    void AsignarDatos();
    void AsignarFoto(QString& Imagen);
    void Inicializa();
    void PonerCodigo();
    void AltaArticulos();
    QString ObtenerDescMaestra2025(QString& CodigoBarra, bool Error, const QString& Mensaje, bool SoloLista);
    QString ObtenerDescMaestra(QString& CodigoBarra, bool& Error, QString& Mensaje);
    void CmdAlta_Click();
    void cmdCancelar_Click();
    void CmdMaestro_Click();
    void cargarbotones();
    void CampoValida(QLineEdit* Campo);
    void EnfocaProveedor();
    void VerRelacion();
    QString ElCodigo(const QString& Tabla, QString& Valor);
    void DescargarImagen();

    // Servicio de información de productos (Formato: sólo cuenta si se pasa).
    bool GetProductInfo(const QString& CodigoBarra);
    bool DownloadProductImage(const QString& CodigoBarra, const QString& Archivo, QString& Error,
                              const vb::Variant* Formato = nullptr);
    bool DownloadCommerceFavIcon(const QString& Comercio, const QString& Archivo, QString& Error,
                                 const vb::Variant* Formato = nullptr);
    static QString URLEncode(const QString& Texto, bool EspacioAMas);
    static QString URLDecode(const QString& Texto, bool MasAEspacio);
    static const QString kServicioSinHttps;

    // Base maestra: la lista de precios de referencia y la imagen del producto.
    virtual void PaintListviewItem(ui::ListItem* Fila, long Color, bool Negrita);
    QVariant TryGetFavIconCommerce(const QString& Comercio, const QString& ArchivoIcono);
    void ListView1_BeforeLabelEdit(int& Cancel);
    void ListView1_Click() {}
    void ListView1_DblClick();
    void ListView1_KeyDown(int& KeyCode, int Shift);
    void Escalar_Imagen(const QPixmap& Img1, ui::CajaImagenVb* Destino);
    void CmdPegar_Click();
    void CmdBuscar1_Click();
    void CmdGoogle_Click();
    void CmdQuitar1_Click();
    void PerformSearch() {}

    // Precio, utilidad e IVA.
    void CalcularPrecio(QString& Campo, bool& Recalcular);
    void CalcularPrecio(const QString& Campo, bool Recalcular);
    bool EsAlicuotaIVA(float Alicuota);

    // ---- Eventos ----
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_Unload();
    // Descarga la ventana (Unload Me): corre Form_Unload y la cierra.
    void Unload();
    bool Cargada() const { return m_cargada; }
    bool Descargada() const { return m_descargada; }

    void txtFields_GotFocus(int Index);
    void txtFields_LostFocus(int Index);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_KeyPress(int Index, int& KeyAscii);
    void txtFields_KeyUp(int Index, int KeyCode, int Shift) {}
    void txtFields_Validate(int Index, bool& Cancel);

    void ChkBaseMaestra_Click();
    void ChkBuscarImagen_Click();
    void ChkOrdenDP_Click();
    void ChkControlPrecios_Click();
    void ChkLimpiar_Click();
    void UtilVex1_click(const QString& BTag);
    void CmdConsultar_Click();
    void Command1_Click();

    // ---- Controles ----
    kirovex2::ArregloControles txtFields;  // 0..13, por DataField
    kirovex2::ArregloControles TxtDesc;    // 0..3
    kirovex2::ArregloControles lblDesc;    // 0..4
    kirovex2::ArregloControles ChkFields;  // 0 Exento, 1 Pesable
    kirovex2::ArregloControles lbRubro;    // 0..6
    QCheckBox* ChkBaseMaestra = nullptr;
    QCheckBox* ChkBuscarImagen = nullptr;
    QCheckBox* ChkOrdenDP = nullptr;
    QCheckBox* ChkControlPrecios = nullptr;
    QCheckBox* ChkLimpiar = nullptr;
    QLabel* LblProceso = nullptr;
    QLabel* lblMensaje = nullptr;
    QLabel* LblLista = nullptr;
    QLabel* lblPreciosIva = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label9 = nullptr;
    ui::CajaImagenVb* PicLogo = nullptr;
    ui::CajaImagenVb* imglogo = nullptr;
    ui::ListView* ListView1 = nullptr;
    QPushButton* CmdMaestro = nullptr;
    QPushButton* CmdPegar = nullptr;
    QPushButton* CmdBuscar1 = nullptr;
    QPushButton* CmdGoogle = nullptr;
    QPushButton* CmdQuitar1 = nullptr;
    QPushButton* CmdAlta = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdConsultar = nullptr;
    QPushButton* Command1 = nullptr;
    UtilVex* UtilVex1 = nullptr;

    // ---- Estado (lo leen las pruebas y las partes de la grabación) ----
    vb::Variant ArticuloNuevo;
    bool ModificaArticulo = false;
    bool ErrorAlGrabar = false;
    ado::Recordset rsArticulo;
    ado::Recordset rsRelacion;
    QString NroClasePrecio;
    vb::Variant TasaIvaDefecto = vb::Variant::FromCurrency(0);
    bool Grabando = false;
    bool PreciosClase2ConIva = false;
    bool PreciosConIva = false;
    bool EsRetail = false;
    QString CarpetaImagenes;
    std::int16_t LargoCodigoPesable = 0;
    std::int16_t CampoActual = 0;
    vb::Variant UltimoPrecio = vb::Variant::FromCurrency(0);
    vb::Variant UltimoCosto = vb::Variant::FromCurrency(0);
    vb::Variant UltimaUtilidad = vb::Variant::FromCurrency(0);
    std::vector<PriceListItem> PreciosReferencia;

    // Nombre del ejecutable de la carga de compras de la suite: RX500pr.INI, [Articulos]
    // ProgramaCompras (por omisión "rx500co").
    static QString ProgramaCompras();

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CrearControles();
    void Consultar();
    // Caja de txtFields por su DataField (error 340 si no hay).
    QLineEdit* Caja(const QString& campo) const;
    QLineEdit* Caja(int indice) const;
    QCheckBox* Casilla(const kirovex2::ArregloControles& arreglo, const QString& campo) const;
    QLabel* Etiqueta(const QString& campo) const;
    QLineEdit* CajaDesc(const QString& campo) const;
    void MostrarPendiente(QString& pendiente);
    // Vacía la ventana de lo que era del artículo cargado (un código de barras nuevo).
    void DejarArticuloCargado();
    // Quita la imagen, su ruta y los precios de referencia del producto que había.
    void QuitarImagenYPrecios();
    void AddGetPriceListItem(ui::ListView* Lista, const PriceListItem& Item);
    int IndiceIconoComercio(const QString& Clave) const { return 0; }
    QString CarpetaTemporal() const;
    // Motivo por el que CampoValida rechaza el valor de la caja; vacío si lo acepta.
    QString RechazoDeCampo(QLineEdit* caja);
    QString MotivoRechazo(QLineEdit* caja); // lanza los errores de la lectura

    ui::EventosFormularioVb* m_eventos = nullptr;
    bool m_cargada = false;
    bool m_descargada = false;
    bool m_ocupado = false;    // un comando de grabar, cancelar o F7 está corriendo
    bool m_activando = false;
    bool m_codigoDesconocido = false; // el servicio contestó que no conoce el código de barras
    bool m_validandoAlSalir = false;  // CampoValida corre porque el foco deja la caja
    // La utilidad que muestra su caja (redondeada) y la que esa cifra representa, sin redondear:
    // mientras la caja muestre esa cifra, el precio sale de la exacta.
    vb::Variant m_utilidadMostrada = vb::Variant::FromCurrency(0);
    vb::Variant m_utilidadExacta = vb::Variant::FromCurrency(0);
    vb::Variant UtilidadVigente() const;
    QString m_llenadoPara; // código de barras cuyos datos trajeron los servicios a la ventana
    QString m_barrasBuscadas; // último código de barras que CampoValida buscó para esta ventana
};

// Existe una cuenta de MA_CUENTAS por su código o su código opcional.
bool ExisteCuenta(QString& Codigo, ado::Recordset& Registros, bool SoloLectura, bool& OpcionalPrimero);
