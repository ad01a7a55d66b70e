#pragma once
// Formulario anfitrión de las pruebas del control de búsqueda de códigos: lo coloca sobre una
// copia propia de la base de demostración, por el proveedor que anota cada texto que recibe,
// y guarda cada código que el control entrega.
#include "codesearch/BusquedaCodigo.h"
#include "demo/BaseDemo.h"
#include "platform/ado/Ado.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/Fechas.h"
#include "tests/Soporte.h"
#include "tests/database/ProveedorGrabador.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <memory>

// Clave de la cadena de conexión de las pruebas: no debe verse en ninguna caja.
inline const QString kClavePrueba = QStringLiteral("Secreto99");

class FormAnfitrion : public QWidget
{
public:
    FormAnfitrion()
    {
        control = new codesearch::BusquedaCodigo(this);
        QObject::connect(control, &codesearch::BusquedaCodigo::CodigoObtenido, this,
                         [this] { codigos << control->codigo; });
        resize(300, 300);
    }
    codesearch::BusquedaCodigo* control;
    QStringList codigos; // el codigo de cada CodigoObtenido, en orden
};

class EntornoBusqueda : public PerfilRegional
{
protected:
    static void SetUpTestSuite()
    {
        modelo_ = std::make_unique<QTemporaryDir>();
        QString error;
        construida_ = demo::ConstruirBaseDemo(modelo_->filePath(QStringLiteral("modelo.db")), &error);
        error_ = error;
    }
    static void TearDownTestSuite() { modelo_.reset(); }

    void SetUp() override
    {
        PerfilRegional::SetUp();
        ASSERT_TRUE(construida_) << error_.toStdString();
        ASSERT_TRUE(carpeta_.isValid());
        ruta_ = carpeta_.filePath(QStringLiteral("DERVOLA.db"));
        ASSERT_TRUE(QFile::copy(modelo_->filePath(QStringLiteral("modelo.db")), ruta_));
        PrepararGrabador();
        form_ = std::make_unique<FormAnfitrion>();
        c_ = form_->control;
        c_->ConnString(Cadena());
        form_->show();
    }
    void TearDown() override
    {
        form_.reset();
        vb::LiberarAhora();
        PerfilRegional::TearDown();
    }

    QString Cadena() const
    {
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=grabador;Database=") + ruta_ + QStringLiteral(";UId=sa;Pwd=") +
               kClavePrueba + QStringLiteral(";");
    }

    // Una conexión aparte a la misma base, para preparar y revisar filas.
    std::shared_ptr<ado::Connection> Directa()
    {
        auto cn = ado::Connection::Crear();
        cn->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=") + ruta_ + QStringLiteral(";"));
        return cn;
    }
    void EjecutarDirecto(const QString& sentencia)
    {
        auto cn = Directa();
        cn->Execute(sentencia);
        cn->Close();
    }
    // Filas de una consulta, cada una con sus valores separados por "|".
    QStringList Filas(const QString& sentencia)
    {
        auto cn = Directa();
        ado::Recordset rs;
        rs.Open(sentencia, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        QStringList filas;
        for (; !rs.EOF(); rs.MoveNext()) {
            QStringList valores;
            for (long i = 0; i < rs.Fields.Count(); ++i) {
                const vb::Variant v = rs.Fields[i].Value();
                valores << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            filas << valores.join(QLatin1Char('|'));
        }
        rs.Close();
        cn->Close();
        return filas;
    }

    // Prepara el control para la tabla (como el formulario) y olvida lo anotado hasta aquí.
    bool Preparar(const QString& tabla, const QString& usuario = {})
    {
        c_->Usuario = usuario;
        QString tb = tabla;
        const bool r = c_->BusquedaDisponible(tb);
        Grabador().textos.clear();
        return r;
    }

    // Teclas enviadas al control hijo, como las manda la ventana.
    static void Tecla(QWidget* w, int tecla, const QString& texto = {})
    {
        QKeyEvent baja(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &baja);
        QKeyEvent alta(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &alta);
    }
    static void Escribir(QWidget* w, const QString& texto)
    {
        for (QChar ch : texto) {
            const int tecla = ch.isLetter() ? int(ch.toUpper().unicode())
                              : ch.isDigit() ? int(Qt::Key_0) + ch.digitValue()
                                             : int(ch.unicode());
            Tecla(w, tecla, QString(ch));
        }
    }

    // Doble clic del ratón sobre una fila de la lista (el primer clic la elige).
    void DobleClicFila(int fila)
    {
        QListWidget* lista = c_->LstBusqueda;
        const QPoint punto = lista->visualItemRect(lista->item(fila)).center();
        const QPointF global = lista->viewport()->mapToGlobal(QPointF(punto));
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent e(tipo, QPointF(punto), global, Qt::LeftButton,
                          tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(lista->viewport(), &e);
        }
    }

    // Los textos de búsqueda que llegaron al proveedor (los "select top 100").
    static QStringList Busquedas()
    {
        QStringList r;
        for (const QString& t : Grabador().textos) {
            if (t.startsWith(QLatin1String("select top 100"), Qt::CaseInsensitive))
                r << t;
        }
        return r;
    }
    QStringList ItemsLista() const
    {
        QStringList r;
        for (int i = 0; i < c_->LstBusqueda->count(); ++i)
            r << c_->LstBusqueda->item(i)->text();
        return r;
    }

    static std::unique_ptr<QTemporaryDir> modelo_;
    static bool construida_;
    static QString error_;
    QTemporaryDir carpeta_;
    QString ruta_;
    std::unique_ptr<FormAnfitrion> form_;
    codesearch::BusquedaCodigo* c_ = nullptr;
};

inline std::unique_ptr<QTemporaryDir> EntornoBusqueda::modelo_;
inline bool EntornoBusqueda::construida_ = false;
inline QString EntornoBusqueda::error_;
