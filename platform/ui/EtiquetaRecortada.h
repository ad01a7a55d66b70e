#pragma once
// Etiqueta de una línea cuyo texto puede no entrar en su ancho (una línea de estado con el
// error de un servicio): lo que no entra se reemplaza por "…" en el medio, de modo que se lee
// el principio y el final, y el texto entero se ve en su ayuda emergente. text() es siempre el
// texto entero.
#include <QLabel>

namespace ui {

class EtiquetaRecortada : public QLabel
{
public:
    explicit EtiquetaRecortada(const QString& texto = {}, QWidget* padre = nullptr);

    // El texto tal como se dibuja en el ancho de ahora.
    QString TextoMostrado() const;
    bool Recortado() const { return TextoMostrado() != text(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    bool event(QEvent* evento) override;
};

} // namespace ui
