#include "core/frmAcceso.h"

#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/AccesoDirecto.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Pasos.h"
#include "core/ServiciosKit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Color de letra de las indicaciones (ForeColor = 2).
constexpr long kColorIndicacion = 2;
// Fondo de los encabezados (azul-verde-rojo).
constexpr long kColorEncabezado = 0xB95F23;

QLabel* Encabezado(const QString& texto, const QString& fondo, QWidget* padre)
{
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: %1; font-weight: bold; padding: 2px; }")
                                .arg(fondo));
    return etiqueta;
}

QLabel* Etiqueta(const QString& texto, QWidget* padre)
{
    return new QLabel(texto, padre);
}

// Lista que avisa cada tecla después de atenderla (KeyPress de la lista).
class ListaConTeclas : public QListWidget
{
public:
    using QListWidget::QListWidget;
    std::function<void(QKeyEvent*)> AlPresionar;

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        QListWidget::keyPressEvent(evento);
        if (AlPresionar)
            AlPresionar(evento);
    }
};

} // namespace

QString frmAcceso::DireccionWeb()
{
    return QStringLiteral("https://www.kirovex.com");
}

frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setFixedSize(ui::TwipsAPixeles(8685), ui::TwipsAPixeles(4695));

    const QString azul = ui::ColorBGR(kColorEncabezado).name();

    TxtUserId = new QLineEdit(QStringLiteral(" "), this);
    TxtUserId->setObjectName(QStringLiteral("TxtUserId"));
    TxtUserId->setToolTip(QStringLiteral("Ingrese el nombre de usuario"));
    TxtUserPassword = new QLineEdit(this);
    TxtUserPassword->setObjectName(QStringLiteral("TxtUserPassword"));
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtUserPassword->setToolTip(QStringLiteral("Ingrese la contraseña"));
    TxtDbName = new QLineEdit(this);
    TxtDbName->setObjectName(QStringLiteral("TxtDbName"));
    TxtDbName->setToolTip(QStringLiteral("ingrese el nombre de la base de datos"));
    TxtServidor = new QLineEdit(this);
    TxtServidor->setObjectName(QStringLiteral("TxtServidor"));
    TxtServidor->setToolTip(QStringLiteral("ingrese el nombre del servidor e instancia"));
    CboPlataformaDB = new QComboBox(this);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItem(QStringLiteral("SQL Server"));
    CboPlataformaDB->addItem(QStringLiteral("ORACLE"));
    TxtPuerto = new QLineEdit(QStringLiteral("1433"), this);
    TxtPuerto->setObjectName(QStringLiteral("TxtPuerto"));
    TxtPuerto->setToolTip(QStringLiteral("Ingrese el Puerto "));
    TxtPuerto->setMaximumWidth(60);

    auto* lista = new ListaConTeclas(this);
    // Las flechas cambian la fila elegida (y eso la muestra); una tecla con carácter la muestra.
    // Esc queda para Cancelar.
    lista->AlPresionar = [this](QKeyEvent* tecla) {
        if (!tecla->text().isEmpty() && tecla->key() != Qt::Key_Escape) {
            tecla->accept();
            lstBases_KeyPress();
        }
    };
    lstBases = lista;
    lstBases->setObjectName(QStringLiteral("lstBases"));
    lstBases->setFont(QFont(QStringLiteral("Segoe UI"), 9));

    bcAceptar = new QPushButton(QStringLiteral("Conectar"), this);
    bcAceptar->setObjectName(QStringLiteral("bcAceptar"));
    bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bcCancelar->setObjectName(QStringLiteral("bcCancelar"));
    CmdRegistrar = new QPushButton(QStringLiteral("Registrar"), this);
    CmdRegistrar->setObjectName(QStringLiteral("CmdRegistrar"));
    CmdLineaComando = new QPushButton(QStringLiteral("Crear Acceso Directo"), this);
    CmdLineaComando->setObjectName(QStringLiteral("CmdLineaComando"));

    Label7 = new QLabel(QStringLiteral("KIRO VEX"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    QFont fuenteProducto(QStringLiteral("Tahoma"), 24);
    fuenteProducto.setBold(true);
    Label7->setFont(fuenteProducto);
    Label8 = new QLabel(DireccionWeb(), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    QFont fuenteEnlace = Label8->font();
    fuenteEnlace.setUnderline(true);
    Label8->setFont(fuenteEnlace);
    QPalette paletaEnlace = Label8->palette();
    paletaEnlace.setColor(QPalette::WindowText, Qt::blue);
    Label8->setPalette(paletaEnlace);
    Label8->setCursor(Qt::PointingHandCursor);

    // Disposición: barra de título, lista de conexiones a la izquierda, autenticación a la derecha.
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 6);
    principal->setSpacing(4);
    principal->addWidget(Encabezado(QStringLiteral("Control de Acceso"), QStringLiteral("black"), this));

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(6, 0, 6, 0);
    principal->addLayout(cuerpo, 1);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(Label7);
    izquierda->addWidget(Encabezado(QStringLiteral("Conexiones registradas"), azul, this));
    izquierda->addWidget(lstBases, 1);
    izquierda->addWidget(Label8);
    cuerpo->addLayout(izquierda, 2);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(Encabezado(QStringLiteral("AUTENTICACION"), azul, this));
    auto* cuadros = new QGridLayout;
    cuadros->addWidget(Etiqueta(QStringLiteral("Usuario"), this), 0, 0);
    cuadros->addWidget(TxtUserId, 0, 1, 1, 2);
    cuadros->addWidget(Etiqueta(QStringLiteral("Contraseña"), this), 1, 0);
    cuadros->addWidget(TxtUserPassword, 1, 1, 1, 2);
    cuadros->addWidget(Etiqueta(QStringLiteral("Base de datos"), this), 2, 0);
    cuadros->addWidget(TxtDbName, 2, 1, 1, 2);
    cuadros->addWidget(Etiqueta(QStringLiteral("Servidor"), this), 3, 0);
    cuadros->addWidget(TxtServidor, 3, 1);
    cuadros->addWidget(TxtPuerto, 3, 2);
    cuadros->addWidget(Etiqueta(QStringLiteral("Plataforma"), this), 4, 0);
    cuadros->addWidget(CboPlataformaDB, 4, 1, 1, 2);
    derecha->addLayout(cuadros);
    derecha->addStretch(1);
    auto* botones = new QGridLayout;
    botones->addWidget(bcAceptar, 0, 0);
    botones->addWidget(bcCancelar, 0, 1);
    botones->addWidget(CmdRegistrar, 1, 0);
    botones->addWidget(CmdLineaComando, 1, 1);
    derecha->addLayout(botones);
    cuerpo->addLayout(derecha, 3);

    connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::bcAceptar_Click);
    connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::bcCancelar_Click);
    connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::CmdRegistrar_Click);
    connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CmdLineaComando_Click);
    connect(lstBases, &QListWidget::currentRowChanged, this, [this](int fila) {
        // Vaciar la lista no muestra nada.
        if (fila >= 0)
            lstBases_Click();
    });
    // Un clic sobre la fila ya elegida no la cambia, y también la muestra.
    connect(lstBases, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (lstBases->row(item) == m_filaAntesDelClic && lstBases->currentRow() == m_filaAntesDelClic)
            lstBases_Click();
    });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] { lstBases_DblClick(); });
    for (QLineEdit* cuadro : {TxtDbName, TxtServidor, TxtUserPassword})
        connect(cuadro, &QLineEdit::textChanged, this, [this, cuadro] { MensajeInicial(cuadro); });
    for (QObject* control : {static_cast<QObject*>(TxtUserId), static_cast<QObject*>(TxtUserPassword),
                             static_cast<QObject*>(TxtDbName), static_cast<QObject*>(TxtServidor),
                             static_cast<QObject*>(Label8)})
        control->installEventFilter(this);
    lstBases->viewport()->installEventFilter(this);

    Form_Load();
}

void frmAcceso::Form_Load()
{
    Aceptar = false;
    gUtil->CentrarFormulario(this);
    llenarList(*this);
    MensajeInicial(TxtUserId);
    MensajeInicial(TxtUserPassword);
    MensajeInicial(TxtDbName);
    MensajeInicial(TxtDbName);
    MensajeInicial(TxtServidor);
    bool plano = true;
    AplicarEstiloComun(this, plano, -1);
}

void frmAcceso::LlenarCuadros(const QString& DbName, const QString& Servidor)
{
    TxtDbName->setText(DbName);
    TxtServidor->setText(Servidor);
    TxtUserId->setText(gUsuarioSistema);
    TxtUserPassword->setText(gPasswordSistema);
    CboPlataformaDB->setCurrentIndex(0);
}

QString frmAcceso::Indicacion(const QLineEdit* cuadro) const
{
    if (cuadro == TxtUserId)
        return QStringLiteral("Ingrese el usuario");
    if (cuadro == TxtDbName)
        return QStringLiteral("ingrese el nombre de la base de datos");
    if (cuadro == TxtServidor)
        return QStringLiteral("ingrese el nombre del servidor e instancia");
    return {};
}

bool frmAcceso::MuestraIndicacion(const QLineEdit* cuadro) const
{
    const QString indicacion = Indicacion(cuadro);
    return !indicacion.isEmpty() && cuadro->text() == indicacion;
}

void frmAcceso::ElegirIndicacion(QLineEdit* cuadro)
{
    const int largo = int(vb::Trim(cuadro->text()).size());
    cuadro->setSelection(largo, -largo);
}

void frmAcceso::MensajeInicial(QLineEdit* cuadro)
{
    if (!cuadro || m_poniendoIndicacion)
        return;
    const QString indicacion = Indicacion(cuadro);

    if (cuadro->text() != indicacion && !vb::Trim(cuadro->text()).isEmpty())
        return;
    m_poniendoIndicacion = true;
    if (cuadro->text() != indicacion)
        cuadro->setText(indicacion);
    QPalette paleta = cuadro->palette();
    paleta.setColor(QPalette::Text, ui::ColorBGR(kColorIndicacion));
    cuadro->setPalette(paleta);
    ElegirIndicacion(cuadro);
    cuadro->update();
    m_poniendoIndicacion = false;
}

bool frmAcceso::PasarFocoConEnter(QObject* objeto, QKeyEvent* evento)
{
    if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter)
        return false;
    // Enter en la contraseña conecta.
    if (objeto == TxtUserPassword) {
        bcAceptar->click();
        return true;
    }
    QWidget* siguiente = nullptr;
    if (objeto == TxtUserId)
        siguiente = TxtUserPassword;
    else if (objeto == TxtDbName)
        siguiente = TxtServidor;
    else if (objeto == TxtServidor)
        siguiente = bcAceptar;
    if (!siguiente)
        return false;
    // Un paso del teclado, como Tab: Conectar muestra que tiene el foco.
    setAttribute(Qt::WA_KeyboardFocusChange);
    siguiente->setFocus(Qt::OtherFocusReason);
    return true;
}

bool frmAcceso::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (PasarFocoConEnter(objeto, tecla))
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (objeto == TxtUserId) {
            TxtUserId->event(evento);
            MensajeInicial(TxtUserId);
            return true;
        }
        // Con el foco, por teclado o por ratón, la indicación queda entera elegida.
        if (auto* cuadro = qobject_cast<QLineEdit*>(objeto); cuadro && MuestraIndicacion(cuadro)) {
            cuadro->event(evento);
            ElegirIndicacion(cuadro);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Un clic en un cuadro que muestra su indicación no pone el cursor dentro de ella:
        // la deja elegida, y lo que se escriba la reemplaza.
        if (auto* cuadro = qobject_cast<QLineEdit*>(objeto); cuadro && MuestraIndicacion(cuadro)) {
            cuadro->setFocus(Qt::MouseFocusReason);
            ElegirIndicacion(cuadro);
            return true;
        }
        if (objeto == lstBases->viewport() && evento->type() == QEvent::MouseButtonPress)
            m_filaAntesDelClic = lstBases->currentRow();
        break;
    case QEvent::MouseButtonRelease:
        if (objeto == Label8 && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            Label8_Click();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmAcceso::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        bcCancelar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmAcceso::reject()
{
    bcCancelar_Click();
}

QLineEdit* frmAcceso::EnfocarIndicacion(std::initializer_list<QLineEdit*> cuadros)
{
    for (QLineEdit* cuadro : cuadros) {
        if (!MuestraIndicacion(cuadro))
            continue;
        cuadro->setFocus(Qt::OtherFocusReason);
        ElegirIndicacion(cuadro);
        return cuadro;
    }
    return nullptr;
}

QString frmAcceso::Valor(const QLineEdit* cuadro) const
{
    return MuestraIndicacion(cuadro) ? QString() : cuadro->text();
}

void frmAcceso::bcAceptar_Click()
{
    // Una indicación no es un valor: el foco va al primer cuadro que la muestra.
    if (EnfocarIndicacion({TxtUserId, TxtDbName, TxtServidor}))
        return;
    gUsuarioSistema = TxtUserId->text();
    gPasswordSistema = TxtUserPassword->text();
    Aceptar = true;
    RegistrarBases(*this);
    hide();
}

void frmAcceso::bcCancelar_Click()
{
    Aceptar = false;
    hide();
}

void frmAcceso::CmdRegistrar_Click()
{
    if (EnfocarIndicacion({TxtDbName, TxtServidor}))
        return;
    RegistrarConexion(*this);
}

void frmAcceso::lstBases_Click()
{
    AsignarDatosBase(*this);
}

void frmAcceso::lstBases_KeyPress()
{
    AsignarDatosBase(*this);
}

void frmAcceso::lstBases_DblClick()
{
    AsignarDatosBase(*this);
    // Sin usuario no se conecta: los cuadros quedan llenos y el foco espera en el usuario.
    if (vb::Trim(TxtUserId->text()).isEmpty() || MuestraIndicacion(TxtUserId)) {
        TxtUserId->setFocus(Qt::OtherFocusReason);
        MensajeInicial(TxtUserId);
        return;
    }
    bcAceptar->click();
}

void frmAcceso::Label8_Click()
{
    AbrirDocumento(DireccionWeb(), true);
}

void frmAcceso::CmdLineaComando_Click()
{
    QString escritorio;
    QString ruta;
    QString destino;
    QString argumentos;
    bool creado = false;

    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        ui::MsgBox(QStringLiteral("Se ha producido un error: ") + error.Description(), ui::vbCritical,
                   QStringLiteral("Error"));
        return vb::Pasos::Ignorar;
    });
    pasos << [&] { escritorio = ui::CarpetaEscritorio(); };
    pasos << [&] {
        QString nombre = vb::Trim(vb::App::Title());
        if (nombre.isEmpty())
            nombre = vb::App::EXEName();
        ruta = escritorio + QStringLiteral("/") + nombre + QStringLiteral(".desktop");
    };
    // El ejecutable de este programa.
    pasos << [&] { destino = QCoreApplication::applicationFilePath(); };
    pasos << [&] {
        if (QFileInfo::exists(ruta)) {
            ui::MsgBox(QStringLiteral("El acceso directo ya existe."), ui::vbInformation,
                       QStringLiteral("Acceso Directo"));
            vb::Pasos::Salir();
        }
    };
    // La contraseña nunca va en el acceso directo.
    pasos << [&] {
        argumentos = QStringLiteral(" ; @server=") + Valor(TxtServidor) + QStringLiteral("; @dbname=")
            + Valor(TxtDbName) + QStringLiteral("; @usuario=") + Valor(TxtUserId)
            + QStringLiteral("; @Password=; @ParametroAdicional=; kiro@ ; @UsuarioLogeado = ; @Caja=;");
    };
    pasos << [&] {
        ui::GrabarAccesoDirecto(ruta, destino, argumentos);
        creado = true;
    };
    // Sólo se anuncia lo que quedó grabado.
    pasos << [&] {
        if (creado)
            ui::MsgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."), ui::vbInformation,
                       QStringLiteral("Acceso Directo"));
    };
    pasos.Ejecutar();
}
