#pragma once
// Interacción con ventanas reales de Qt.
#include "platform/ui/Interaccion.h"

namespace ui {

class InteraccionQt : public Interaccion
{
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    QString InputBox(const QString& texto, const QString& titulo, const QString& predeterminado) override;
    void MostrarModal(QWidget* formulario) override;
    QString DialogoAbrir(const QString& titulo, const QString& filtro, const QString& carpetaInicial,
                         int indiceFiltro) override;
    QString DialogoGuardar(const QString& titulo, const QString& filtro, const QString& carpetaInicial,
                           const QString& nombreInicial, int indiceFiltro) override;
    QString LeerPortapapeles() override;
    QImage LeerImagenPortapapeles() override;
    void EscribirPortapapeles(const QString& texto) override;
    // Direcciones y documentos van al escritorio; un programa se inicia con
    // los parámetros como un solo argumento. "msedge" (con o sin ".exe") es
    // el primer navegador de la familia Chromium del PATH, con sus
    // parámetros separados como en una línea de comando.
    long AbrirConShell(const QString& verbo, const QString& archivo, const QString& parametros,
                       const QString& carpeta, int mostrar) override;
    long IniciarPrograma(const QString& ruta, const QString& lineaComandos, int estiloVentana) override;
    void Esperar(int milisegundos) override;
};

// Navegador del PATH que hace de Microsoft Edge ("" si no hay ninguno).
QString NavegadorChromium();

} // namespace ui
