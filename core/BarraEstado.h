#pragma once
// Barra de estado de la ventana principal (sbStatusBar): siete paneles por índice
// (desde 1) y por clave: VERSION, SERVER, BASEDEDATOS, USUARIO, CAJA, el panel de la
// fecha (sin clave) y MENSAJE. Los anchos van en twips.
#include <QList>
#include <QStatusBar>
#include <QString>

class QLabel;
class QTimer;

class PanelBarra
{
public:
    enum class Estilo { Texto, Fecha };

    PanelBarra(QLabel* etiqueta, int indice, QString clave, Estilo estilo);

    int Index() const { return m_indice; }
    const QString& Key() const { return m_clave; }
    Estilo Style() const { return m_estilo; }

    // El panel de fecha muestra siempre la fecha del día.
    QString Text() const;
    void Text(const QString& texto);
    long Width() const { return m_ancho; }
    void Width(long twips);
    QString ToolTipText() const;
    void ToolTipText(const QString& texto);

    QLabel* Etiqueta() const { return m_etiqueta; }
    // Pone la fecha del día en el panel de fecha.
    void RefrescarFecha();

private:
    QLabel* m_etiqueta;
    int m_indice;
    QString m_clave;
    Estilo m_estilo;
    QString m_texto;
    long m_ancho = 0;
};

class BarraEstado : public QStatusBar
{
    Q_OBJECT

public:
    explicit BarraEstado(QWidget* parent = nullptr);
    ~BarraEstado() override;

    // Ancho de la barra en twips.
    double Width() const;

    int CantidadPaneles() const { return m_paneles.size(); }
    // Índice fuera de 1..7: error 35600; clave que no está: error 35601.
    PanelBarra& Panels(int indice);
    PanelBarra& Panels(const QString& clave);

private:
    QList<PanelBarra*> m_paneles;
    QTimer* m_reloj;
};
