#pragma once
// Valores de VB de las casillas, opciones y listas, puestos por código con los
// avisos que VB da: una casilla u opción que cambia por código levanta su
// click (la señal clicked) y una lista desplegable el suyo (la señal activated),
// como si el usuario la hubiera elegido.
class QAbstractButton;
class QComboBox;

namespace ui {

// Value de una casilla: 0 sin marcar, 1 marcada, 2 gris.
int ValorCasilla(const QAbstractButton* casilla);
// Fuera de 0..2: error 380. Si el valor cambia, levanta el click.
void EstablecerValorCasilla(QAbstractButton* casilla, int valor);
// Value de una opción; al pasar a verdadero levanta su click.
void EstablecerValorOpcion(QAbstractButton* opcion, bool valor);
// ListIndex de una lista desplegable (-1 sin elección); fuera de la lista: error 380.
// Si cambia, levanta el click.
void EstablecerListIndex(QComboBox* lista, int indice);

} // namespace ui
