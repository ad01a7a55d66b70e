#pragma once
// Consulta en árbol: las familias (cada una bajo la que su código dice) o las
// filas de una sentencia (cada una bajo el nodo de código más largo que empieza
// el suyo). Quien la usa pone sql, CampoDevuelto y CheckBoxes, la muestra modal,
// lee ValorDevuelto o Valores cuando se oculta y la descarga y libera.
#include "platform/vb/Coleccion.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QPushButton;
namespace ui {
class Node;
class TreeView;
} // namespace ui

class Lib_FrmCons3Tree : public QWidget
{
public:
    explicit Lib_FrmCons3Tree(QWidget* padre = nullptr);
    ~Lib_FrmCons3Tree() override;

    QString sql;
    QString CampoDevuelto;
    bool CheckBoxes = false;
    vb::Variant ValorDevuelto;
    std::shared_ptr<vb::Collection> Valores;

    QWidget* picFields;
    QComboBox* CmbSearch;
    ui::TreeView* TreeV;
    QFrame* Frame1;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;
    QPushButton* CmdNueva;

    // Sentencia fija del árbol de familias: cada familia con la mayor de las de código
    // más corto que la precede (relative).
    static QString SentenciaFamilias();

    void AsegurarCargado();
    void Form_Load();
    void Form_Unload();
    void ArmarTreeVFamilias();
    void ArmarTreeVAutomatico();
    void CmbSearch_Change();
    void CmbSearch_KeyDown(int& KeyCode, int Shift);
    void TreeV_NodeCheck(ui::Node* Node);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();

    // Código de un nodo: su clave sin la primera letra (la raíz: "").
    static QString CodigoDe(const ui::Node* nodo);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Preparar();
    std::vector<std::vector<vb::Variant>> LeerFilas(QString& sentencia, const QString& rutina);
    void Armar();
    bool m_cargado = false;
};
